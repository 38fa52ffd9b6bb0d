/*
 * Drives the data import window. The user chooses an Access archive or a dBase file from the
 * folder lists, then a table, then pairs of source and destination fields for the customers or the
 * articles. Avvia then runs an ImportRun a chunk at a time on a zero-interval timer. The same
 * timer drives the migration of an Access archive into a new data folder. m_phase decides which
 * controls imposta enables and whether queryClose lets the window close. Dropping m_run or
 * m_migration discards unfinished work.
 */
#include "maintenance/ui/importana.h"

#include "frame/programstate.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "ui_importana.h"
#include "platform/ui/filedialogs.h"


#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QPushButton>
#include <QStorageInfo>

namespace qv {

namespace {

const char* const kNotaCodice =
    "Nota importante: per una corretta importazione è indispensabile importare dati nel campo Codice della destinazione";

// Formats the first record's value for the cca line: dates as day/month/year, logicals as Sì or
// No, binary data as a placeholder, and anything else through toString, so an invalid value (NULL,
// or no sample at all) shows empty.
QString shownValue(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("Sì") : QStringLiteral("No");
    if (v.typeId() == QMetaType::QByteArray)
        return QStringLiteral("(dati binari)");
    return v.toString();
}

} // namespace

Importana::Importana(QWidget* parent) : WorkWindow(parent), ui(std::make_unique<Ui::Importana>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("importana"));
    setWindowTitle(QStringLiteral("Importazione dati"));

