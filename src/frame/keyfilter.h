#pragma once
// The key filter of the text boxes: every text box has an input kind ("Integer", "Currency",
// "Date", "CodFisc", "Ana", "Locked" ...) that decides which keys it takes and how a key is
// changed on its way in ("." becomes "," in an amount, an apostrophe becomes "°" in a name).
// Pure rules over a text, its selection and a key; the widgets call them (frame/ui/keyvalidator.h).

#include <QString>

#include <optional>

namespace qv {

// The key codes of the control keys the filter knows, as a text box receives them.
namespace keycode {
inline constexpr char16_t Copy = 3;       // Ctrl+C
inline constexpr char16_t Backspace = 8;
inline constexpr char16_t Enter = 13;
inline constexpr char16_t Paste = 22;     // Ctrl+V
inline constexpr char16_t Cut = 24;       // Ctrl+X
} // namespace keycode

// A text box as a key meets it: its text and the selected range (selectionLength 0: no
// selection, the cursor stands at selectionStart).
struct TextBoxState {
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;

    // The state with the cursor at pos and nothing selected.
    static TextBoxState at(const QString& text, int pos) { return {text, pos, 0}; }
    // The state with the cursor at the end of the text.
    static TextBoxState atEnd(const QString& text) { return {text, int(text.size()), 0}; }
};

// True when the kind filters keys at all; any other kind, or none, takes every key.
bool isFilteringKind(const QString& kind);

// The characters a kind allows (empty for "Locked" and for a kind that does not filter).
QString allowedCharacters(const QString& kind);

// The filter: the key to deliver, possibly changed, or 0 when the key is swallowed.
// clipboard is the text a paste would insert (read only for keycode::Paste).
// Kinds are compared exactly (case included).
char16_t fnValKey(const QString& kind, const TextBoxState& box, char16_t key, const QString& clipboard = {});

// The text to insert for a paste (Ctrl+V, the context menu, a drop): std::nullopt when the
// paste is refused. The pasted text is not upper- or lower-cased; in a name ("Ana") an
// apostrophe becomes "°" as when it is typed.
std::optional<QString> filterPaste(const QString& kind, const TextBoxState& box, const QString& pasted);

// What the text box holds after the key: the filter applied, then the key's own effect (a
// character replaces the selection, backspace deletes the selection or the character before
// the cursor, cut removes the selection, paste inserts the clipboard; copy and Enter leave
// the text as is). std::nullopt when the key is swallowed. The cursor ends after the change.
std::optional<TextBoxState> applyKey(const QString& kind, const TextBoxState& box, char16_t key,
                                     const QString& clipboard = {});

// Types a whole text key by key into box: the text the box holds at the end, each
// swallowed key simply lost.
QString typeText(const QString& kind, const TextBoxState& box, const QString& keys);

} // namespace qv
