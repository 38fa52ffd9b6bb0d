#include "printing/ui/printdestination.h"

#include "platform/messages.h"
#include "printing/printfonts.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>

namespace qv {

namespace {

PrinterHandler& printerHandler()
{
    static PrinterHandler handler;
    return handler;
}

PdfChooser& pdfChooser()
{
    static PdfChooser chooser;
    return chooser;
}

} // namespace

PrintFont programPrintFont()
{
    static PrintFontLoader loader;
    const QString file = printFontPath();
    const PrintFontLoader::Result f = loader.load(file);
    if (!f.notice.isEmpty() && QFile::exists(file))
        msg().warning(f.notice);
    return f.font;
}

PrintOutcome printCopy(const QList<RecordedPage>& pages, QWidget* parent)
{
    if (printerHandler())
        return printerHandler()(pages) ? PrintOutcome::Printed : PrintOutcome::Failed;
    return printPages(pages, parent);
}

bool printerReplaced()
{
    return bool(printerHandler());
}

QString askPdfFile(QWidget* parent, const QString& fileName)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    const QString suggested = QDir(folder).filePath(fileName);
    if (pdfChooser())
        return pdfChooser()(parent, suggested);
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Salva PDF"), suggested,
                                        QStringLiteral("Documenti PDF (*.pdf)"));
}

void setPrinterHandler(PrinterHandler handler)
{
    printerHandler() = std::move(handler);
}

void setPdfChooser(PdfChooser chooser)
{
    pdfChooser() = std::move(chooser);
}

} // namespace qv