    // Each item's data is its DbfEncoding, which apriOrigine passes to openDbfSource; Automatic
    // must stay at index 0, where mostraCodifica rewrites its text and apriOrigine looks for it.
    ui->codifica->addItem(QStringLiteral("Automatica"), int(DbfEncoding::Automatic));
    ui->codifica->addItem(QStringLiteral("Windows (1252)"), int(DbfEncoding::Windows1252));
    ui->codifica->addItem(QStringLiteral("DOS (850)"), int(DbfEncoding::Dos850));
    ui->codifica->addItem(QStringLiteral("DOS (437)"), int(DbfEncoding::Dos437));
    ui->codifica->addItem(QStringLiteral("UTF-8"), int(DbfEncoding::Utf8));
    // Room for "Automatica: Windows (1252)", which says how the file was read.
    ui->codifica->setMinimumContentsLength(int(QStringLiteral("Automatica: Windows (1252)").size()));
    ui->codifica->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ui->List3->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The buttons and the counter that come and go keep their room.
    for (QWidget* w : {static_cast<QWidget*>(ui->stoppa), static_cast<QWidget*>(ui->CONFERMA),
                       static_cast<QWidget*>(ui->annulla), static_cast<QWidget*>(ui->spia)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }

    // The Access opener and the two choosers are functions; setArchiveChoosers replaces the
    // choosers, so the migration can run without dialogs.
    m_openAccess = [](const QString& path, QString* error) { return openAccessSource(path, error); };
    m_chooseAccess = [this] {
        return openFile(this, {.purpose = QStringLiteral("importazione"), .title = QStringLiteral("Archivio Access da importare"),
                               .filter = QStringLiteral("Archivi Access (*.mdb *.MDB)"), .folder = m_folder});
    };
    m_chooseFolder = [this] {
        return chooseFolder(this, {.purpose = QStringLiteral("nuovo-archivio"),
                                   .title = QStringLiteral("Cartella del nuovo archivio (vuota)"), .folder = QDir::homePath()});
    };

    // Zero interval: the timer fires whenever the event loop is free, so each tick runs one chunk
    // between repaints and clicks. The one timer serves both jobs, and m_phase picks which.
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_phase == Phase::Migrating)
            passoArchivio();
        else
            passo();
    });
    connect(ui->selez_0, &QRadioButton::toggled, this, [this](bool on) { if (on) sceltaOrigine(); });
    connect(ui->selez_1, &QRadioButton::toggled, this, [this](bool on) { if (on) sceltaOrigine(); });
    connect(ui->versocli, &QRadioButton::toggled, this, [this](bool on) { if (on) sceltaDestinazione(); });
    connect(ui->versoart, &QRadioButton::toggled, this, [this](bool on) { if (on) sceltaDestinazione(); });
    // A new code page reopens the current dBase file, reading its fields and sample again and
    // clearing the pairs; it does nothing for an Access source.
    connect(ui->codifica, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_file.isEmpty() && ui->selez_1->isChecked())
            apriOrigine(m_file);
    });
    connect(ui->Drive1, &QComboBox::activated, this, [this](int i) { mostraCartella(ui->Drive1->itemData(i).toString()); });
    // A folder opens as in the system's dialogs: double click or Enter, one level at a time.
    connect(ui->Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) {
        // cleanPath turns a ".." item into the parent folder.
        mostraCartella(QDir::cleanPath(m_folder + QLatin1Char('/') + it->text()));
    });
    // The file may also be picked in the program's file dialog, which starts where the lists are.
    auto* sfoglia = new QPushButton(QStringLiteral("Sfoglia..."), this);
    sfoglia->setObjectName(QStringLiteral("sfoglia"));
    sfoglia->setAutoDefault(false);
    ui->colonnaFile->addWidget(sfoglia);
    connect(sfoglia, &QPushButton::clicked, this, [this] {
        const bool access = ui->selez_0->isChecked();
        const QString path = openFile(this, {.purpose = QStringLiteral("importazione"), .title = QStringLiteral("File da importare"),
                                             .filter = access ? QStringLiteral("Archivi Access (*.mdb *.MDB)")
                                                              : QStringLiteral("Archivi dBase (*.dbf *.DBF)"),
                                             .folder = m_folder});
        if (!path.isEmpty())
            scegliFile(path);
    });
    connect(ui->File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        // A click opens the file at once; m_folder is the folder the list shows.
        scegliFile(m_folder + QLatin1Char('/') + it->text());
    });
    connect(ui->List4, &QListWidget::itemDoubleClicked, this, &Importana::scegliTabella);
    connect(ui->List1, &QListWidget::itemClicked, this, &Importana::campoOrigine);
    connect(ui->List2, &QListWidget::itemClicked, this, &Importana::campoDestinazione);
    connect(ui->List3, &QListWidget::itemDoubleClicked, this, &Importana::eliminaCoppia);
    connect(ui->invia, &QPushButton::clicked, this, &Importana::invia);
    connect(ui->stoppa, &QPushButton::clicked, this, &Importana::stoppa);
    connect(ui->CONFERMA, &QPushButton::clicked, this, &Importana::conferma);
    connect(ui->annulla, &QPushButton::clicked, this, &Importana::annulla);
    connect(ui->archivio, &QPushButton::clicked, this, &Importana::importaArchivio);

    ui->versocli->setChecked(true);
    riempiDischi();
    mostraCartella(QDir::homePath());
    imposta(Phase::Idle);
    QTimer::singleShot(0, this, [] { msg().info(QString::fromUtf8(kNotaCodice)); });
}

Importana::~Importana()
{
    // The timer stops first, so no tick reaches a run that is being destroyed.
    m_timer.stop();
    m_run.reset();         // an import not confirmed is rolled back
    m_migration.reset();   // an archive not finished leaves no file
}

bool Importana::queryClose()
{
    // Closing now would drop the work under way with m_run or m_migration, so the user must first
    // stop it, or confirm or cancel it.
    if (m_phase == Phase::Importing || m_phase == Phase::Migrating) {
        msg().warning(QStringLiteral("Importazione in corso: premere \"Stop\" per interromperla prima di chiudere la finestra."));
        return false;
    }
    if (m_phase == Phase::Confirming) {
        msg().warning(QStringLiteral("Premere \"Conferma\" o \"Annulla\" prima di chiudere la finestra."));
        return false;
    }
    return true;
}

