#pragma once
// Where a window's print goes, in one place for every window that prints recorded pages itself:
// the program's print font read for the print, the copies sent to the printer, and the name of
// a PDF file asked of the user (platform/ui/pdfdialog.h). Tests install a handler in place of
// the printer.

#include "platform/drawing/printfont.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/ui/pdfdialog.h"
#include "platform/ui/printersurface.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace qv {

// The print font of caratteri.cfg (the user's own, else the installed one), read again at every
// print; the values read last stay when a reading fails. A missing file prints with the default
// font quietly; a file that is there and cannot be read is told once per run.
PrintFont programPrintFont();

// One copy (one print job) on the program's printer, or to the installed handler.
PrintOutcome printCopy(const QList<RecordedPage>& pages, QWidget* parent);
// Whether a handler stands in for the printer (the paper size is then A4).
bool printerReplaced();

// Test handler; an empty function restores the printer.
using PrinterHandler = std::function<bool(const QList<RecordedPage>&)>;   // true: printed
void setPrinterHandler(PrinterHandler handler);

} // namespace qv
