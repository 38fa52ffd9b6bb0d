#include "warehouse/ui/lista.h"

#include "ui_lista.h"

#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "platform/messages.h"
#include "platform/ui/printersurface.h"
#include "printing/printfonts.h"
#include "printing/printrun.h"
#include "printing/ui/anteprima.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace qv {

namespace {

Lista::PrinterOverride& printerOverride()
{
    static Lista::PrinterOverride printer;
    return printer;
}

Lista::PdfChooser& pdfChooser()
{
    static Lista::PdfChooser chooser;
    return chooser;
}

// The print font of this run: read again at every print, the last good values kept.
PrintFontLoader& fontLoader()
{
    static PrintFontLoader loader;
    return loader;
}

PrintFont printFont()
{
    const QString file = printFontPath();
    const PrintFontLoader::Result f = fontLoader().load(file);
    // A missing file prints with the default font quietly; a file that is there and cannot be
    // read is told once.
    if (!f.notice.isEmpty() && QFile::exists(file))
        msg().warning(f.notice);
    return f.font;
}

// The page of the program's printer, in the orientation it has.
QSizeF paperSize()
{
    if (printerOverride())
        return a4SizeMm();
    const QSizeF size = systemPrinter().pageLayout().fullRect(QPageLayout::Millimeter).size();
    return size.isEmpty() ? a4SizeMm() : size;
}

// The list composed on a recording of the given page size; nullopt when it could not be read.
std::optional<QList<RecordedPage>> pagine(bool preview, QSizeF pageSize)
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return std::nullopt;
    const PrintFont font = printFont();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const StockListPrint list = preview ? readStockListPreview(*db, font) : readStockListPrint(*db, font);
    RecordingSurface surface(pageSize);
    if (list.ok)
        drawStockList(surface, list);
    QApplication::restoreOverrideCursor();
    if (!list.ok) {
        msg().error(list.error);
        return std::nullopt;
    }
    return surface.pages();
}

} // namespace

Lista::Lista(QWidget* parent)
    : ElencoMagazzino(parent)
    , ui(std::make_unique<Ui::Lista>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("ListA"));
    setWindowTitle(QStringLiteral("Elenco articoli di magazzino"));
    sfondoFinestra(this);
    collega(ui->DBGrid_lista_mag, ui->prim, ui->indietro, ui->avanti, ui->ult);
    connect(ui->STP, &QAbstractButton::clicked, this, &Lista::stampa);
    connect(ui->SSCommand1, &QAbstractButton::clicked, this, &Lista::anteprima);
    connect(ui->salvapdf, &QAbstractButton::clicked, this, &Lista::salvaPdf);
}

Lista::~Lista() = default;

void Lista::setPrinterOverride(PrinterOverride printer)
{
    printerOverride() = std::move(printer);
}

void Lista::setPdfChooser(PdfChooser chooser)
{
    pdfChooser() = std::move(chooser);
}

void Lista::stampa()
{
    if (MainWindow::printerCount() == 0) {
        msg().error(QStringLiteral("Nessuna stampante installata!"));
        return;
    }
    // The grid shows what goes on paper.
    aggiorna();
    const auto pages = pagine(false, paperSize());
    if (!pages)
        return;
    const PrintOutcome outcome = printerOverride()
                                     ? (printerOverride()(*pages) ? PrintOutcome::Printed : PrintOutcome::Failed)
                                     : printPages(*pages, this);
    if (outcome == PrintOutcome::Failed)
        msg().error(QStringLiteral("La stampante non ha accettato la stampa."));
}

void Lista::anteprima()
{
    const auto pages = pagine(true, a4SizeMm());
    if (!pages)
        return;
    MainWindow* mw = MainWindow::instance();
    if (!mw)
        return;
    if (auto* preview = qobject_cast<AnteprimaStampa*>(mw->openWindow(QStringLiteral("video"))))
        preview->mostra(*pages);
}

void Lista::salvaPdf()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString suggested = QDir(folder).filePath(
        QStringLiteral("Elenco articoli di magazzino del %1.pdf").arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
    const QString file = pdfChooser() ? pdfChooser()(this, suggested)
                                      : QFileDialog::getSaveFileName(this, QStringLiteral("Salva PDF"), suggested,
                                                                     QStringLiteral("Documenti PDF (*.pdf)"));
    if (file.isEmpty())
        return;
    const auto pages = pagine(false, a4SizeMm());
    if (!pages)
        return;
    const QString error = savePdf(*pages, file);
    if (!error.isEmpty()) {
        msg().error(error);
        return;
    }
    msg().info(QStringLiteral("Elenco salvato in ") + QDir::toNativeSeparators(file));
}

} // namespace qv
