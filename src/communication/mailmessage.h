#pragma once
// A mail as it goes on the wire: the headers and the body of one plain-text message, composed
// from values the user typed or the archive holds.
//
// Nothing typed can add a header: addresses are checked as addresses, a carriage return, a line
// feed or any other control character in a header value is refused, and subjects and names that
// are not plain ASCII words are written as RFC 2047 encoded words. The body is UTF-8, its lines
// ended by CR LF, sent as quoted-printable so that no line is too long for any server.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace qv {

// An address as local@domain: ASCII, no blanks, no controls, a dotted domain of letters, digits
// and hyphens, at most 64 characters before the "@" and 254 in all.
bool isMailAddress(const QString& address);

// Someone a mail goes from or to: an optional name and an address.
struct MailParty {
    QString name;
    QString address;
};

// Reads what the user typed as a party: "mario@example.it" or "Mario Rossi <mario@example.it>"
// (blanks around are dropped; the name may be in double quotes). nullopt when the text is not
// of either shape or its address is not an address.
std::optional<MailParty> parseMailParty(const QString& text);

struct OutgoingMail {
    MailParty from;
    MailParty to;
    QString subject;
    QString body;          // any line ends; sent with CR LF
    QDateTime date;        // the Date header; the current time when not valid
    QString messageId;     // the part before the "@" of Message-ID; random when empty
};

struct ComposedMail {
    QByteArray bytes;      // the whole message: headers, blank line, body; CR LF throughout
    QString error;         // Italian, empty when composed
    bool ok() const { return error.isEmpty(); }
};

// The message, or the reason it cannot be composed (an address that is not an address, a
// subject or a name with a line break or another control character). Nothing is trimmed or cut.
ComposedMail composeMail(const OutgoingMail& mail);

// The pieces, for whoever needs them alone.
// A header value: as it is when it is short printable ASCII, else RFC 2047 "B" encoded words of
// at most 75 characters, folded with CR LF and a blank; a UTF-8 sequence is never split.
// `used` is how many characters the header's name already takes on the first line.
QByteArray encodeHeaderText(const QString& text, int used);
// A display name: an atom phrase as it is, a quoted string when it holds specials, encoded
// words when it is not ASCII.
QByteArray encodeDisplayName(const QString& name, int used);
// The body as quoted-printable UTF-8 with CR LF line ends and lines of at most 76 characters.
QByteArray quotedPrintable(const QString& body);
// "\r\n", "\r" and "\n" all become "\r\n".
QString withCrLf(const QString& text);
// The RFC 5322 date: "Sun, 13 Dec 2026 09:12:06 +0100".
QByteArray mailDate(const QDateTime& when);

inline constexpr const char* kMsgMittenteNonValido = "L'indirizzo del mittente non è valido: %1";
inline constexpr const char* kMsgDestinatarioNonValido = "L'indirizzo del destinatario non è valido: %1";
inline constexpr const char* kMsgOggettoNonValido =
    "L'oggetto non può contenere ritorni a capo o caratteri di controllo.";
inline constexpr const char* kMsgNomeNonValido =
    "Il nome di \"%1\" non può contenere ritorni a capo o caratteri di controllo.";

} // namespace qv
