#include "frame/ui/primofrm.h"

#include "frame/programstate.h"
#include "frame/startup/notice.h"
#include "frame/startup/password.h"
#include "frame/ui/avvisoupgrade.h"
#include "frame/ui/keyvalidator.h"
#include "frame/ui/taborder.h"
#include "frame/ui/mainwindow.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "ui_primofrm.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace qv {

PrimoFrm::PrimoFrm(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::PrimoFrm>())
{
    ui->setupUi(this);
    ordinaTabulazione(this);
    sfondoFinestra(this);
    applicaColori(this);
    QCoreApplication::processEvents();
    KeyValidator::attach(ui->PASWORD, QStringLiteral("Standard"));
    ui->PASWORD->installEventFilter(this);
    connect(ui->AVANTI, &QPushButton::clicked, this, &PrimoFrm::avanti);
    connect(ui->ANNULLA, &QPushButton::clicked, this, [] {
        if (MainWindow* m = MainWindow::instance())
            m->close();
    });
}

PrimoFrm::~PrimoFrm() = default;

void PrimoFrm::onActivated()
{
    if (m_finished)
        return;
    QDir::setCurrent(DataFolder::path());
    Database* db = state().DB_PRINCIPALE;
    if (!db || PasswordStore(*db).noPasswordSet()) {
        // No password: the menus open at once and the window closes itself.
        QTimer::singleShot(0, this, &PrimoFrm::finishSignIn);
        return;
    }
    // With black field colours the password would be unreadable.
    QPalette p = ui->PASWORD->palette();
    if (p.color(QPalette::Base) == QColor(0, 0, 0))
        ui->PASWORD->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
    if (MainWindow::printerCount() == 0)
        msg().error(QStringLiteral("ATTENZIONE: Per il corretto Funzionamento di Quarvello è necessario disporre di una stampante installata!"));
    ui->PASWORD->setFocus();
}

bool PrimoFrm::eventFilter(QObject* o, QEvent* e)
{
    if (o == ui->PASWORD && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            confirmPassword();
            return true;
        }
    }
    return WorkWindow::eventFilter(o, e);
}

void PrimoFrm::confirmPassword()
{
    Database* db = state().DB_PRINCIPALE;
    if (db && PasswordStore(*db).verify(ui->PASWORD->text())) {
        ui->AVANTI->setEnabled(true);
        ui->AVANTI->setFocus();
        return;
    }
    msg().error(QStringLiteral("Password errata!"));
    ui->AVANTI->setEnabled(false);
}

void PrimoFrm::avanti()
{
    finishSignIn();
}

void PrimoFrm::finishSignIn()
{
    if (m_finished)
        return;
    m_finished = true;
    if (MainWindow* m = MainWindow::instance())
        m->enableMenus(true);
    closeWindow();
}

void PrimoFrm::closeEvent(QCloseEvent* e)
{
    WorkWindow::closeEvent(e);
    if (e->isAccepted() && m_finished && !m_noticeChecked) {
        m_noticeChecked = true;
        QTimer::singleShot(0, [] { showUpgradeNoticeIfWanted(); });
    }
}

void showUpgradeNoticeIfWanted()
{
    if (!upgradeNoticeWanted(DataFolder::path()))
        return;
    MainWindow* m = MainWindow::instance();
    if (!m)
        return;
    auto* w = new AvvisoUpgrade();
    QMdiSubWindow* sub = m->mdiArea()->addSubWindow(w, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(QStringLiteral("AVVISO"));
    sub->setWindowIcon(QIcon(QStringLiteral(":/pictures/icona.svg")));
    sub->resize(780, 500);
    sub->show();
    m->mdiArea()->setActiveSubWindow(sub);
}

} // namespace qv