void Importana::setArchiveChoosers(std::function<QString()> accessFile, std::function<QString()> newFolder)
{
    m_chooseAccess = std::move(accessFile);
    m_chooseFolder = std::move(newFolder);
}

QString Importana::tabellaDestinazione() const
{
    // versoart selects the second destination importDestinations lists, versocli the first.
    return importDestinations().at(ui->versoart->isChecked() ? 1 : 0).table;
}

void Importana::imposta(Phase phase)
{
    m_phase = phase;
    const bool idle = phase == Phase::Idle;
    // kind: a source type, Access or dBase, has been chosen; the folder and file lists stay off
    // until then.
    const bool kind = ui->selez_0->isChecked() || ui->selez_1->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{ui->gruppoOrigine, ui->gruppoDestinazione, ui->nuovicodici, ui->archivio})
        w->setEnabled(idle);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->Drive1, ui->Dir1, ui->File1})
        w->setEnabled(idle && kind);
    if (auto* sfoglia = findChild<QPushButton*>(QStringLiteral("sfoglia")))
        sfoglia->setEnabled(idle && kind);
    // The code page applies only to dBase, and only Access sources have several tables to choose
    // from.
    ui->codifica->setEnabled(idle && ui->selez_1->isChecked());
    ui->List4->setEnabled(idle && ui->selez_0->isChecked());
    ui->List1->setEnabled(idle);
    // The destination list opens only once a source field is selected, since a click there pairs
    // with it.
    ui->List2->setEnabled(idle && m_sourceField >= 0);
    ui->List3->setEnabled(idle);
    const bool running = phase == Phase::Importing || phase == Phase::Migrating;
    ui->stoppa->setVisible(running);
    ui->stoppa->setEnabled(running);
    ui->CONFERMA->setVisible(phase == Phase::Confirming);
    ui->annulla->setVisible(phase == Phase::Confirming);
    ui->spia->setVisible(!idle);
    if (running)
        ui->esito->setFocus();   // never on "Stop", which drops the work done
    if (phase == Phase::Confirming)
        ui->CONFERMA->setFocus();
    aggiornaAvvia();
}

void Importana::riempiDischi()
{
    ui->Drive1->clear();
    ui->Drive1->addItem(QStringLiteral("Cartella personale"), QDir::homePath());
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        const QString root = v.rootPath();
        // The home folder is already the first entry; volumes that are not ready, such as an empty
        // drive, are skipped.
        if (!v.isValid() || !v.isReady() || root == QDir::homePath())
            continue;
        // Only the root and the usual mount points of removable disks are offered, named with
        // their path, or by the path alone when they have no name.
        if (root == QLatin1String("/") || root.startsWith(QLatin1String("/media")) || root.startsWith(QLatin1String("/mnt"))
            || root.startsWith(QLatin1String("/run/media")))
            ui->Drive1->addItem(v.displayName().isEmpty() ? root : QStringLiteral("%1 (%2)").arg(v.displayName(), root), root);
    }
}

void Importana::mostraCartella(const QString& path)
{
    // The folder by its real path: a link back to a folder above (/bin/X11) leads there and
    // does not grow the path.
    const QString real = path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
    // A path that is missing or not a folder leaves the lists as they were.
    if (real.isEmpty() || !QFileInfo(real).isDir())
        return;
    const QDir dir(real);
    m_folder = dir.absolutePath();
    ui->lblDir->setText(QStringLiteral("Cartelle: ") + QDir::toNativeSeparators(m_folder));
    ui->Dir1->clear();
    if (!dir.isRoot())
        ui->Dir1->addItem(QStringLiteral(".."));
    ui->Dir1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    ui->File1->clear();
    // Files are listed only once a source type is chosen, and only those with its extension.
    if (ui->selez_0->isChecked() || ui->selez_1->isChecked()) {
        const QString pattern = ui->selez_0->isChecked() ? QStringLiteral("*.mdb") : QStringLiteral("*.dbf");
        ui->File1->addItems(dir.entryList({pattern}, QDir::Files, QDir::Name | QDir::IgnoreCase));
    }
}

