#pragma once
// The print font file caratteri.cfg (and the supplier-order font file carat_ordini.cfg, which has
// the same format): four lines ended by CR LF, in the data folder.
//
//   "Arial"       the font name in double quotes
//   10            the size in points, "." as decimal point; read back rounded to whole points
//   #FALSE#       italic: #TRUE# or #FALSE#
//   #FALSE#       bold
//
// The font read stays in effect for the rest of the run; a later read that fails keeps it. With
// no font ever read, prints use "Courier New" 10 points (an empty name also gives "Courier New",
// a size of 0 gives 10). A missing or damaged file is reported once per file and run: the caller
// shows the notice the loader hands back, and the next failures of the same file say nothing.

#include "platform/drawing/printfont.h"

#include <QString>

#include <optional>
#include <set>

namespace qv {

// The values of a font file are a PrintFont (platform/drawing/printfont.h) with whole points and
// no underline. Whether the name is installed is the surface's business: a print sets "Arial"
// first, and a name that cannot be drawn leaves it.

inline constexpr const char* kPrintFontFile = "caratteri.cfg";
inline constexpr const char* kOrderFontFile = "carat_ordini.cfg";

// Parses the text of a font file: nullopt when it is not four valid lines (*problem tells why,
// in Italian). The size is rounded to whole points, a tie to the even neighbour.
std::optional<PrintFont> parsePrintFont(const QByteArray& text, QString* problem = nullptr);
// The text of a font file for the font (four lines ended by CR LF).
QByteArray printFontText(const PrintFont& font);
// Replaces the file with the font, atomically: the old file stays whole when the write fails.
// Returns an empty string on success, else the Italian message (cause first).
QString writePrintFont(const QString& path, const PrintFont& font);

// The font file a print reads: the user's own in the data folder (written by "Salva" of the print
// window) when there is one, else the one installed with the program (data/caratteri.cfg), which
// fits the default layouts.
QString printFontPath(const QString& fileName = QString::fromLatin1(kPrintFontFile));

// The font a print uses for what was read: "Courier New" for an empty name, 10 for a size of 0.
PrintFont effectivePrintFont(const PrintFont& read);

// The print-font values of a run of the program.
class PrintFontLoader {
public:
    struct Result {
        PrintFont font;        // what the print uses (effectivePrintFont of the values in effect)
        bool fromFile = false; // this read succeeded
        QString notice;        // a missing or damaged file, the first time only; else empty
    };
    PrintFontLoader() { m_current.name.clear(); m_current.points = 0; }
    // Reads the file at path; on failure the values in effect stay.
    Result load(const QString& path);
    // The values in effect (as read: name may be empty, size 0 before any read).
    const PrintFont& current() const { return m_current; }

private:
    PrintFont m_current;
    std::set<QString> m_reported;
};

} // namespace qv
