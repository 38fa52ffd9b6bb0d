/*
 * Builds a plain-text UTF-8 mail message with MIME headers. composeMail validates the sender, the
 * recipient and the subject before anything else. It then writes the Date, From, To, Subject and
 * Message-ID headers and the MIME headers, followed by a blank line and the body in
 * quoted-printable. Header text goes out as ASCII when it fits within 78 columns. Otherwise it
 * becomes base64 encoded words, one to a line. Body lines keep their hard CRLF breaks, and soft
 * breaks hold each encoded line to 76 characters. isMailAddress and parseMailParty also check the
 * settings in planMailBatch.
 */
#include "communication/mailmessage.h"

#include <QRegularExpression>
#include <QUuid>

namespace qv {

namespace {

constexpr int kMaxEncodedWord = 75;   // RFC 2047
constexpr int kMaxQpLine = 76;        // RFC 2045, the soft break's "=" included
constexpr int kFoldAt = 78;           // the recommended length of a header line

bool hasControl(const QString& text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Covers C0 controls (tab, CR and LF among them), DEL, C1 controls and the Unicode line
        // and paragraph separators. Any of these in a name or subject could break a header line.
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || u == 0x2028 || u == 0x2029)
            return true;
    }
    return false;
}

bool isPrintableAscii(const QString& text)
{
    // A tab counts as non-printable here, so text holding one is always sent as encoded words.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

// RFC 5322 atext: what a word of a phrase or of a dot-atom may hold without quotes.
bool isAtext(QChar c)
{
    const ushort u = c.unicode();
    if (u > 0x7e || u <= 0x20)
        return false;
    return !QStringLiteral("()<>[]:;@\\,.\"").contains(c);
}

// Encoded words of UTF-8 in base64, each at most 75 characters, never splitting a character,
// one to a line: a line holds at most the header's name and one word.
QByteArray encodedWords(const QString& text)
{
    static const QByteArray open = "=?UTF-8?B?";
    static const QByteArray close = "?=";
    // 4 base64 characters carry 3 bytes: what fits in one word beside its frame.
    const int maxBytes = (kMaxEncodedWord - int(open.size() + close.size())) / 4 * 3;
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        const QByteArray word = open + chunk.toBase64() + close;
        // Each word after the first goes on a continuation line. Decoders ignore the whitespace
        // between adjacent encoded words.
        if (!out.isEmpty())
            out += "\r\n ";
        out += word;
        chunk.clear();
    };
    // One character (a surrogate pair stays whole) at a time.
    for (int i = 0; i < text.size(); ++i) {
        int len = 1;
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            len = 2;
        const QByteArray bytes = text.mid(i, len).toUtf8();
        i += len - 1;
        // Flushing before appending keeps a character's UTF-8 bytes in one word. For example, 44
        // bytes followed by the 2 bytes of "è" would make 46 > 45, so a new word starts.
        if (chunk.size() + bytes.size() > maxBytes)
            flush();
        chunk += bytes;
    }
    flush();
    return out;
}

QByteArray hex(uchar b)
{
    // For example, 0xE8 becomes "=E8".
    static const char digits[] = "0123456789ABCDEF";
    QByteArray h("=");
    h += digits[b >> 4];
    h += digits[b & 0xf];
    return h;
}

// One line of the body (no line end in it) as quoted-printable lines joined by soft breaks.
QByteArray qpLine(const QByteArray& line)
{
    QByteArray out;
    int col = 0;
    for (int i = 0; i < line.size(); ++i) {
        const uchar b = uchar(line.at(i));
        const bool last = i == line.size() - 1;
        QByteArray piece;
        // A blank at the end of a line is hex-encoded, because transports may strip trailing
        // whitespace.
        if ((b == ' ' || b == '\t') && !last)
            piece = QByteArray(1, char(b));
        else if (b >= 33 && b <= 126 && b != '=' && !(b == '.' && col == 0))
            piece = QByteArray(1, char(b));
        else
            piece = hex(b);     // also a blank at the end of a line and a dot at the start of one
        // leave room for the soft break "=" unless this is the line's last piece
        const int room = last ? kMaxQpLine : kMaxQpLine - 1;
        // For example, 80 letters give 75 letters, "=\r\n", then 5 letters, since a piece that is
        // not the last may reach only column 75.
        if (col + piece.size() > room) {
            out += "=\r\n";
            col = 0;
            // A dot that the soft break moves to column 0 would open a line, which SMTP's data
            // transfer treats specially, so it becomes "=2E".
            if (piece == ".")
                piece = hex(b);
        }
        out += piece;
        col += int(piece.size());
    }
    return out;
}

QString validateParty(const MailParty& p, const char* badAddress)
{
    // The address is checked first, so a bad address is reported even when the name is also bad.
    if (!isMailAddress(p.address))
        return QString::fromUtf8(badAddress).arg(p.address);
    if (hasControl(p.name))
        return QString::fromUtf8(kMsgNomeNonValido).arg(p.address);
    return {};
}

QByteArray partyHeader(const char* header, const MailParty& p)
{
    QByteArray out(header);
    out += ": ";
    const QByteArray address = p.address.toLatin1();
    if (p.name.trimmed().isEmpty())
        return out + address;
    out += encodeDisplayName(p.name.trimmed(), int(out.size()));
    // lastIndexOf returns -1 when nothing was folded, so this yields the whole length. After a
    // fold, it yields the length of the last continuation line.
    const int lastLine = int(out.size() - out.lastIndexOf('\n') - 1);
    // The 3 counts the blank and the angle brackets. The address moves to its own line when it
    // would pass column 78.
    out += (lastLine + address.size() + 3 > kFoldAt) ? QByteArray("\r\n <") : QByteArray(" <");
    return out + address + '>';
}

} // namespace