// Shows the file's folder when it is another one, then opens the file only if that list shows it,
// so a file of the wrong type is ignored; true when a source opened.
bool Importana::scegliFile(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.absolutePath() != m_folder)
        mostraCartella(fi.absolutePath());
    const auto found = ui->File1->findItems(fi.fileName(), Qt::MatchFixedString);
    if (found.isEmpty())
        return false;
    ui->File1->setCurrentItem(found.first());
    apriOrigine(fi.absoluteFilePath());
    return m_source != nullptr;
}

void Importana::sceltaOrigine()
{
    // A new source type drops the old source and its pairs, resets the code-page caption and
    // relists the folder for the new extension.
    svuotaOrigine();
    mostraCodifica({});
    m_file.clear();
    mostraCartella(m_folder);
    imposta(Phase::Idle);
}

void Importana::sceltaDestinazione()
{
    if (Database* db = state().DB_PRINCIPALE)
        m_dest = importableFields(*db, tabellaDestinazione());
    ui->List2->clear();
    for (const DestinationField& f : m_dest)
        ui->List2->addItem(f.name);
    // The pairs name fields of the former destination, so all of them go.
    m_pairs.clear();
    ui->List3->clear();
    ui->destinazione->clear();
    ui->ld->clear();
    aggiornaAvvia();
}

void Importana::svuotaOrigine()
{
    // Drops the source and all that was read from it, the pairs included since they name its
    // fields; List2 stays closed until a field is picked again.
    m_source.reset();
    m_table.clear();
    m_fields.clear();
    m_sample.clear();
    m_pairs.clear();
    m_sourceField = -1;
    ui->List1->clear();
    ui->List4->clear();
    ui->List3->clear();
    for (QLineEdit* e : {ui->nomecampo, ui->ls, ui->destinazione, ui->ld, ui->cca})
        e->clear();
    ui->List2->setEnabled(false);
    aggiornaAvvia();
}

void Importana::apriOrigine(const QString& path)
{
    // The old source goes first, so a failure below leaves the window with none.
    svuotaOrigine();
    m_file = path;
    QString error;
    if (ui->selez_1->isChecked()) {
        DbfReading reading;
        m_source = openDbfSource(path, DbfEncoding(ui->codifica->currentData().toInt()), &error, &reading);
        // The caption names the code page read only for Automatic, and only when the file opened;
        // otherwise it returns to plain Automatica.
        mostraCodifica(m_source && ui->codifica->currentIndex() == 0 ? reading.charset : QString());
        if (!m_source) {
            msg().error(error);
            return;
        }
        if (!reading.warning.isEmpty())
            msg().warning(reading.warning);
        // A dBase file is one table and is opened at once; an Access archive instead lists its
        // tables in List4, to be picked by double click.
        m_table = m_source->tables().value(0);
        if (!m_source->openTable(m_table)) {
            msg().error(m_source->error());
            svuotaOrigine();
            return;
        }
        mostraCampiOrigine();
        return;
    }
    m_source = m_openAccess(path, &error);
    if (!m_source) {
        msg().error(error);
        return;
    }
    ui->List4->addItems(m_source->tables());
    ui->cca->setText(QStringLiteral("Selezionare con doppio Click la tabella Origine"));
}

void Importana::mostraCodifica(const QString& charset)
{
    // "Automatica" says which code page it read the file in.
    ui->codifica->setItemText(0, charset.isEmpty() ? QStringLiteral("Automatica")
                                                   : QStringLiteral("Automatica: %1").arg(dbfEncodingCaption(charset)));
}

