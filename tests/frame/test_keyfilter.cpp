// The key filter of the text boxes: one table of cases, each a box of some kind with a
// text and a selection, a key (or a paste) and the text the box holds afterwards.

#include "frame/keyfilter.h"

#include <QtTest>

using namespace qv;

namespace {

// A marker in the cases' text: "[" and "]" enclose the selection, "|" is the cursor;
// without either, the cursor stands at the end.
TextBoxState parseBox(QString s)
{
    // Each case's ']' follows its '[', so the close index is always greater than the open index.
    // The close marker is removed first, so the open index still points at the right place. For
    // example, "12[,]5" gives open 2 and close 4. The text becomes "12,5", with the selection
    // starting at 2 and having length 4 - 2 - 1 = 1.
    const qsizetype open = s.indexOf(u'[');
    if (open >= 0) {
        const qsizetype close = s.indexOf(u']');
        s.remove(close, 1);
        s.remove(open, 1);
        return {s, int(open), int(close - open - 1)};
    }
    // For example, "|5" gives the text "5" with the cursor at 0.
    const qsizetype bar = s.indexOf(u'|');
    if (bar >= 0) {
        s.remove(bar, 1);
        return TextBoxState::at(s, int(bar));
    }
    return TextBoxState::atEnd(s);
}

// This is the key fnValKey returns for a swallowed key. The singleKey test expects applyKey to
// give no state exactly when the delivered key equals it.
constexpr char16_t kRefused = 0;

} // namespace

// Each _data slot fills the table that the test slot of the same name runs once per row. The
// typing table covers whole strings, singleKey covers one key at a time, and paste covers
// clipboard text.
class TestKeyFilter : public QObject {
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void singleKey_data();
    void singleKey();
    void paste_data();
    void paste();
};

// Whole texts typed key by key into a box: what the box ends up holding.
void TestKeyFilter::typing_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");

    // Only the box column goes through parseBox. The typed text is fed literally, so a '|' or '['
    // in it is a key like any other.
    QTest::newRow("Currency: 12.5 gives 12,5") << "Currency" << "" << "12.5" << "12,5";
    QTest::newRow("Currency: a leading point is swallowed") << "Currency" << "" << ".5" << "5";
    // Once a comma stands in the box, both the second comma and the point are swallowed, leaving
    // "1,234".
    QTest::newRow("Currency: a second comma is swallowed") << "Currency" << "" << "1,2,3.4" << "1,234";
    QTest::newRow("Currency: letters and minus swallowed") << "Currency" << "" << "-1a0 €" << "10";
    // The selected comma is replaced by the typed key, so the new comma is not a second one.
    QTest::newRow("Currency: a comma over the selected comma") << "Currency" << "12[,]5" << "," << "12,5";
    QTest::newRow("Currency: a comma over the whole text") << "Currency" << "[12,5]" << "," << "12,5";
    // A point typed into an empty box is refused, but a comma typed before existing digits is
    // taken.
    QTest::newRow("Currency: a comma before the digits") << "Currency" << "|5" << "," << ",5";
    QTest::newRow("Integer") << "Integer" << "" << "1.2,3a4" << "1234";
    // The minus is swallowed and the slashes are kept.
    QTest::newRow("Date") << "Date" << "" << "01/02-2024" << "01/022024";
    QTest::newRow("Ana: O'Neil gives O°Neil") << "Ana" << "" << "O'Neil" << "O°Neil";
    // The '&' and the '.' are dropped, but both blanks around the '&' stay, which leaves two
    // blanks before the C.
    QTest::newRow("Ana: accents kept, symbols swallowed") << "Ana" << "" << "Nicolò & C." << "Nicolò  C";
    QTest::newRow("CodFisc: typing abc gives ABC") << "CodFisc" << "" << "abc 1-è" << "ABC1";
    QTest::newRow("Serial: upper case, minus kept") << "Serial" << "" << "ab-1/x" << "AB-1X";
    QTest::newRow("UCase: letters only") << "UCase" << "" << "ab1è" << "AB";
    QTest::newRow("LCase: lower case, accents kept") << "LCase" << "" << "AbÈ1" << "abè";
    QTest::newRow("Time: colon becomes point") << "Time" << "" << "12:30h" << "12.30";
    QTest::newRow("Phone") << "Phone" << "" << "+39 02-123" << "+39 02123";
    // Lower-case letters are swallowed here, not upper-cased as they are for CodFisc.
    QTest::newRow("PivaCfisc: lower case swallowed") << "PivaCfisc" << "" << "IT 01-ab" << "IT 01-";
    QTest::newRow("Citta: apostrophe and slash kept") << "Citta" << "" << "Sant'Angelo/Lodi." << "Sant'Angelo/Lodi";
    QTest::newRow("Lavorazioni: quotes and parentheses") << "Lavorazioni" << "" << "\"Vite\" (x2) & 5%!"
                                                         << "\"Vite\" (x2) & 5%";
    QTest::newRow("Azienda: company signs") << "Azienda" << "" << "Rossi & C. s.n.c. <A>+€" << "Rossi & C. s.n.c. <A>+";
    QTest::newRow("Http: no blank") << "Http" << "" << "www.a b.it/~x" << "www.ab.it/x";
    // The final '|' is a typed key, not a cursor marker, and Dir swallows it.
    QTest::newRow("Dir: blank and backslash") << "Dir" << "" << "C:\\Miei dati|" << "C:\\Miei dati";
    QTest::newRow("Standard: punctuation, no tilde or quote") << "Standard" << "" << "Sc.3 (£5) §1 ~\"x\""
                                                          << "Sc.3 (£5) §1 x";
    QTest::newRow("Locked: nothing is typed") << "Locked" << "abc" << "x1" << "abc";
    // An empty kind, a name that is not known, and a known name in a different letter case all let
    // every key through unchanged.
    QTest::newRow("no kind: every key") << "" << "" << "a'~€" << "a'~€";
    QTest::newRow("unknown kind: every key") << "Numero" << "" << "a.b" << "a.b";
    QTest::newRow("kinds compare case included") << "currency" << "" << "a.b" << "a.b";
    // The 9 replaces the selected "23", so "1234" becomes "194".
    QTest::newRow("typing replaces the selection") << "Integer" << "1[23]4" << "9" << "194";
}

