/*
 * Sends every print through one handler kept in a function-local static. When a handler is set,
 * printCopy passes it the pages and maps its bool to Printed or Failed; otherwise the pages go to
 * printPages. programPrintFont reloads the font file on each call through one loader that lasts
 * the whole run.
 */
#include "printing/ui/printdestination.h"

#include "platform/messages.h"
#include "printing/printfonts.h"

#include <QFile>

namespace qv {

namespace {

PrinterHandler& printerHandler()
{
    static PrinterHandler handler;
    return handler;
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

void setPrinterHandler(PrinterHandler handler)
{
    printerHandler() = std::move(handler);
}

} // namespace qv
