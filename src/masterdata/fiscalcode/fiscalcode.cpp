#include "masterdata/fiscalcode/fiscalcode.h"

#include <QRegularExpression>

namespace qv::fiscal {

namespace {

bool isVowel(QChar c)
{
    return c == u'A' || c == u'E' || c == u'I' || c == u'O' || c == u'U';
}

// The capital A-Z a letter stands for: itself upper-cased, an accented letter its base letter
// ("è", "È" and "é" E, "Ü" U); a null character for anything else (blanks, apostrophes and the
// "°" that stands for one, hyphens, digits, letters without a base letter such as "ß").
QChar baseLetter(QChar c)
{
    c = c.toUpper();
    if (c >= u'A' && c <= u'Z')
        return c;
    if (c.decompositionTag() != QChar::Canonical)
        return QChar();
    const QChar base = c.decomposition().at(0);
    return base >= u'A' && base <= u'Z' ? base : QChar();
}

struct Letters {
    QString consonants;
    QString vowels;
};

// Only letters take part in the code: accented ones as their base letter, every other sign
// skipped, so that a code never holds a character outside A-Z.
Letters split(const QString& text)
{
    Letters l;
    for (QChar c : text) {
        c = baseLetter(c);
        if (c.isNull())
            continue;
        if (isVowel(c))
            l.vowels += c;
        else
            l.consonants += c;
    }
    return l;
}

QString fillToThree(QString part, const QString& vowels)
{
    if (part.size() < 3)
        part += vowels;
    while (part.size() < 3)
        part += u'X';
    return part.left(3);
}

// The number a text begins with, blanks skipped (0 when it begins with something else).
int leadingNumber(const QString& text)
{
    int n = 0;
    for (QChar c : text) {
        if (c == u' ')
            continue;
        if (!c.isDigit() || c.unicode() > 0x7F)
            break;
        n = n * 10 + c.digitValue();
    }
    return n;
}

int oddValue(QChar c)
{
    // A/0 B/1 C/2 ... J/9, then K to Z.
    static const int kLetters[26] = {1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18,
                                     20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    if (c >= u'A' && c <= u'Z')
        return kLetters[c.unicode() - u'A'];
    if (c >= u'0' && c <= u'9')
        return kLetters[c.unicode() - u'0'];
    return 0;
}

int evenValue(QChar c)
{
    if (c >= u'A' && c <= u'Z')
        return c.unicode() - u'A';
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    return 0;
}

} // namespace

int accentedLetterCount(const QString& text)
{
    int n = 0;
    for (QChar c : text)
        if (c.unicode() > 0x7F && !baseLetter(c).isNull())
            ++n;
    return n;
}

QString surnamePart(const QString& surname)
{
    const Letters l = split(surname);
    return fillToThree(l.consonants, l.vowels);
}

QString firstNamePart(const QString& firstName)
{
    const Letters l = split(firstName);
    if (l.consonants.size() >= 4)
        return QString(l.consonants.at(0)) + l.consonants.at(2) + l.consonants.at(3);
    return fillToThree(l.consonants, l.vowels);
}

QChar monthLetter(int month)
{
    static const char kLetters[] = "ABCDEHLMPRST";
    return month >= 1 && month <= 12 ? QChar(QLatin1Char(kLetters[month - 1])) : QChar();
}

std::optional<DatePart> datePart(const QString& boxText, bool female)
{
    static const QRegularExpression kForm(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d$"));
    if (!kForm.match(boxText).hasMatch())
        return std::nullopt;
    DatePart p;
    p.year = boxText.mid(6, 2);
    p.month = monthLetter(boxText.mid(3, 2).toInt());
    p.day = female ? QString::number(boxText.left(2).toInt() + 40) : boxText.left(2);
    return p;
}

bool isBoxDate(const QString& text)
{
    return boxDate(text).has_value();
}

std::optional<QDate> boxDate(const QString& text)
{
    static const QRegularExpression kDate(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2}|\\d{4})$"));
    const QRegularExpressionMatch m = kDate.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    const QDate d(year, m.captured(2).toInt(), m.captured(1).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

QString rewriteBoxDate(const QString& text)
{
    return text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.right(2);
}

bool isTypedTownCode(const QString& upperText)
{
    return upperText.size() == 4 && upperText.at(0) >= u'A' && upperText.at(0) <= u'Z'
           && leadingNumber(upperText.mid(1)) > 0;
}

QString townPart(const QString& text, const std::function<QString(const QString&)>& lookup)
{
    const QString t = text.trimmed().toUpper();
    if (isTypedTownCode(t))
        return t;
    const QString code = lookup ? lookup(t) : QString();
    return code.isEmpty() ? QStringLiteral("XXXX") : code.toUpper().leftJustified(4, u' ', true);
}

QChar checkCharacter(const QString& code16)
{
    if (code16.size() != 16)
        return QChar(0);
    int sum = 0;
    for (int i = 0; i < 15; ++i)
        sum += (i % 2 == 0) ? oddValue(code16.at(i)) : evenValue(code16.at(i));
    return QChar(u'A' + sum % 26);
}

FiscalCodeDraft::FiscalCodeDraft()
    : m_code(16, u' ')
{
}

bool FiscalCodeDraft::write(int position, const QString& part)
{
    QString code = m_code;
    code.replace(position - 1, part.size(), part);
    if (code == m_code)
        return false;
    code[15] = checkCharacter(code);
    m_code = code;
    return true;
}

bool FiscalCodeDraft::setSurname(const QString& surname)
{
    return write(1, surnamePart(surname));
}

bool FiscalCodeDraft::setFirstName(const QString& firstName)
{
    return write(4, firstNamePart(firstName));
}

bool FiscalCodeDraft::setDate(const QString& boxText, bool female)
{
    const std::optional<DatePart> p = datePart(boxText, female);
    if (!p)
        return false;
    bool changed = write(7, p->year);
    if (!p->month.isNull())
        changed = write(9, QString(p->month)) || changed;
    // A woman's day of 1-9 is written "41".."49"; a man's as typed: always two characters.
    return write(10, p->day.left(2)) || changed;
}

bool FiscalCodeDraft::setTownCode(const QString& code)
{
    return write(12, code.left(4).leftJustified(4, u' '));
}

QString fiscalCode(const QString& surname, const QString& firstName, const QDate& birth, bool female,
                   const QString& townCode)
{
    FiscalCodeDraft d;
    d.setSurname(surname);
    d.setFirstName(firstName);
    d.setDate(birth.toString(QStringLiteral("dd/MM/yy")), female);
    d.setTownCode(townCode);
    return d.text();
}

} // namespace qv::fiscal
