#include "platform/ui/printersurface.h"

#include "platform/drawing/recordingsurface.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

namespace qv {

namespace {

QPrinter* g_printer = nullptr;

void dropPrinter()
{
    delete g_printer;
    g_printer = nullptr;
}

QSizeF fullPageMm(QPrinter& printer)
{
    printer.setFullPage(true);
    return printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
}

} // namespace

QPrinter& systemPrinter()
{
    if (!g_printer) {
        g_printer = new QPrinter(QPrinter::HighResolution);
        g_printer->setFullPage(true);
        g_printer->setCreator(QStringLiteral("Quarvello"));
        // The printer goes with the application, while the printing system is still there.
        qAddPostRoutine(dropPrinter);
    }
    return *g_printer;
}

int printerCount()
{
    return int(QPrinterInfo::availablePrinters().size());
}

bool choosePrinter(QWidget* parent)
{
    QPrintDialog dialog(&systemPrinter(), parent);
    dialog.setWindowTitle(QStringLiteral("Stampa"));
    return dialog.exec() == QDialog::Accepted;
}

PrinterSurface::PrinterSurface(QPrinter& printer) : PainterSurface(printer, fullPageMm(printer)) {}

PrintOutcome printPages(const QList<RecordedPage>& pages, QWidget* parent)
{
    QPrinter& device = systemPrinter();
    PrinterSurface printer(device);
    QProgressDialog progress(QStringLiteral("Stampa in corso..."), QStringLiteral("Annulla"), 0,
                             int(pages.size()), parent);
    progress.setWindowTitle(QStringLiteral("Stampa"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        replayPage(pages[i], printer);
        progress.setValue(int(i + 1)); // lets the window events run, the stop button among them
        if (progress.wasCanceled() && i + 1 < pages.size()) {
            device.abort();
            return PrintOutcome::Stopped;
        }
        if (printer.failed())
            return PrintOutcome::Failed;
    }
    printer.endDocument();
    return printer.failed() ? PrintOutcome::Failed : PrintOutcome::Printed;
}

} // namespace qv
