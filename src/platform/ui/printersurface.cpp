#include "platform/ui/printersurface.h"

#include "platform/drawing/recordingsurface.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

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

bool printPages(const QList<RecordedPage>& pages)
{
    PrinterSurface printer;
    replay(pages, printer);
    printer.endDocument();
    return !printer.failed();
}

} // namespace qv
