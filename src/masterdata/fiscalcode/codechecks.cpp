#include "masterdata/fiscalcode/codechecks.h"

#include "masterdata/fiscalcode/fiscalcode.h"

namespace qv::fiscal {

namespace {

bool isLetter(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// When two people would get the same code, the office replaces digits from the right with the
// letters L M N P Q R S T U V, which stand for 0 to 9.
const QString kSubstitutes = QStringLiteral("LMNPQRSTUV");

// The digit a position of the date or place stands for, or -1 when it is neither a digit nor
// a substitute letter.
int digitValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    const qsizetype i = kSubstitutes.indexOf(c);
    return i < 0 ? -1 : int(i);
}

// The last day of a month; February has 29 days in a year divisible by four, since of the
// year only its last two digits are written (2000 was a leap year, 1900 was not).
int lastDay(int month, int twoDigitYear)
{
    if (month == 2)
        return twoDigitYear % 4 == 0 ? 29 : 28;
    return (month == 4 || month == 6 || month == 9 || month == 11) ? 30 : 31;
}

bool digitsAt(const QString& code, int from, int count)
{
    for (int i = from; i < from + count; ++i)
        if (digitValue(code.at(i)) < 0)
            return false;
    return true;
}

// The check digit of the first ten digits of an 11-digit number (VAT number, or the fiscal code
// of a company): digits in odd places as they are, digits in even places doubled, less 9 when
// the double exceeds 9; the check digit brings the sum to a multiple of ten.
int checkDigit(const QString& digits)
{
    int sum = 0;
    for (int i = 0; i < 10; ++i) {
        int d = digits.at(i).unicode() - u'0';
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return (10 - sum % 10) % 10;
}

bool elevenDigits(const QString& text)
{
    if (text.size() != 11)
        return false;
    for (QChar c : text)
        if (!isDigit(c))
            return false;
    return true;
}

} // namespace

QString fiscalCodeFault(const QString& code, const PlaceKnown& placeKnown)
{
    const QString c = code.trimmed().toUpper();
    if (c.isEmpty())
        return {};
    if (elevenDigits(c)) {
        if (checkDigit(c) != c.at(10).unicode() - u'0')
            return QStringLiteral("La cifra di controllo del codice fiscale numerico non è corretta");
        return {};
    }
    if (c.size() != 16)
        return QStringLiteral("Il codice fiscale deve avere 16 caratteri (11 cifre per le società): ne ha %1")
            .arg(c.size());
    for (QChar ch : c)
        if (!isLetter(ch) && !isDigit(ch))
            return QStringLiteral("Il codice fiscale contiene un carattere non ammesso (\"%1\"): sono ammesse "
                                  "solo lettere e cifre")
                .arg(ch);
    for (int i = 0; i < 6; ++i)
        if (!isLetter(c.at(i)))
            return QStringLiteral("I primi sei caratteri del codice fiscale (cognome e nome) devono essere lettere");
    if (!digitsAt(c, 6, 2))
        return QStringLiteral("L'anno di nascita nel codice fiscale (caratteri 7 e 8) non è corretto");
    if (!QStringLiteral("ABCDEHLMPRST").contains(c.at(8)))
        return QStringLiteral("La lettera del mese nel codice fiscale (carattere 9) non è corretta");
    const int day = digitsAt(c, 9, 2) ? digitValue(c.at(9)) * 10 + digitValue(c.at(10)) : -1;
    const int month = int(QStringLiteral("ABCDEHLMPRST").indexOf(c.at(8))) + 1;
    const int year = digitValue(c.at(6)) * 10 + digitValue(c.at(7));
    const int dayOfMonth = day > 40 ? day - 40 : day;
    if (day < 1 || (day > 31 && day < 41) || dayOfMonth > lastDay(month, year))
        return QStringLiteral("Il giorno di nascita nel codice fiscale (caratteri 10 e 11) non è corretto");
    if (!isLetter(c.at(11)) || !digitsAt(c, 12, 3))
        return QStringLiteral("Il codice del luogo di nascita nel codice fiscale (caratteri 12-15) non è corretto");
    QString place = c.mid(11, 4);
    for (int i = 1; i < 4; ++i)
        place[i] = QChar(u'0' + digitValue(place.at(i)));
    if (placeKnown && !placeKnown(place))
        return QStringLiteral("Il codice del luogo di nascita nel codice fiscale (%1) non corrisponde a nessun comune "
                              "o stato estero conosciuto")
            .arg(place);
    if (checkCharacter(c) != c.at(15))
        return QStringLiteral("Il carattere di controllo del codice fiscale non è corretto");
    return {};
}

QString vatNumberFault(const QString& vatNumber)
{
    const QString v = vatNumber.trimmed();
    if (v.isEmpty())
        return {};
    if (!elevenDigits(v))
        return QStringLiteral("La partita IVA deve avere 11 cifre");
    if (v == QString(11, u'0'))
        return QStringLiteral("La partita IVA non può essere composta di soli zeri");
    if (checkDigit(v) != v.at(10).unicode() - u'0')
        return QStringLiteral("La cifra di controllo della partita IVA non è corretta");
    return {};
}

} // namespace qv::fiscal
