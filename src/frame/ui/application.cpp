#include "frame/ui/application.h"

#include "frame/programstate.h"
#include "frame/schema/archive.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/splash.h"
#include "frame/ui/windowregistry.h"
#include "masterdata/towns/towns.h"
#include "platform/datafolder.h"
#include "platform/instancelock.h"
#include "platform/ui/qtmessages.h"

#include <QApplication>
#include <QFont>
#include <QScreen>

static void initUiResources()
{
    Q_INIT_RESOURCE(ui);
}

namespace qv {

void installFontSubstitutions()
{
    initUiResources();
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("Verbana"), QStringLiteral("DejaVu Sans"));
}

int runApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarvello"));
    QApplication::setOrganizationName(QStringLiteral("Quarvello"));
    QApplication::setApplicationVersion(QStringLiteral(QUARVELLO_VERSION));
    installFontSubstitutions();
    QtMessages messages;
    Messages::setInstance(&messages);

    DataFolder::resolve(QApplication::arguments());

    // One running copy per data folder.
    InstanceLock lock;
    if (!lock.acquire(DataFolder::path())) {
        msg().error(QStringLiteral("Sul PC esiste già un sessione di Quarvello in esecuzione!"));
        return 1;
    }

    // The start-up runs the schema upgrade first of all.
    ArchiveOpen archive = openArchive(DataFolder::databaseFile());
    if (!archive.db) {
        msg().error(archive.error);
        return 1;
    }
    state().DB_PRINCIPALE = archive.db.get();
    // The towns archive: made from the shipped list at the first start; the program can work
    // without it, and the next start tries again.
    QString townsError;
    if (!ensureTownArchives(&townsError))
        msg().warning(townsError);
    registerAllWindows();

    MainWindow main;
    SplashWindow splash;
    QObject::connect(&splash, &SplashWindow::finished, &main, [&main] {
        // Maximised also where no window manager does it.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            main.setGeometry(screen->availableGeometry());
        main.showMaximized();
        main.showSignIn();
    });
    splash.show();
    const int rc = QApplication::exec();
    state().DB_PRINCIPALE = nullptr;
    return rc;
}

} // namespace qv