void Importana::scegliTabella(QListWidgetItem* item)
{
    // Tables change only while idle and with a source open; the pairs of the former table are
    // dropped only when the new one opens.
    if (!m_source || m_phase != Phase::Idle)
        return;
    if (!m_source->openTable(item->text())) {
        msg().error(m_source->error());
        return;
    }
    m_table = item->text();
    m_pairs.clear();
    ui->List3->clear();
    mostraCampiOrigine();
}

void Importana::mostraCampiOrigine()
{
    m_fields = m_source->fields();
    ui->List1->clear();
    for (const SourceField& f : m_fields)
        ui->List1->addItem(f.name);
    // The first record gives the sample value shown for a chosen field.
    m_sample.clear();
    m_source->next(&m_sample);
    // Reopening rewinds the table past the sample read; invia rewinds it again before each run.
    m_source->openTable(m_table);
    ui->cca->clear();
    aggiornaAvvia();
}

void Importana::campoOrigine(QListWidgetItem* item)
{
    m_sourceField = ui->List1->row(item);
    if (m_sourceField < 0 || m_sourceField >= m_fields.size())
        return;
    const SourceField& f = m_fields.at(m_sourceField);
    // The name is cut to 20 characters, as in the pair list; the size stays blank when the source
    // declares none.
    ui->nomecampo->setText(f.name.left(20));
    ui->ls->setText(f.size > 0 ? QString::number(f.size) : QString());
    ui->cca->setText(shownValue(m_sample.value(m_sourceField)));
    ui->List2->setEnabled(m_phase == Phase::Idle);
}

void Importana::campoDestinazione(QListWidgetItem* item)
{
    const int row = ui->List2->row(item);
    if (m_sourceField < 0 || row < 0 || row >= m_dest.size())
        return;
    const DestinationField& d = m_dest.at(row);
    ui->destinazione->setText(d.name);
    ui->ld->setText(d.size > 0 ? QString::number(d.size) : QString());
    // A destination field takes at most one source field, compared without case; a second pairing
    // is refused, though the field is still shown above.
    for (const ImportPair& p : std::as_const(m_pairs)) {
        if (p.destination.compare(d.name, Qt::CaseInsensitive) == 0) {
            msg().warning(QStringLiteral("Il campo %1 della destinazione riceve già il campo %2.").arg(d.name, p.source));
            return;
        }
    }
    const QString source = m_fields.at(m_sourceField).name;
    m_pairs << ImportPair{source, d.name};
    // Source and destination are padded to 20 characters, then comes the destination's row in
    // List2; List3's fixed-width font keeps the columns aligned. Pairing NOME with CODICE at row 0
    // gives NOME and 16 spaces, " > ", CODICE and 14 spaces, 7 spaces, "0".
    ui->List3->addItem(source.left(20).leftJustified(20) + QStringLiteral(" > ") + d.name.left(20).leftJustified(20)
                       + QString(7, QLatin1Char(' ')) + QString::number(row));
    aggiornaAvvia();
}

void Importana::eliminaCoppia(QListWidgetItem* item)
{
    const int row = ui->List3->row(item);
    // List3 rows and m_pairs keep the same order, so one row number indexes both; pairs change
    // only while idle.
    if (row < 0 || m_phase != Phase::Idle)
        return;
    m_pairs.removeAt(row);
    delete ui->List3->takeItem(row);
    aggiornaAvvia();
}

void Importana::aggiornaAvvia()
{
    // "Avvia" waits for a source and a field paired with the destination's code.
    const bool code = std::any_of(m_pairs.begin(), m_pairs.end(), [](const ImportPair& p) {
        // The code is found by the destination name CODICE, in any case.
        return p.destination.compare(QLatin1String("CODICE"), Qt::CaseInsensitive) == 0;
    });
    ui->invia->setEnabled(m_phase == Phase::Idle && m_source && !m_table.isEmpty() && code);
}

