#pragma once
// The fiscal code of a natural person, built position by position: three characters of the
// surname (1-3), three of the first name (4-6), the year (7-8), the month letter (9), the day
// (10-11, plus 40 for women), the town of birth (12-15) and the check character (16).

#include <QChar>
#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace qv::fiscal {

// How many accented letters the text holds (à, È, é, Ü ...): the window warns once for each,
// since the code takes each as its base letter, which may not be what the person's documents say.
int accentedLetterCount(const QString& text);

// Positions 1-3: the consonants of the surname, then its vowels, then "X", cut to three. Only
// letters count: an accented letter as its base letter, blanks, apostrophes, "°", hyphens and
// digits not at all. ROSSI -> RSS, FO -> FOX, "" -> XXX, RIVA-ROSSI -> RVR.
QString surnamePart(const QString& surname);

// Positions 4-6: with four or more consonants the 1st, 3rd and 4th; otherwise as the surname.
// GIANFRANCO -> GFR, MARCO -> MRC, LUCA -> LCU, EVA -> VEA.
QString firstNamePart(const QString& firstName);

// The month letter of 1..12 (A B C D E H L M P R S T); a null character for any other number.
QChar monthLetter(int month);

// Positions 7-11 from the date box's text in the form DD/MM/YY.
struct DatePart {
    QString year;       // characters 7-8 of the text
    QChar month;        // null when characters 4-5 are not a month: position 9 stays as it was
    QString day;        // characters 1-2 as typed, or for a woman the day plus 40
};
// Nothing when the text is not in the form DD/MM/YY.
std::optional<DatePart> datePart(const QString& boxText, bool female);

// The date box: whether its text is a date read day/month/year (a two-digit year falls in
// 1930-2029), and how six typed digits are rewritten (190371 -> 19/03/71).
bool isBoxDate(const QString& text);
std::optional<QDate> boxDate(const QString& text);
QString rewriteBoxDate(const QString& text);

// A town typed as its cadastral code: exactly four characters, the first a letter A-Z and the
// number that characters 2-4 begin with greater than zero (H501 yes, H000 and ROMA no).
bool isTypedTownCode(const QString& upperText);

// Positions 12-15 for the town box's text (blanks around it aside): the text itself when it is a
// code, otherwise the code
// that lookup finds for the upper-cased text, or "XXXX" when it finds none (empty result).
QString townPart(const QString& text, const std::function<QString(const QString&)>& lookup);

// The check character of a 16-character code, computed on its first 15 characters; the
// character with code 0 for a text of any other length.
QChar checkCharacter(const QString& code16);

// The code as the window holds it: always 16 characters, blank where nothing was written yet.
// Every change of positions 1-15 recomputes position 16.
class FiscalCodeDraft {
public:
    FiscalCodeDraft();
    QString text() const { return m_code; }

    // Each returns true when the code changed.
    bool setSurname(const QString& surname);
    bool setFirstName(const QString& firstName);
    // From the date box's text; a text not in the form DD/MM/YY changes nothing.
    bool setDate(const QString& boxText, bool female);
    bool setTownCode(const QString& code);

private:
    bool write(int position, const QString& part);
    QString m_code;
};

// The whole code of a person; townCode is the cadastral code (or "XXXX").
QString fiscalCode(const QString& surname, const QString& firstName, const QDate& birth, bool female,
                   const QString& townCode);

} // namespace qv::fiscal
