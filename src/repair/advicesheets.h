#pragma once
// Advice sheets (STAMPE_ALLEGATE): for each kind of device, a free text of advice that the
// workshop hands out with the repaired device, printed under "Consigli utili all'Utente" with
// the workshop's name and address.
//
// The window "STAMPE_ALLEGATE" edits the table with the standard record buttons; the records
// have no code and are visited in table order. checkAdviceSheet() is the check of "Salva";
// composeAdviceSheet() lays the print out from what the boxes hold (saved or not).

#include "platform/messages.h"
#include "repair/acceptancedocument.h"

#include <QString>
#include <optional>

namespace qv {

class Database;
class DrawingSurface;

inline constexpr int kAdviceTextLength = 40;   // APPARECCHIO and MODELLO

// What the window's boxes hold.
struct AdviceSheet {
    QString apparecchio;
    QString modello;
    QString note;
};

struct AdviceRefusal {
    QString message;
    MsgIcon icon = MsgIcon::Warning;
};

// The check of "Salva": the device is required (blanks alone count as empty); the model and
// the text may be empty.
std::optional<AdviceRefusal> checkAdviceSheet(const AdviceSheet& sheet);

// The workshop's heading (the first DITTA record); nullopt when there is none, and the print
// then leaves the company lines out.
std::optional<AcceptanceHeading> loadAdviceCompany(Database& db);

// Where the print places things, in millimetres.
struct AdviceLayout {
    double top = 60;          // the heading's line on the first page
    double indent = 10;       // headings, company and device lines
    double textX = 0;         // the advice text starts at the left edge
    double rightMargin = 10;  // no line reaches closer to the sheet's right edge
    double nextPageTop = 10;  // where the text goes on after a page break
    double bottomMargin = 10; // no line ends closer to the sheet's bottom edge
};

// Draws the sheet and ends the document. Courier New throughout: the heading 14 bold, the
// company 14, the device line, "Suggerimento" and the text 12 bold. Every line of the text
// starts a line at the left edge; a line longer than the page wraps at a blank (a word longer
// than a whole line is split), and the text goes on on a new page when the page is full, so
// nothing is cut off.
void composeAdviceSheet(DrawingSurface& s, const std::optional<AcceptanceHeading>& company,
                        const AdviceSheet& sheet, const AdviceLayout& layout = {});

// The lines a text takes at a given width in the surface's current font: each line break
// starts a line; a line wider than width breaks after its last blank that fits (the blank is
// dropped), or inside a word longer than a whole line. An empty text gives one empty line.
QStringList wrapText(const DrawingSurface& s, const QString& text, double width);

} // namespace qv