void TestKeyFilter::typing()
{
    QFETCH(QString, kind);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    // typeText feeds the typed string one key at a time, starting from the parsed box, and returns
    // the final text.
    QCOMPARE(typeText(kind, parseBox(box), typed), result);
}

// One key, control keys included: the key delivered (0: swallowed) and the text after it.
void TestKeyFilter::singleKey_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("delivered");
    QTest::addColumn<QString>("result");

    // With nothing in the box, a point is refused rather than turned into a comma, and the text
    // stays empty.
    QTest::newRow("Currency: point in an empty box") << "Currency" << "" << int('.') << int(kRefused) << "";
    QTest::newRow("Currency: point becomes comma") << "Currency" << "12" << int('.') << int(',') << "12,";
    QTest::newRow("Currency: second comma") << "Currency" << "1,2" << int(',') << int(kRefused) << "1,2";
    QTest::newRow("Currency: backspace") << "Currency" << "1,2" << int(keycode::Backspace)
                                         << int(keycode::Backspace) << "1,";
    // When there is a selection, backspace removes the whole selection, not one character.
    QTest::newRow("Integer: backspace deletes the selection") << "Integer" << "1[23]4" << int(keycode::Backspace)
                                                              << int(keycode::Backspace) << "14";
    // With the cursor at 0 there is nothing to delete, yet the key is still delivered.
    QTest::newRow("Integer: backspace at the start") << "Integer" << "|12" << int(keycode::Backspace)
                                                     << int(keycode::Backspace) << "12";
    QTest::newRow("Integer: cut") << "Integer" << "1[23]4" << int(keycode::Cut) << int(keycode::Cut) << "14";
    // Copy is delivered but leaves the text as it was.
    QTest::newRow("Integer: copy") << "Integer" << "1[23]4" << int(keycode::Copy) << int(keycode::Copy) << "1234";
    QTest::newRow("Integer: Enter") << "Integer" << "12" << int(keycode::Enter) << int(keycode::Enter) << "12";
    // The raw code 26 is not in keycode and is swallowed like a letter would be for Integer.
    QTest::newRow("Integer: Ctrl+Z is swallowed") << "Integer" << "12" << 26 << int(kRefused) << "12";
    QTest::newRow("Ana: apostrophe becomes degree") << "Ana" << "O" << int('\'') << 0xB0 << "O°";
    QTest::newRow("CodFisc: upper case") << "CodFisc" << "" << int('x') << int('X') << "X";
    // Locked refuses editing keys, Enter, cut and copy alike.
    QTest::newRow("Locked: backspace") << "Locked" << "abc" << int(keycode::Backspace) << int(kRefused) << "abc";
    QTest::newRow("Locked: Enter") << "Locked" << "abc" << int(keycode::Enter) << int(kRefused) << "abc";
    QTest::newRow("Locked: cut") << "Locked" << "[abc]" << int(keycode::Cut) << int(kRefused) << "abc";
    QTest::newRow("Locked: copy") << "Locked" << "[abc]" << int(keycode::Copy) << int(kRefused) << "abc";
    QTest::newRow("no kind: backspace") << "" << "abc" << int(keycode::Backspace) << int(keycode::Backspace) << "ab";
}

