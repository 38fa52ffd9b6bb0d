#include "warehouse/ui/lista.h"

#include "ui_lista.h"

#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "platform/messages.h"
#include "platform/ui/printersurface.h"
#include "printing/printrun.h"
#include "printing/ui/anteprima.h"

#include <QApplication>
#include <QDate>
#include "printing/ui/printdestination.h"

#include <QDir>
#include <QFile>
#include <QPrinter>

namespace qv {

namespace {

// The page of the program's printer, in the orientation it has.
QSizeF paperSize()
{
    if (printerReplaced())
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
    const PrintFont font = programPrintFont();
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
    const PrintOutcome outcome = printCopy(*pages, this);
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
    const QString file = askPdfFile(
        this, QStringLiteral("Elenco articoli di magazzino del %1.pdf").arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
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