void Importana::invia()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db || !m_source)
        return;
    // The pairs go in the order they were made; the nuovicodici check becomes freshCodes.
    ImportPlan plan{tabellaDestinazione(), m_pairs, ui->nuovicodici->isChecked()};
    // Checked here too, so a plan that may not start gives a warning before any transaction
    // begins.
    if (const QString e = checkImportPlan(plan, m_dest, m_fields); !e.isEmpty()) {
        msg().warning(e);
        return;
    }
    // Reopening rewinds the source, which the sample read or an earlier run has moved.
    if (!m_source->openTable(m_table)) {
        msg().error(m_source->error());
        return;
    }
    m_run = std::make_unique<ImportRun>(*db, *m_source, plan);
    QString error;
    if (!m_run->start(&error)) {
        m_run.reset();
        msg().error(error);
        return;
    }
    ui->esito->clear();
    // At least 1, so an empty source still gets a real range instead of 0 to 0, which a progress
    // bar shows as busy.
    ui->barra->setRange(0, int(qMax<qint64>(1, m_run->total())));
    ui->barra->setValue(0);
    ui->spia->setText(QStringLiteral("Record:  0"));
    imposta(Phase::Importing);
    m_timer.start();
}

void Importana::passo()
{
    if (!m_run) {
        m_timer.stop();
        return;
    }
    // Each tick imports up to m_chunk rows; the bar is capped, since the source's row count may be
    // only an estimate.
    const ImportRun::Step s = m_run->step(m_chunk);
    const qint64 read = m_run->counts().read;
    ui->spia->setText(QStringLiteral("Record:  %1").arg(read));
    ui->barra->setValue(int(qMin<qint64>(read, ui->barra->maximum())));
    if (s == ImportRun::Step::More)
        return;
    m_timer.stop();
    // On Failed the run has already rolled back, so it is only dropped and its error shown.
    if (s == ImportRun::Step::Failed) {
        const QString error = m_run->error();
        m_run.reset();
        ui->barra->setValue(0);
        imposta(Phase::Idle);
        msg().error(error);
        return;
    }
    ui->barra->setValue(ui->barra->maximum());
    // The transaction stays open in m_run until Conferma or Annulla.
    ui->esito->setPlainText(importSummary(m_run->counts())
                            + QStringLiteral("\n\n\"Conferma\" registra i record scritti, \"Annulla\" li scarta."));
    imposta(Phase::Confirming);
}

void Importana::stoppa()
{
    m_timer.stop();
    // Stopping a migration drops it, so no new archive is made; stopping an import rolls its
    // transaction back.
    if (m_phase == Phase::Migrating) {
        m_migration.reset();
        m_archiveSource.reset();
        ui->esito->setPlainText(QStringLiteral("Importazione dell'archivio interrotta: il nuovo archivio non è stato creato."));
    } else if (m_run) {
        m_run->rollback();
        m_run.reset();
        ui->esito->setPlainText(QStringLiteral("Importazione interrotta: nessun record è stato importato."));
    }
    ui->barra->setValue(0);
    imposta(Phase::Idle);
}

void Importana::conferma()
{
    if (!m_run)
        return;
    QString error;
    // Copied before commit because m_run is dropped right after, whatever the outcome.
    const ImportCounts counts = m_run->counts();
    const bool ok = m_run->commit(&error);
    m_run.reset();
    ui->barra->setValue(0);
    imposta(Phase::Idle);
    // A failed commit has already rolled back, so nothing of the import remains.
    if (!ok) {
        ui->esito->setPlainText(QStringLiteral("Importazione non registrata: nessun record è stato importato."));
        msg().error(error);
        return;
    }
    ui->esito->setPlainText(importSummary(counts) + QStringLiteral("\n\nImportazione confermata: %1 record registrati.").arg(counts.written));
}

void Importana::annulla()
{
    if (m_run)
        m_run->rollback();
    m_run.reset();
    ui->barra->setValue(0);
    ui->esito->setPlainText(QStringLiteral("Importazione annullata: nessun record è stato importato."));
    imposta(Phase::Idle);
}

