#include "frame/ui/cambiopasw.h"

#include "frame/programstate.h"
#include "frame/startup/password.h"
#include "frame/theme.h"
#include "frame/ui/keyvalidator.h"
#include "frame/ui/taborder.h"
#include "frame/ui/mainwindow.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "ui_cambiopasw.h"

#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>

namespace qv {

CambioPasw::CambioPasw(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::CambioPasw>())
{
    ui->setupUi(this);
    ordinaTabulazione(this);
    sfondoFinestra(this);
    // The confirmation box and the hint keep their room while hidden: the buttons below them
    // never move under the pointer when they appear.
    for (QWidget* w : {static_cast<QWidget*>(ui->confermazione), static_cast<QWidget*>(ui->ps)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
        w->hide();
    }
    for (QPushButton* b : {ui->ok, ui->MODIFICA, ui->SALVA, ui->ANL, ui->SOSPENDI})
        b->setEnabled(false);
    ui->ANNULLA->setEnabled(true);
    KeyValidator::attach(ui->PASWORD, QStringLiteral("Standard"));
    KeyValidator::attach(ui->confermazione, QStringLiteral("Standard"));
    ui->PASWORD->installEventFilter(this);
    ui->confermazione->installEventFilter(this);
    connect(ui->ok, &QPushButton::clicked, this, &CambioPasw::ok);
    connect(ui->MODIFICA, &QPushButton::clicked, this, &CambioPasw::modifica);
    connect(ui->SALVA, &QPushButton::clicked, this, &CambioPasw::salva);
    connect(ui->ANL, &QPushButton::clicked, this, &CambioPasw::anl);
    connect(ui->SOSPENDI, &QPushButton::clicked, this, &CambioPasw::sospendi);
    connect(ui->ANNULLA, &QPushButton::clicked, this, &CambioPasw::closeWindow);
}

CambioPasw::~CambioPasw() = default;

void CambioPasw::onActivated()
{
    for (QLineEdit* e : {ui->PASWORD, ui->confermazione})
        if (e->palette().color(QPalette::Base) == QColor(0, 0, 0))
            e->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
    QDir::setCurrent(DataFolder::path());
    Database* db = state().DB_PRINCIPALE;
    // With no password set there is no old password to prove.
    if (!db || PasswordStore(*db).noPasswordSet())
        ui->MODIFICA->setEnabled(true);
    // The user types first: the focus waits in the password box, not on "ABBANDONA".
    if (!m_editing)
        ui->PASWORD->setFocus();
}

bool CambioPasw::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return WorkWindow::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (o == ui->PASWORD) {
        if (enter && m_editing) {
            msg().warning(QStringLiteral("Conferma Password"));
            ui->confermazione->show();
            ui->confermazione->setFocus();
            return true;
        }
        if (!m_editing)
            ui->ok->setEnabled(true);
    } else if (o == ui->confermazione) {
        ui->SALVA->setEnabled(true);
        if (!m_editing)
            ui->ok->setEnabled(true);
    }
    return WorkWindow::eventFilter(o, e);
}

void CambioPasw::ok()
{
    Database* db = state().DB_PRINCIPALE;
    if (db && PasswordStore(*db).verify(ui->PASWORD->text())) {
        ui->MODIFICA->setEnabled(true);
        return;
    }
    msg().error(QStringLiteral("Password errata!"));
    ui->MODIFICA->setEnabled(false);
}

void CambioPasw::modifica()
{
    ui->ps->show();
    m_editing = true;
    ui->ANL->setEnabled(true);
    ui->SOSPENDI->setEnabled(true);
    ui->ok->setEnabled(false);
    ui->ANNULLA->setEnabled(false);
    ui->MODIFICA->setEnabled(false);
    ui->PASWORD->setFocus();
    ui->PASWORD->selectAll();
}

void CambioPasw::salva()
{
    // A typo in the new password would lock the workshop out: the confirmation must repeat it.
    const QString problem = checkNewPassword(ui->PASWORD->text(), ui->confermazione->text());
    if (!problem.isEmpty()) {
        msg().warning(problem);
        ui->confermazione->setFocus();
        ui->confermazione->selectAll();
        return;
    }
    ui->ps->hide();
    msg().show(QStringLiteral("ATTENZIONE: prendere nota della nuova password"), MsgIcon::Information, MsgButtons::Ok);
    const bool yes = msg().askYesNo(QStringLiteral("ATTENZIONE: non sarà possibile accedere a  Quarvello se si smarrisce la password Continuo?"));
    if (yes) {
        Database* db = state().DB_PRINCIPALE;
        if (!db || !PasswordStore(*db).setPassword(ui->PASWORD->text())) {
            msg().error(QStringLiteral("Impossibile salvare la password: %1").arg(db ? db->lastError() : QString()));
        } else {
            m_editing = false;
            ui->ok->setEnabled(false);
            ui->SALVA->setEnabled(false);
            ui->ANL->setEnabled(false);
            ui->ANNULLA->setEnabled(true);
            // Never leave the focus to fall on "NESSUNA", which would remove the password.
            ui->ANNULLA->setFocus();
        }
    }
    ui->ANNULLA->setText(QStringLiteral("CHIUDI"));
}

void CambioPasw::anl()
{
    m_editing = false;
    ui->SALVA->setEnabled(false);
    ui->ANL->setEnabled(false);
    ui->ANNULLA->setEnabled(true);
    ui->ANNULLA->setFocus();
}

void CambioPasw::sospendi()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db || !PasswordStore(*db).removePassword()) {
        msg().error(QStringLiteral("Impossibile salvare la password: %1").arg(db ? db->lastError() : QString()));
        return;
    }
    m_editing = false;
    closeWindow();
}

void CambioPasw::closeEvent(QCloseEvent* e)
{
    WorkWindow::closeEvent(e);
    if (!e->isAccepted())
        return;
    if (MainWindow* m = MainWindow::instance()) {
        for (int i = 0; i < 8; ++i)
            if (auto* l = m->findChild<QLabel*>(QStringLiteral("lbl(%1)").arg(i))) {
                QPalette p = l->palette();
                p.setColor(QPalette::WindowText, captionNormal());
                l->setPalette(p);
            }
    }
}

} // namespace qv
