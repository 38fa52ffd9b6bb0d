#include "maintenance/ui/resetta.h"

#include "ui_resetta.h"

#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "maintenance/archivetools.h"
#include "maintenance/backup.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/ui/filedialogs.h"


#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace qv {

namespace {

const QString kTitle = QStringLiteral("Manutenzione archivi");

Resetta::CopyChooser& copyChooser()
{
    static Resetta::CopyChooser chooser;
    return chooser;
}

} // namespace

void Resetta::setCopyChooser(CopyChooser chooser)
{
    copyChooser() = std::move(chooser);
}

Resetta::Resetta(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Resetta>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("resetta"));
    setWindowTitle(QStringLiteral("Manutenzione Archivi"));
    sfondoFinestra(this);
    ui->Check14->setVisible(false);
    ui->vai->setEnabled(false);
    for (QCheckBox* b : boxes())
        connect(b, &QCheckBox::toggled, this, &Resetta::updateVai);
    connect(ui->SSCommand1, &QPushButton::clicked, this, &Resetta::tickAll);
    connect(ui->vai, &QPushButton::clicked, this, &Resetta::emptyTicked);
    connect(ui->ripara, &QPushButton::clicked, this, &Resetta::repair);
    connect(ui->COPIE, &QPushButton::clicked, this, &Resetta::askCopyAtExit);
    connect(ui->ripristina, &QPushButton::clicked, this, &Resetta::restore);
    connect(ui->sfoglia, &QPushButton::clicked, this, &Resetta::chooseFolder);
    connect(ui->cartellaCopie, &QLineEdit::editingFinished, this, &Resetta::saveSettings);
    connect(ui->copieConservate, &QSpinBox::editingFinished, this, &Resetta::saveSettings);

    const BackupSettings s = loadBackupSettings(DataFolder::path());
    ui->cartellaCopie->setText(QDir::toNativeSeparators(backupFolder(DataFolder::path(), s)));
    ui->copieConservate->setValue(s.keep);
}

Resetta::~Resetta() = default;

QList<QCheckBox*> Resetta::boxes() const
{
    return ui->Frame1->findChildren<QCheckBox*>();
}

QStringList Resetta::ticked() const
{
    QStringList out;
    for (QCheckBox* b : boxes())
        if (b->isChecked())
            out << b->objectName();
    return out;
}

void Resetta::updateVai()
{
    // "vai" can be pressed only while some group is ticked.
    ui->vai->setEnabled(!ticked().isEmpty());
}

void Resetta::tickAll()
{
    for (QCheckBox* b : boxes())
        b->setChecked(true);
}

void Resetta::saveSettings()
{
    BackupSettings s;
    s.folder = QDir::fromNativeSeparators(ui->cartellaCopie->text().trimmed());
    s.keep = ui->copieConservate->value();
    if (!saveBackupSettings(DataFolder::path(), s))
        msg().error(QStringLiteral("Impossibile salvare le impostazioni delle copie in %1.")
                        .arg(QDir::toNativeSeparators(DataFolder::file(QStringLiteral("quarvello.ini")))),
                    kTitle);
}

void Resetta::chooseFolder()
{
    const QString dir = qv::chooseFolder(this, {.purpose = QStringLiteral("copie"), .title = QStringLiteral("Cartella delle copie"),
                                            .folder = ui->cartellaCopie->text()});
    if (dir.isEmpty())
        return;
    ui->cartellaCopie->setText(QDir::toNativeSeparators(dir));
    saveSettings();
}

bool Resetta::closeOtherWindows()
{
    MainWindow* mw = MainWindow::instance();
    if (!mw || !mw->mdiArea())
        return true;
    for (QMdiSubWindow* sub : mw->mdiArea()->subWindowList()) {
        auto* w = qobject_cast<WorkWindow*>(sub->widget());
        if (w && w != this && !w->closeWindow())
            return false;
    }
    return true;
}