void Importana::importaArchivio()
{
    // An empty answer, or no chooser, at either step cancels without a message.
    const QString path = m_chooseAccess ? m_chooseAccess() : QString();
    if (path.isEmpty())
        return;
    const QString folder = m_chooseFolder ? m_chooseFolder() : QString();
    if (folder.isEmpty())
        return;
    QString error;
    // The migration reads a source of its own, so the table and pairs chosen in the window are
    // untouched.
    m_archiveSource = m_openAccess(path, &error);
    if (!m_archiveSource) {
        msg().error(error);
        return;
    }
    m_newFolder = QDir(folder).absolutePath();
    // The new data folder gets its archive where the program looks for it.
    const QString target = DataFolder::databaseFileOf(m_newFolder);
    if (!QFileInfo::exists(target))
        QDir().mkpath(QFileInfo(target).absolutePath());
    // Every path below resets m_migration before m_archiveSource, the source it was built on.
    m_migration = std::make_unique<ArchiveMigration>(*m_archiveSource, target);
    if (!m_migration->start(&error)) {
        m_migration.reset();
        m_archiveSource.reset();
        msg().error(error);
        return;
    }
    ui->esito->clear();
    ui->barra->setRange(0, int(qMax<qint64>(1, m_migration->total())));
    ui->barra->setValue(0);
    ui->spia->setText(QStringLiteral("Record:  0"));
    imposta(Phase::Migrating);
    m_timer.start();
}

void Importana::passoArchivio()
{
    if (!m_migration) {
        m_timer.stop();
        return;
    }
    // done() may pass the estimated total, so the bar is capped as for an import.
    const ArchiveMigration::Step s = m_migration->step(m_chunk);
    ui->spia->setText(QStringLiteral("Record:  %1").arg(m_migration->done()));
    ui->barra->setValue(int(qMin<qint64>(m_migration->done(), ui->barra->maximum())));
    if (s == ArchiveMigration::Step::More)
        return;
    m_timer.stop();
    if (s == ArchiveMigration::Step::Failed) {
        const QString error = m_migration->error();
        m_migration.reset();
        m_archiveSource.reset();
        ui->barra->setValue(0);
        imposta(Phase::Idle);
        msg().error(error);
        return;
    }
    terminaArchivio();
}

void Importana::terminaArchivio()
{
    QString error;
    // Its tables and target are copied out before the migration is dropped.
    const bool ok = m_migration->finish(&error);
    const QList<TableMigration> tables = m_migration->tables();
    const QString target = m_migration->target();
    m_migration.reset();
    m_archiveSource.reset();
    ui->barra->setValue(0);
    imposta(Phase::Idle);
    if (!ok) {
        ui->esito->setPlainText(QStringLiteral("Il nuovo archivio non è stato creato."));
        msg().error(error);
        return;
    }
    ui->esito->setPlainText(QStringLiteral("Nuovo archivio creato: %1\n\n").arg(QDir::toNativeSeparators(target))
                            + migrationSummary(tables));
    // The archive in use stays as it is; the new one opens in a program of its own.
    Question q;
    q.text = QStringLiteral("Il nuovo archivio è pronto nella cartella %1. Aprirlo ora in un'altra finestra di Quarvello?")
                 .arg(QDir::toNativeSeparators(m_newFolder));
    // No by default, so Enter keeps the current session; Yes starts another instance of this
    // program with --data-dir on the new folder.
    q.defaultAnswer = MsgAnswer::No;
    if (msg().ask(q) == MsgAnswer::Yes
        && !shell::startProgram(QCoreApplication::applicationFilePath(), {QStringLiteral("--data-dir"), m_newFolder}))
        msg().error(QStringLiteral("Impossibile avviare Quarvello sul nuovo archivio."));
}

} // namespace qv
