#pragma once
// Where a window's print goes, in one place for every window that prints recorded pages itself:
// the program's print font read for the print, the copies sent to the printer, and the name of
// a PDF file asked of the user (offered in the documents folder). Tests install handlers in
// place of the printer and of the file dialog.

#include "platform/drawing/printfont.h"
#include "platform/drawing/recordingsurface.h"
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

// The PDF file the user names, `fileName` offered in the documents folder (the home folder when
// there is none); empty when cancelled.
QString askPdfFile(QWidget* parent, const QString& fileName);

// Test handlers; an empty function restores the printer or the file dialog.
using PrinterHandler = std::function<bool(const QList<RecordedPage>&)>;   // true: printed
void setPrinterHandler(PrinterHandler handler);
using PdfChooser = std::function<QString(QWidget*, const QString& suggestedPath)>;
void setPdfChooser(PdfChooser chooser);

} // namespace qv
