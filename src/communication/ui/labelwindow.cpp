/*
 * Runs one label window, for either customers or articles. The constructor loads the project from
 * the user's file and the shipped one, and keeps any load warning for onActivated to show once.
 * Each activation counts the records and sheets and redraws the first sheet with sample records.
 * Disegna opens the designer window-modally; when the designer is accepted, the project is saved
 * and put to use. The preview, and printing through a replaced printer, use pagine, which records
 * sheets in memory. Direct printing draws onto the printer sheet by sheet, and the PDF is written
 * by writeLabelsPdf. Each run sits behind an Avanzamento whose Interrompi stops it.
 */
#include "communication/ui/labelwindow.h"

#include "ui_labelwindow.h"

#include "communication/ui/labeldesigner.h"
#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/ui/printersurface.h"
#include "printing/ui/anteprima.h"
#include "printing/ui/printdestination.h"

#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QProgressDialog>

namespace qv {

namespace {

// Writes integers with Italian digit grouping, so 12345 becomes "12.345".
QString number(qint64 n)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(n);
}

// Writes millimetres with up to six significant digits and a decimal comma, so 63.5 becomes
// "63,5".
QString mm(double v)
{
    return QLocale(QLocale::Italian, QLocale::Italy).toString(v, 'g', 6);
}

// The progress of a long run, with "Interrompi"; shown only when the run lasts.
class Avanzamento {
public:
    Avanzamento(QWidget* parent, const QString& text)
        : m_dialog(text, QStringLiteral("Interrompi"), 0, 100, parent)
    {
        m_dialog.setWindowTitle(QStringLiteral("Etichette"));
        m_dialog.setWindowModality(Qt::WindowModal);
        // The dialog appears only if the run is still going after 500 ms, so short runs show
        // nothing.
        m_dialog.setMinimumDuration(500);
        // Auto close and auto reset are off, so reaching the maximum neither hides nor rewinds the
        // dialog. It goes away when the Avanzamento is destroyed at the end of its scope.
        m_dialog.setAutoClose(false);
        m_dialog.setAutoReset(false);
        m_dialog.setValue(0);
    }
    LabelProgress callback()
    {
        // The callback captures this, so it must not be called after its Avanzamento is gone. Each
        // call updates the dialog and returns false once Interrompi has been pressed.
        return [this](qint64 done, qint64 total) {
            // Counts are clamped to INT_MAX because QProgressDialog works in int.
            m_dialog.setMaximum(int(std::min<qint64>(total, INT_MAX)));
            m_dialog.setValue(int(std::min<qint64>(done, INT_MAX)));
            return !m_dialog.wasCanceled();
        };
    }

private:
    QProgressDialog m_dialog;
};

} // namespace

LabelWindow::LabelWindow(LabelKind kind, QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::LabelWindow>())
    , m_kind(kind)
{
    ui->setupUi(this);
    const bool clienti = kind == LabelKind::Clienti;
    setObjectName(clienti ? QStringLiteral("label_clienti") : QStringLiteral("label_articoli"));
    setWindowTitle(clienti ? QStringLiteral("Etichette Clienti") : QStringLiteral("Etichette Articoli"));
    ui->titolo->setText(windowTitle());
    sfondoFinestra(this);
    ui->foglio->setZoom(0.5);
    connect(ui->ButtonDesign, &QAbstractButton::clicked, this, &LabelWindow::disegna);
    connect(ui->ButtonPreview, &QAbstractButton::clicked, this, &LabelWindow::anteprima);
    connect(ui->ButtonPrint, &QAbstractButton::clicked, this, &LabelWindow::stampa);
    connect(ui->ButtonPdf, &QAbstractButton::clicked, this, &LabelWindow::salvaPdf);
    // The constructor only loads the project; the sheet and the counts are drawn in onActivated.
    caricaProgetto();
}

LabelWindow::~LabelWindow() = default;

QString LabelWindow::fileUtente() const
{
    return DataFolder::file(labelProjectFileName(m_kind));
}

QString LabelWindow::fileSpedito() const
{
    return DataFolder::resourceDir() + QStringLiteral("/data/labels/") + labelProjectFileName(m_kind);
}

void LabelWindow::caricaProgetto()
{
    const LoadedLabelProject loaded = loadLabelProject(m_kind, fileUtente(), fileSpedito());
    m_project = loaded.project;
    m_warning = loaded.warning;
}

void LabelWindow::onActivated()
{
    if (!m_warning.isEmpty()) {
        const QString warning = m_warning;
        m_warning.clear();   // said once
        msg().show(warning, MsgIcon::Warning);
    }
    aggiornaFoglio();
}

