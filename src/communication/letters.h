#pragma once
// Circular letters: a letter of the archive (table WRITE) with its margins and font, printed once
// for each recipient chosen among the customers, or once as written when nobody is chosen.
//
// The letter's text keeps its own line breaks; a line longer than the space between the margins
// wraps at a blank (a word longer than the line is cut) and a letter longer than the page goes on
// on a new page, at the same top margin. With a recipient, the customer's name and address stand
// at the top right, where the window of an envelope shows them, and the text starts below them.

#include "platform/drawing/printfont.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

class Database;
class DrawingSurface;

// The stored fields of one letter, as text (NULL reads as empty).
struct LetterRecord {
    QString testo;
    QString bordoSup;    // top margin, mm
    QString bordoLeft;   // left margin, mm
    QString fontName;
    QString fontSize;    // points
    QString fontBold;    // a truth value as text ("True", "Vero", "1", ...)
    QString fontItalic;
};

// How a letter prints: its font and margins, read from the stored text.
struct LetterLayout {
    PrintFont font;      // Arial, then the stored face when it can be drawn
    double top = 0;      // mm from the top of the sheet; a margin that is not a number is 0
    double left = 0;     // mm from the left of the sheet
};
LetterLayout letterLayout(const LetterRecord& record);

// A truth value written as text: "True", "Vero", "Sì", "1", "-1" (any case) are true.
bool truthText(const QString& text);

// One recipient of a circular letter.
struct LetterRecipient {
    QString code;
    QString name;              // company name, else surname and first name
    QStringList address;       // street, then "CAP Città (PR)"; empty lines left out
    // The lines printed in the address block: the name, then the address.
    QStringList block() const;
};

// Every customer, in name order, as a recipient.
QList<LetterRecipient> letterRecipients(Database& db);
// The longest line a recipient is listed with, and so the longest text its search box takes:
// company name (60), " - ", then postcode (5), town (40) and province "(PR)".
inline constexpr int kRecipientSearchLength = 60 + 3 + 5 + 1 + 40 + 1 + 4;

// The lines of a text wrapped to `width` millimetres as `measure` measures them. The text's own
// line breaks are kept (an empty line stays an empty line); a line breaks at its last blank that
// fits, and a word wider than the line is cut where it stops fitting.
QStringList wrapText(const QString& text, double width, const std::function<double(const QString&)>& measure);

// The margins of the page that the text never enters: the right one mirrors the left one, the
// bottom one the top one, each at least this much.
inline constexpr double kLetterMinimumMargin = 10.0;

// Draws one letter on the surface from its first page on (the caller starts a new page between
// letters and ends the document). nullptr: the letter as written, with no address block.
void drawLetter(DrawingSurface& surface, const LetterLayout& layout, const QString& text,
                const LetterRecipient* recipient);

// All the letters in one document: one for each recipient, each starting on a new page; with no
// recipient, the letter once as written. The document is ended.
void drawLetters(DrawingSurface& surface, const LetterLayout& layout, const QString& text,
                 const QList<LetterRecipient>& recipients);

} // namespace qv
