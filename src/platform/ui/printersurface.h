#pragma once
// The system printer: the program's printer (the system's default one until the user picks
// another with the printer dialog), how many printers are installed, and the surface that
// prints on it.

#include "platform/drawing/paintersurface.h"

class QPrinter;
class QWidget;

namespace qv {

struct RecordedPage;

// The printer every print goes to; made on first use for the system's default printer.
QPrinter& systemPrinter();

// The number of installed printers (a print with none tells the user and stops).
int printerCount();

// Shows the system printer dialog on the program's printer; true when the user confirmed.
bool choosePrinter(QWidget* parent = nullptr);

// Prints on a printer, whole page: (0, 0) is the sheet's top-left corner. Each end of
// document is one print job.
class PrinterSurface : public PainterSurface {
public:
    explicit PrinterSurface(QPrinter& printer = systemPrinter());
};

// Prints recorded pages as one job on the program's printer. A long print shows its progress
// with a button that stops it (the job is then withdrawn).
enum class PrintOutcome { Printed, Stopped, Failed };
PrintOutcome printPages(const QList<RecordedPage>& pages, QWidget* parent = nullptr);

} // namespace qv