void LabelWindow::aggiornaFoglio()
{
    const LabelProject& p = m_project;
    // An untitled project shows the project file name instead of a title.
    QString text = QStringLiteral("Progetto: %1\nFoglio %2 x %3 mm, %4 colonne per %5 righe, etichette di %6 x %7 mm")
                       .arg(p.titolo.isEmpty() ? labelProjectFileName(m_kind) : p.titolo, mm(p.pagina.width()),
                            mm(p.pagina.height()), QString::number(p.colonne), QString::number(p.righe),
                            mm(p.etichetta.width()), mm(p.etichetta.height()));
    if (!p.campoCodiceBarre.isEmpty())
        text += QStringLiteral(", codice a barre di ") + p.campoCodiceBarre;
    ui->progetto->setText(text);

    Database* db = state().DB_PRINCIPALE;
    QList<LabelValues> samples;
    if (db) {
        LabelSource source(*db, labelTable(m_kind), {});
        const qint64 n = source.count();
        // This is a ceiling division: 25 records at 12 per sheet give (25 + 11) / 12 = 3 sheets.
        // The divisor is kept at least 1.
        const qint64 sheets = (n + p.perPagina() - 1) / std::max(1, p.perPagina());
        const QString what = m_kind == LabelKind::Clienti ? (n == 1 ? QStringLiteral("cliente") : QStringLiteral("clienti"))
                                                          : (n == 1 ? QStringLiteral("articolo") : QStringLiteral("articoli"));
        ui->conteggio->setText(n == 0 ? QString::fromUtf8(kNoLabels)
                                      : QStringLiteral("%1 %2: %3 %4").arg(number(n), what, number(sheets),
                                                                           sheets == 1 ? QStringLiteral("foglio") : QStringLiteral("fogli")));
        // Only as many records as one sheet holds are read for the sample sheet.
        samples = readLabelSamples(*db, labelTable(m_kind), p.perPagina());
    }
    // The sheet is drawn even without a database, in which case it has no samples.
    RecordingSurface surface(p.pagina);
    drawLabelSheetPreview(surface, p, samples);
    ui->foglio->setPage(surface.pages().value(0));
    ui->foglio->resize(ui->foglio->sizeHint());
}

void LabelWindow::disegna()
{
    Database* db = state().DB_PRINCIPALE;
    // Nothing opens without a database, or while a designer is already open. The QPointer becomes
    // null once the dialog, deleted on close, is gone.
    if (!db || m_designer)
        return;
    const QString table = labelTable(m_kind);
    m_designer = new LabelDesigner(m_kind, m_project, labelColumns(*db, table), labelPictureColumns(*db, table),
                                   readLabelSamples(*db, table, 100), this);
    m_designer->setAttribute(Qt::WA_DeleteOnClose);
    // After an accepted design, the project is read back, written to the user's file, taken into
    // use and the sheet is redrawn.
    connect(m_designer, &QDialog::accepted, this, [this] {
        const LabelProject p = m_designer->progetto();
        const QString error = saveLabelProject(p, fileUtente());
        if (!error.isEmpty()) {
            // The design stays in use for this session; the file is as it was.
            msg().error(error);
        }
        m_project = p;
        aggiornaFoglio();
    });
    // Window-modal, without a nested event loop: the window goes on when it closes.
    m_designer->open();
}

std::optional<QList<RecordedPage>> LabelWindow::pagine(qint64 limit, bool* cut)
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return std::nullopt;
    // Only the fields the project uses are read from the table.
    LabelSource source(*db, labelTable(m_kind), labelFields(m_project));
    RecordingSurface surface(m_project.pagina);
    LabelRun run;
    bool reached = false;
    {
        // The progress dialog lives only in this block, so it is gone before any message below
        // appears.
        Avanzamento progress(this, QStringLiteral("Preparazione delle etichette..."));
        const LabelProgress tell = progress.callback();
        // The wrapper enforces the limit before consulting the dialog. With limit 2400 and 5000
        // labels, the call at done 2400 returns false and sets reached. Because of the done <
        // total test, a run that ends exactly at the limit stays Done and is not marked cut.
        run = drawLabels(surface, m_project, source, [&](qint64 done, qint64 total) {
            if (limit > 0 && done >= limit && done < total) {
                reached = true;
                return false;
            }
            return tell(done, total);
        });
    }
    if (cut)
        *cut = reached;
    // A stop caused by the limit still returns the sheets drawn so far. A stop from Interrompi
    // returns nothing.
    switch (run.outcome) {
    case LabelRun::Outcome::Done:
        return surface.pages();
    case LabelRun::Outcome::Empty:
        msg().show(QString::fromUtf8(kNoLabels), MsgIcon::Information);
        return std::nullopt;
    case LabelRun::Outcome::Failed:
        msg().error(run.error);
        return std::nullopt;
    case LabelRun::Outcome::Stopped:
        if (reached)
            return surface.pages();
        return std::nullopt;
    }
    // Reached only for an outcome outside the four handled above.
    return std::nullopt;
}