bool isMailAddress(const QString& address)
{
    // anchored on the whole text: "$" alone would let a final line feed through
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral(
        "[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@([A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?\\.)+[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?")));
    // The text before the first '@' may hold at most 64 characters. Without an '@', indexOf gives
    // -1 and the pattern rejects the text.
    if (address.size() > 254 || address.indexOf(QLatin1Char('@')) > 64)
        return false;
    return shape.match(address).hasMatch();
}

std::optional<MailParty> parseMailParty(const QString& text)
{
    const QString t = text.trimmed();
    if (hasControl(t))
        return std::nullopt;
    MailParty p;
    // The last '<' is taken, so a name that itself contains '<' still splits correctly when the
    // text ends in '>'.
    const int lt = t.lastIndexOf(QLatin1Char('<'));
    if (lt >= 0) {
        if (!t.endsWith(QLatin1Char('>')))
            return std::nullopt;
        // This takes the characters strictly between that '<' and the final '>'.
        p.address = t.mid(lt + 1, t.size() - lt - 2).trimmed();
        QString name = t.left(lt).trimmed();
        // Only the surrounding quotes are removed; backslash escapes inside them stay as typed.
        if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
            name = name.mid(1, name.size() - 2);
        p.name = name;
    } else {
        p.address = t;
    }
    if (!isMailAddress(p.address))
        return std::nullopt;
    return p;
}

QByteArray encodeHeaderText(const QString& text, int used)
{
    // ASCII containing "=?" is encoded because a reader could decode it as an encoded word. A
    // 70-character ASCII subject after "Subject: " reaches 79 columns and is encoded too.
    if (isPrintableAscii(text) && !text.contains(QStringLiteral("=?")) && used + text.size() <= kFoldAt)
        return text.toLatin1();
    return encodedWords(text);
}

QByteArray encodeDisplayName(const QString& name, int used)
{
    // The 2 leaves room for the quotes that the name might need.
    if (!isPrintableAscii(name) || name.contains(QStringLiteral("=?")) || used + name.size() + 2 > kFoldAt)
        return encodedWords(name);
    bool atoms = true;
    for (const QChar c : name)
        if (!isAtext(c) && c != QLatin1Char(' '))
            atoms = false;
    // For example, "Bar & Co." holds a '.', which is not atext, so it is sent as "\"Bar & Co.\"".
    if (atoms && !name.contains(QStringLiteral("  ")))
        return name.toLatin1();
    QByteArray quoted("\"");
    for (const QChar c : name) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += '\\';
        quoted += char(c.unicode());
    }
    return quoted + '"';
}

// CRLF, a lone CR and a lone LF all become CRLF, so "a\rb\nc\r\nd" turns into "a\r\nb\r\nc\r\nd".
QString withCrLf(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 20);
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            out += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += QStringLiteral("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray quotedPrintable(const QString& body)
{
    // Each line is encoded on its own, so the text's line breaks stay hard breaks and soft breaks
    // fall only inside a line.
    const QStringList lines = withCrLf(body).split(QStringLiteral("\r\n"));
    QByteArray out;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += "\r\n";
        out += qpLine(lines.at(i).toUtf8());
    }
    return out;
}

QByteArray mailDate(const QDateTime& when)
{
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    // The offset is taken from the QDateTime itself, so 7200 seconds ahead of UTC prints as
    // "+0200".
    const int offset = when.offsetFromUtc() / 60;
    const int absOffset = offset < 0 ? -offset : offset;
    // Qt numbers the days of the week from 1 for Monday, hence the index dayOfWeek() - 1. The day
    // of the month is not zero-padded.
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(days[d.dayOfWeek() - 1]))
        .arg(d.day())
        .arg(QLatin1String(months[d.month() - 1]))
        .arg(d.year())
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(absOffset / 60, 2, 10, QLatin1Char('0'))
        .arg(absOffset % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}

ComposedMail composeMail(const OutgoingMail& mail)
{
    ComposedMail out;
    // The first failing check wins. When any check fails, bytes stays empty.
    out.error = validateParty(mail.from, kMsgMittenteNonValido);
    if (out.error.isEmpty())
        out.error = validateParty(mail.to, kMsgDestinatarioNonValido);
    if (out.error.isEmpty() && hasControl(mail.subject))
        out.error = QString::fromUtf8(kMsgOggettoNonValido);
    if (!out.error.isEmpty())
        return out;

    const QDateTime when = mail.date.isValid() ? mail.date : QDateTime::currentDateTime();
    QString id = mail.messageId;
    if (id.isEmpty())
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A validated address holds exactly one '@', so the domain is everything after it.
    const QString domain = mail.from.address.mid(mail.from.address.indexOf(QLatin1Char('@')) + 1);

    QByteArray& m = out.bytes;
    m += "Date: " + mailDate(when) + "\r\n";
    m += partyHeader("From", mail.from) + "\r\n";
    m += partyHeader("To", mail.to) + "\r\n";
    // 9 is the length of "Subject: ".
    m += "Subject: " + encodeHeaderText(mail.subject, 9) + "\r\n";
    m += "Message-ID: <" + id.toLatin1() + '@' + domain.toLatin1() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n";
    m += "\r\n";
    m += quotedPrintable(mail.body);
    m += "\r\n";
    return out;
}

} // namespace qv