void Resetta::emptyTicked()
{
    const QStringList chosen = ticked();
    if (chosen.isEmpty())
        return;
    Question q = emptyingQuestion(chosen);
    q.title = kTitle;
    if (msg().ask(q) != MsgAnswer::Yes)
        return;
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    // A safety copy is offered before anything is deleted.
    const MsgAnswer copy = msg().show(QStringLiteral("Prima di cancellare, vuoi fare una copia di sicurezza degli archivi?"),
                                      MsgIcon::Question, MsgButtons::YesNoCancel, kTitle, MsgAnswer::Yes);
    if (copy == MsgAnswer::Cancel)
        return;
    if (copy == MsgAnswer::Yes) {
        saveSettings();
        const BackupSettings s = loadBackupSettings(DataFolder::path());
        const BackupResult b = makeBackup(*db, backupFolder(DataFolder::path(), s), s.keep, QDateTime::currentDateTime());
        if (!b.ok) {
            msg().error(b.message + QStringLiteral("\n\nNessun archivio è stato cancellato."), kTitle);
            return;
        }
        msg().info(b.message, kTitle);
    }
    const ResetResult r = emptyGroups(*db, chosen);
    if (!r.ok()) {
        msg().error(QStringLiteral("La cancellazione non è riuscita per alcuni archivi: le tabelle indicate hanno ancora tutte le loro righe.\n\n")
                        + r.report(),
                    kTitle);
        ui->Check1->setFocus();
        return;
    }
    msg().warning(QStringLiteral("Cancellazione archivi (selezionati) avvenuta con successo!\n\n") + r.report(), kTitle);
    closeWindow();
}

void Resetta::repair()
{
    if (!msg().askYesNo(QStringLiteral("La riparazione controlla l'archivio, ne scrive una copia compattata e la mette al suo posto "
                                       "conservando l'archivio com'era. Le altre finestre aperte vengono chiuse. Continuo?"),
                        MsgIcon::Question, kTitle))
        return;
    if (!closeOtherWindows()) {
        msg().warning(QStringLiteral("Una finestra ha modifiche in corso: salvarle o annullarle, poi ripetere la riparazione."), kTitle);
        return;
    }
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    const RepairResult r = repairArchive(*db, db->path(), QDateTime::currentDateTime());
    if (!r.ok) {
        msg().error(r.before.text() + QStringLiteral("\n\n") + r.message, kTitle);
        return;
    }
    // Rows that could not be read back are a loss the user must notice.
    msg().show(r.before.text() + QStringLiteral("\n\n") + r.message,
               r.damagedTables.isEmpty() ? MsgIcon::Information : MsgIcon::Warning, MsgButtons::Ok, kTitle);
    // The window stays: a copy or another check may follow.
}

void Resetta::askCopyAtExit()
{
    if (msg().show(QStringLiteral("E'necessario chiudere l'applicazione prima di eseguire la copia degli archivi, Continuo?"),
                   MsgIcon::Question, MsgButtons::YesNo, kTitle) != MsgAnswer::Yes)
        return;
    saveSettings();
    state().COPIA_IN_USCITA = true;
    if (MainWindow* mw = MainWindow::instance())
        QTimer::singleShot(0, mw, [mw] { mw->close(); });
}

void Resetta::restore()
{
    const QString folder = backupFolder(DataFolder::path(), loadBackupSettings(DataFolder::path()));
    const QString copy = copyChooser()
                             ? copyChooser()(folder)
                             : openFile(this, {.purpose = QStringLiteral("ripristino"), .title = QStringLiteral("Copia da ripristinare"),
                                               .filter = QStringLiteral("Copie degli archivi (*.db)"), .folder = folder});
    if (copy.isEmpty())
        return;
    const CopyCheck check = checkCopy(copy);
    if (!check.ok) {
        msg().error(check.message, kTitle);
        return;
    }
    if (!msg().askDestructive(QStringLiteral("Ripristinare la copia %1 (%2 righe, controllo di integrità superato)?\n\n"
                                             "L'archivio attuale sarà sostituito dalla copia e conservato a parte. "
                                             "Le altre finestre aperte vengono chiuse.")
                                  .arg(QDir::toNativeSeparators(copy))
                                  .arg(totalRows(check.counts)),
                              MsgIcon::Warning, kTitle))
        return;
    if (!closeOtherWindows()) {
        msg().warning(QStringLiteral("Una finestra ha modifiche in corso: salvarle o annullarle, poi ripetere il ripristino."), kTitle);
        return;
    }
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    const RestoreResult r = restoreIntoOpen(*db, copy, QDateTime::currentDateTime());
    if (!r.ok) {
        msg().error(r.message, kTitle);
        return;
    }
    msg().info(r.message, kTitle);
}

} // namespace qv