void TestKeyFilter::singleKey()
{
    QFETCH(QString, kind);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, delivered);
    QFETCH(QString, result);
    const TextBoxState state = parseBox(box);
    // The key goes in as a char16_t, and the delivered key is compared as an int against the
    // table.
    QCOMPARE(int(fnValKey(kind, state, char16_t(key))), delivered);
    const auto after = applyKey(kind, state, char16_t(key));
    // applyKey gives a new state only for an accepted key. When it gives none, the untouched text
    // of the starting state must match the expected result.
    QCOMPARE(after.has_value(), delivered != 0);
    QCOMPARE(after ? after->text : state.text, result);
}

// A paste: the whole clipboard is checked, never case-changed; refused or inserted.
void TestKeyFilter::paste_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("result");

    // A pasted text is checked as it stands: lower case is not converted, so one unfit character
    // refuses the whole paste.
    QTest::newRow("CodFisc: abc is refused, not upper-cased") << "CodFisc" << "" << "abc" << false << "";
    // The clipboard is inserted at the cursor between X and Y.
    QTest::newRow("CodFisc: ABC is taken") << "CodFisc" << "X|Y" << "ABC" << true << "XABCY";
    QTest::newRow("Currency: a decimal amount") << "Currency" << "" << "12,50" << true << "12,50";
    QTest::newRow("Currency: a point is refused") << "Currency" << "" << "12.50" << false << "";
    // The comma already in the box lies outside any selection, so the pasted comma would be a
    // second one.
    QTest::newRow("Currency: a second comma is refused") << "Currency" << "1,5" << ",2" << false << "1,5";
    // The selection ",5" includes the comma, so after the replacement the pasted comma is the only
    // one, giving "1,25".
    QTest::newRow("Currency: over the selected comma") << "Currency" << "1[,5]" << ",25" << true << "1,25";
    QTest::newRow("Integer: one stray character refuses all") << "Integer" << "" << "123 " << false << "";
    QTest::newRow("Integer: replaces the selection") << "Integer" << "1[0]3" << "22" << true << "1223";
    // The apostrophe conversion still applies to a paste, even though case changes do not.
    QTest::newRow("Ana: apostrophe becomes degree") << "Ana" << "" << "D'Amico" << true << "D°Amico";
    // The colon is kept on a paste, whereas typing it gives a point.
    QTest::newRow("Time: colon kept") << "Time" << "" << "12:30" << true << "12:30";
    QTest::newRow("Locked: refused") << "Locked" << "abc" << "1" << false << "abc";
    QTest::newRow("no kind: anything") << "" << "" << "a'~\t€" << true << "a'~\t€";
    // An empty clipboard counts as accepted and leaves the text unchanged.
    QTest::newRow("empty clipboard") << "Integer" << "12" << "" << true << "12";
}

void TestKeyFilter::paste()
{
    QFETCH(QString, kind);
    QFETCH(QString, box);
    QFETCH(QString, clipboard);
    QFETCH(bool, accepted);
    QFETCH(QString, result);
    const TextBoxState state = parseBox(box);
    // A paste is accepted when fnValKey, given keycode::Paste and the clipboard, returns anything
    // but 0.
    QCOMPARE(fnValKey(kind, state, keycode::Paste, clipboard) != 0, accepted);
    const auto after = applyKey(kind, state, keycode::Paste, clipboard);
    QCOMPARE(after.has_value(), accepted);
    QCOMPARE(after ? after->text : state.text, result);
}

QTEST_GUILESS_MAIN(TestKeyFilter)
#include "test_keyfilter.moc"
