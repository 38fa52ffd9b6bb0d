#include "frame/ui/application.h"

#include "frame/programstate.h"
#include "frame/schema/archive.h"
#include "frame/schema/archiveplace.h"
#include "frame/startup/notice.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/splash.h"
#include "frame/ui/windowregistry.h"
#include "masterdata/towns/towns.h"
#include "platform/datafolder.h"
#include "platform/instancelock.h"
#include "platform/ui/guardedapplication.h"
#include "platform/ui/qtmessages.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>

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

bool installQtItalian(QCoreApplication& app)
{
    // Qt's own dialogs (files, printing, colours) and standard buttons speak Italian whatever
    // the system locale: the translations come from the system's Qt (qt6-translations-l10n).
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

int runApplication(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarvello"));
    QApplication::setOrganizationName(QStringLiteral("Quarvello"));
    QApplication::setApplicationVersion(QStringLiteral(QUARVELLO_VERSION));
    installFontSubstitutions();
    installQtItalian(app);
    QtMessages messages;
    Messages::setInstance(&messages);

    DataFolder::resolve(QApplication::arguments());

    // One running copy per data folder; a folder that cannot be written, or a path that is no
    // folder, has its own message.
    InstanceLock lock;
    const InstanceLock::Result locked = lock.tryAcquire(DataFolder::path());
    if (locked != InstanceLock::Result::Acquired) {
        msg().error(InstanceLock::message(locked, DataFolder::path()));
        return 1;
    }

    // An archive of an earlier version moves into the archive's own folder.
    const ArchivePlace place = moveArchiveIntoItsFolder(DataFolder::path());
    if (!place.ok) {
        msg().error(place.error);
        return 1;
    }

    // The start-up runs the schema upgrade first of all. A refused archive or a failed upgrade
    // ends the program; an archive that can only be read is announced and opens for consulting.
    ArchiveOpen archive = openArchive(DataFolder::databaseFile());
    if (!archive.db) {
        msg().error(archive.error);
        return 1;
    }
    if (archive.readOnly)
        msg().warning(archive.notice);
    // A new installation gets no notice about upgrade steps.
    settleUpgradeNotice(DataFolder::path(), archive.created);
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
