#pragma once
// The name of a PDF file asked of the user: offered in the folder of the last PDF saved or in
// the documents folder (never in the data folder), under a name that says what the file holds.
// Tests install a chooser in place of the dialog.

#include <QString>
#include <functional>

class QWidget;

namespace qv {

// The PDF file the user names, `name` offered as offeredPdfPath() gives it; ".pdf" is added when
// the name has no ending of its own, and the folder chosen is remembered. Empty when cancelled.
QString askPdfFile(QWidget* parent, const QString& name);

// The name a print is offered under when nothing better is known: the title of the window it
// comes from and today's date ("Inventario del 13-12-2026.pdf").
QString printPdfName(const QWidget* window);

// Test chooser: receives the offered path, returns the chosen one; an empty function restores
// the dialog.
using PdfChooser = std::function<QString(QWidget*, const QString& suggestedPath)>;
void setPdfChooser(PdfChooser chooser);

} // namespace qv