void LabelWindow::anteprima()
{
    // A preview holds its pages in memory: a very long run shows its first sheets only.
    bool cut = false;
    // The limit counts labels: kFogliAnteprima sheets times labels per sheet, for example 100 x 24
    // = 2400.
    const auto pages = pagine(qint64(kFogliAnteprima) * m_project.perPagina(), &cut);
    if (!pages)
        return;
    if (cut)
        msg().info(QStringLiteral("L'anteprima mostra i primi %1 fogli: la stampa e il file PDF contengono tutte le etichette.")
                       .arg(kFogliAnteprima));
    // The preview is the window named "video". If none opens, or it is not an AnteprimaStampa, the
    // pages are dropped.
    if (MainWindow* mw = MainWindow::instance())
        if (auto* preview = qobject_cast<AnteprimaStampa*>(mw->openWindow(QStringLiteral("video"))))
            preview->mostra(*pages);
}

void LabelWindow::stampa()
{
    if (MainWindow::printerCount() == 0) {
        msg().error(QStringLiteral("Nessuna stampante installata!"));
        return;
    }
    // With a replaced printer, the labels are recorded in full (limit 0) and sent through
    // printCopy instead of taking the direct path below.
    if (printerReplaced()) {
        const auto pages = pagine(0, nullptr);
        if (pages && printCopy(*pages, this) == PrintOutcome::Failed)
            msg().error(QStringLiteral("La stampante non ha accettato la stampa."));
        return;
    }
    // Straight onto the printer, sheet after sheet: thousands of labels are never held in memory.
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    LabelSource source(*db, labelTable(m_kind), labelFields(m_project));
    QPrinter& device = systemPrinter();
    LabelRun run;
    bool failed = false;
    {
        PrinterSurface printer(device);
        Avanzamento progress(this, QStringLiteral("Stampa delle etichette..."));
        run = drawLabels(printer, m_project, source, progress.callback());
        // After Interrompi the printer job is aborted while the surface still exists.
        if (run.outcome == LabelRun::Outcome::Stopped)
            device.abort();   // the job is withdrawn
        failed = printer.failed();
    }
    // A stopped run says nothing. A printer failure is reported only when the run otherwise
    // completed.
    if (run.outcome == LabelRun::Outcome::Empty)
        msg().show(QString::fromUtf8(kNoLabels), MsgIcon::Information);
    else if (run.outcome == LabelRun::Outcome::Failed)
        msg().error(run.error);
    else if (failed && run.outcome == LabelRun::Outcome::Done)
        msg().error(QStringLiteral("La stampante non ha accettato la stampa."));
}

void LabelWindow::salvaPdf()
{
    const QString what = m_kind == LabelKind::Clienti ? QStringLiteral("Etichette clienti") : QStringLiteral("Etichette articoli");
    // The suggested file name ends with today's date, written day-month-year.
    const QString file = askPdfFile(this, QStringLiteral("%1 del %2.pdf").arg(what, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
    // An empty file name ends the export here.
    if (file.isEmpty())
        return;
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    LabelRun run;
    {
        Avanzamento progress(this, QStringLiteral("Scrittura del file PDF..."));
        // writeLabelsPdf reads the table itself. This window passes it the project, the table
        // name, the file and the progress callback.
        run = writeLabelsPdf(*db, m_project, labelTable(m_kind), file, progress.callback());
    }
    switch (run.outcome) {
    case LabelRun::Outcome::Done:
        msg().info(QStringLiteral("%1 %2 salvate in %3")
                       .arg(number(run.labels), run.labels == 1 ? QStringLiteral("etichetta") : QStringLiteral("etichette"),
                            QDir::toNativeSeparators(file)));
        break;
    case LabelRun::Outcome::Stopped:
        // The message states that a stopped export wrote no file.
        msg().show(QStringLiteral("Salvataggio interrotto: nessun file è stato scritto."), MsgIcon::Information);
        break;
    case LabelRun::Outcome::Empty:
        msg().show(QString::fromUtf8(kNoLabels), MsgIcon::Information);
        break;
    case LabelRun::Outcome::Failed:
        msg().error(run.error);
        break;
    }
}

} // namespace qv
