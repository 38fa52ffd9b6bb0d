// The composed message: nothing typed can add a header, the headers and body keep the wire's
// rules (CR LF only, short lines, encoded words), and the error lines of a failed sending keep
// their format. Whether a mail reader reads the message back whole is checked against a real
// parser in test_mailsmtp.

#include "communication/mailmessage.h"
#include "communication/smtpfailure.h"
#include "communication/smtpsender.h"

#include <QTimeZone>
#include <QtTest>

#include <cerrno>
#include <curl/curl.h>

using namespace qv;

namespace {

// The fixed date with a +01:00 offset and the fixed message ID make the composed bytes the same on
// every run, which plainMessage compares byte for byte.
OutgoingMail sample()
{
    OutgoingMail m;
    m.from = {QStringLiteral("Officina Rossi"), QStringLiteral("officina@example.it")};
    m.to = {QStringLiteral("Mario Bianchi"), QStringLiteral("mario.bianchi@example.it")};
    m.subject = QStringLiteral("Preventivo");
    m.body = QStringLiteral("Buongiorno,\nin allegato il preventivo.\n");
    m.date = QDateTime(QDate(2026, 12, 13), QTime(9, 5, 7), QTimeZone(3600));
    m.messageId = QStringLiteral("abc123");
    return m;
}

// Takes the head before the first empty line and finds the line starting with "name: ". It joins
// the following folded lines (starting with a blank or tab) with CR LF, so the folds stay visible.
// A later header of the same name replaces an earlier one, and the result is empty when the header
// is absent.
QByteArray header(const QByteArray& message, const QByteArray& name)
{
    const QByteArray head = message.left(message.indexOf("\r\n\r\n"));
    QByteArray out;
    bool in = false;
    for (const QByteArray& line : head.split('\n')) {
        const QByteArray l = line.endsWith('\r') ? line.chopped(1) : line;
        if (l.startsWith(name + ": ")) {
            in = true;
            out = l.mid(name.size() + 2);
        } else if (in && (l.startsWith(' ') || l.startsWith('\t'))) {
            out += "\r\n" + l;
        } else {
            in = false;
        }
    }
    return out;
}

// Counts head lines that do not start with a blank or tab. Continuation lines are not counted, so
// each header counts once however it is folded.
int headerCount(const QByteArray& message)
{
    int n = 0;
    for (const QByteArray& line : message.left(message.indexOf("\r\n\r\n")).split('\n'))
        if (!line.startsWith(' ') && !line.startsWith('\t'))
            ++n;
    return n;
}

// Every line ends with CR LF and no CR or LF stands alone.
bool onlyCrLf(const QByteArray& m)
{
    // A line feed at index 0, or a carriage return as the last byte, also counts as standing
    // alone.
    for (int i = 0; i < m.size(); ++i) {
        if (m.at(i) == '\n' && (i == 0 || m.at(i - 1) != '\r'))
            return false;
        if (m.at(i) == '\r' && (i + 1 >= m.size() || m.at(i + 1) != '\n'))
            return false;
    }
    return true;
}

} // namespace

class TestMailMessage : public QObject {
    Q_OBJECT
private slots:
    void addresses_data();
    void addresses();
    void parties_data();
    void parties();
    void injectionRefused_data();
    void injectionRefused();
    void plainMessage();
    void encodedHeaders();
    void bodyOnTheWire();
    void failureLines_data();
    void failureLines();
    void credentialsNeverShown();
};

void TestMailMessage::addresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "mario@example.it" << true;
    QTest::newRow("apostrophe and plus") << "d'angelo+officina@posta.example.it" << true;
    QTest::newRow("40 characters") << "amministrazione.officina@esempio-posta.it" << true;
    QTest::newRow("no at") << "mario.example.it" << false;
    QTest::newRow("no dot in domain") << "mario@localhost" << false;
    QTest::newRow("blank") << "mario rossi@example.it" << false;
    QTest::newRow("two ats") << "a@b@example.it" << false;
    QTest::newRow("angle bracket") << "mario@example.it>" << false;
    QTest::newRow("comma list") << "a@example.it,b@example.it" << false;
    // An address carrying a line break, which could start a second header, is refused outright
    // rather than cleaned.
    QTest::newRow("CR LF and a header") << "a@example.it\r\nBcc: x@example.it" << false;
    QTest::newRow("LF") << "a@example.it\n" << false;
    QTest::newRow("leading dot") << ".mario@example.it" << false;
    QTest::newRow("double dot") << "mario..rossi@example.it" << false;
    QTest::newRow("hyphen ends label") << "mario@example-.it" << false;
    QTest::newRow("accented") << "niccolò@example.it" << false;
    QTest::newRow("local part of 65") << QString(65, QLatin1Char('a')) + "@example.it" << false;
}

void TestMailMessage::addresses()
{
    QFETCH(QString, address);
    QFETCH(bool, valid);
    QCOMPARE(isMailAddress(address), valid);
}

void TestMailMessage::parties_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::newRow("bare") << "  mario@example.it " << true << "" << "mario@example.it";
    QTest::newRow("named") << "Mario Rossi <mario@example.it>" << true << "Mario Rossi" << "mario@example.it";
    QTest::newRow("quoted name") << "\"Rossi, Mario\" <mario@example.it>" << true << "Rossi, Mario" << "mario@example.it";
    QTest::newRow("unclosed") << "Mario <mario@example.it" << false << "" << "";
    QTest::newRow("bad address") << "Mario <mario>" << false << "" << "";
    QTest::newRow("line feed in name") << "Mario\nBcc: x@example.it <mario@example.it>" << false << "" << "";
}

void TestMailMessage::parties()
{
    QFETCH(QString, typed);
    QFETCH(bool, ok);
    // The result holds a value only when the typed text parses.
    const auto p = parseMailParty(typed);
    QCOMPARE(p.has_value(), ok);
    if (ok) {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QCOMPARE(p->name, name);
        QCOMPARE(p->address, address);
    }
}

void TestMailMessage::injectionRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString bcc = QStringLiteral("\r\nBcc: tutti@example.it");
    QTest::newRow("CR LF in subject") << "subject" << "Offerta" + bcc << QString::fromUtf8(kMsgOggettoNonValido);
    QTest::newRow("LF alone in subject") << "subject" << "Offerta\nBcc: x@example.it" << QString::fromUtf8(kMsgOggettoNonValido);
    QTest::newRow("NUL in subject") << "subject" << QStringLiteral("Offerta") + QChar(0) << QString::fromUtf8(kMsgOggettoNonValido);
    QTest::newRow("CR LF in recipient name") << "toName" << "Mario" + bcc
                                             << QString::fromUtf8(kMsgNomeNonValido).arg("mario.bianchi@example.it");
    QTest::newRow("CR LF in sender name") << "fromName" << "Officina" + bcc
                                          << QString::fromUtf8(kMsgNomeNonValido).arg("officina@example.it");
    QTest::newRow("CR LF in recipient address") << "to" << "mario@example.it" + bcc
                                                << QString::fromUtf8(kMsgDestinatarioNonValido).arg("mario@example.it" + bcc);
    QTest::newRow("CR LF in sender address") << "from" << "officina@example.it" + bcc
                                             << QString::fromUtf8(kMsgMittenteNonValido).arg("officina@example.it" + bcc);
}

void TestMailMessage::injectionRefused()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    OutgoingMail m = sample();
    if (field == "subject")
        m.subject = value;
    else if (field == "toName")
        m.to.name = value;
    else if (field == "fromName")
        m.from.name = value;
    else if (field == "to")
        m.to.address = value;
    else
        m.from.address = value;
    // A refused mail must also leave bytes empty, so no partial message can be handed on.
    const ComposedMail c = composeMail(m);
    QVERIFY(!c.ok());
    QCOMPARE(c.error, message);
    QVERIFY(c.bytes.isEmpty());
}

void TestMailMessage::plainMessage()
{
    const ComposedMail c = composeMail(sample());
    QVERIFY2(c.ok(), qPrintable(c.error));
    // The headers come in a fixed order, with the date in the wire's day-name form and the +0100
    // offset. The message ID gains angle brackets and an @-domain. The body's line feeds become CR
    // LF, followed by one more CR LF.
    const QByteArray expected = "Date: Sun, 13 Dec 2026 09:05:07 +0100\r\n"
                                "From: Officina Rossi <officina@example.it>\r\n"
                                "To: Mario Bianchi <mario.bianchi@example.it>\r\n"
                                "Subject: Preventivo\r\n"
                                "Message-ID: <abc123@example.it>\r\n"
                                "MIME-Version: 1.0\r\n"
                                "Content-Type: text/plain; charset=UTF-8\r\n"
                                "Content-Transfer-Encoding: quoted-printable\r\n"
                                "\r\n"
                                "Buongiorno,\r\n"
                                "in allegato il preventivo.\r\n"
                                "\r\n";
    QCOMPARE(c.bytes, expected);
}

// Names and subjects that are not plain words become encoded words: nothing of them is read as
// header syntax, a long one is folded into words of at most 75 characters, and a character is
// never split between two words.
void TestMailMessage::encodedHeaders()
{
    OutgoingMail m = sample();
    // The accented name becomes one B-encoded UTF-8 word. The sender name is plain ASCII holding a
    // comma, quotes and brackets, so it becomes a quoted string with its inner quotes escaped. The
    // 40 two-byte characters make the subject span several words.
    m.to.name = QStringLiteral("Niccolò D°Angelo");
    m.from.name = QStringLiteral("Rossi, \"Officina\" <srl>");
    m.subject = QStringLiteral("Preventivo n° 12 per la caldaia: è pronto, più ricambi € ") + QString(40, QChar(0x00e8));
    const ComposedMail c = composeMail(m);
    QVERIFY2(c.ok(), qPrintable(c.error));
    // The eight headers are Date, From, To, Subject, Message-ID, MIME-Version, Content-Type and
    // Content-Transfer-Encoding. No typed text has added another.
    QCOMPARE(headerCount(c.bytes), 8);
    QVERIFY(onlyCrLf(c.bytes));

    QCOMPARE(header(c.bytes, "To"), QByteArray("=?UTF-8?B?") + QStringLiteral("Niccolò D°Angelo").toUtf8().toBase64()
                                        + "?= <mario.bianchi@example.it>");
    QCOMPARE(header(c.bytes, "From"), QByteArray("\"Rossi, \\\"Officina\\\" <srl>\" <officina@example.it>"));

    const QByteArray subject = header(c.bytes, "Subject");
    QByteArray decoded;
    const QList<QByteArray> words = subject.split('\n');
    QVERIFY(words.size() > 1);
    for (QByteArray w : words) {
        w = w.trimmed();
        QVERIFY2(w.size() <= 75, w.constData());
        QVERIFY(w.startsWith("=?UTF-8?B?") && w.endsWith("?="));
        // The offsets 10 and 12 strip "=?UTF-8?B?" (10 bytes) and "?=" (2). The round trip through
        // QString gives back the same bytes only when the part is whole UTF-8.
        const QByteArray part = QByteArray::fromBase64(w.mid(10, w.size() - 12));
        QVERIFY2(QString::fromUtf8(part).toUtf8() == part, "a character split between two words");
        decoded += part;
    }
    QCOMPARE(QString::fromUtf8(decoded), m.subject);
}

// The body leaves as quoted-printable UTF-8: CR LF line ends whatever the text had, lines of at
// most 76 characters, a blank at a line's end and a dot at its start kept safe.
void TestMailMessage::bodyOnTheWire()
{
    // The body mixes CR LF, a lone CR and a lone LF, and includes a line that is just a dot, a
    // line starting with a dot, a trailing blank, 200 x's, non-ASCII letters and an equals sign.
    const QString body = QStringLiteral("Riga uno\r\nRiga due\rRiga tre\n.\n.punto iniziale\nspazio finale \n")
        + QString(200, QLatin1Char('x')) + QStringLiteral("\nàèìòù = €");
    const QByteArray qp = quotedPrintable(body);
    QVERIFY(onlyCrLf(qp));
    for (const QByteArray& line : qp.split('\n'))
        QVERIFY2(line.size() <= 77, line.constData()); // 76 and the CR
    const QList<QByteArray> lines = qp.split('\n');
    QCOMPARE(lines.at(0), QByteArray("Riga uno\r"));
    QCOMPARE(lines.at(1), QByteArray("Riga due\r"));
    QCOMPARE(lines.at(2), QByteArray("Riga tre\r"));
    // A dot at a line's start is written as =2E, so it cannot be read as the end of the SMTP data.
    // A trailing blank becomes =20.
    QCOMPARE(lines.at(3), QByteArray("=2E\r"));
    QCOMPARE(lines.at(4), QByteArray("=2Epunto iniziale\r"));
    QCOMPARE(lines.at(5), QByteArray("spazio finale=20\r"));
    QVERIFY(lines.at(6).endsWith("=\r"));   // the long line goes on after a soft break
    QCOMPARE(lines.last(), QByteArray("=C3=A0=C3=A8=C3=AC=C3=B2=C3=B9 =3D =E2=82=AC"));
    // Every kind of line end becomes CR LF, including a lone CR at the very end: "a\r\n\nb\r"
    // gives "a\r\n\r\nb\r\n".
    QCOMPARE(withCrLf(QStringLiteral("a\r\n\nb\r")), QStringLiteral("a\r\n\r\nb\r\n"));
}

void TestMailMessage::failureLines_data()
{
    QTest::addColumn<int>("curlCode");
    QTest::addColumn<int>("osErrno");
    QTest::addColumn<int>("reply");
    QTest::addColumn<QString>("replyText");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("stopsBatch");
    QTest::newRow("refused connection") << int(CURLE_COULDNT_CONNECT) << ECONNREFUSED << 0 << ""
                                        << "\nWSAECONNREFUSED: Connection refused, WinSock error 10061" << true;
    QTest::newRow("unreachable network") << int(CURLE_COULDNT_CONNECT) << ENETUNREACH << 0 << ""
                                         << "\nWSAENETUNREACH: Network is unreachable, WinSock error 10051" << true;
    QTest::newRow("unknown host") << int(CURLE_COULDNT_RESOLVE_HOST) << 0 << 0 << ""
                                  << "\nWSAHOST_NOT_FOUND: Host not found, WinSock error 11001" << true;
    // The 250 reply given with the time-out does not show in the line; the time-out alone decides
    // it.
    QTest::newRow("time out") << int(CURLE_OPERATION_TIMEDOUT) << 0 << 250 << ""
                              << "\nWSAETIMEDOUT: Connection timed out, WinSock error 10060" << true;
    QTest::newRow("reset while receiving") << int(CURLE_RECV_ERROR) << ECONNRESET << 0 << ""
                                           << "\nWSAECONNRESET: Connection reset by peer, WinSock error 10054" << true;
    QTest::newRow("refused recipient") << int(CURLE_SEND_ERROR) << 0 << 550 << "5.1.1 Mailbox unavailable"
                                       << "\nSMTP 550: 5.1.1 Mailbox unavailable" << false;
    QTest::newRow("refused data") << int(CURLE_WEIRD_SERVER_REPLY) << 0 << 554 << "5.6.0 Message rejected"
                                  << "\nSMTP 554: 5.6.0 Message rejected" << false;
    QTest::newRow("password refused")
        << int(CURLE_LOGIN_DENIED) << 0 << 535 << "5.7.8 Authentication credentials invalid"
        << "\nAUTH: il server ha rifiutato il nome utente o la password (5.7.8 Authentication credentials invalid)"
        << true;
    QTest::newRow("no STARTTLS while required")
        << int(CURLE_USE_SSL_FAILED) << 0 << 250 << ""
        << "\nTLS: il server non offre una connessione protetta (STARTTLS) e la connessione protetta è obbligatoria"
        << true;
}

void TestMailMessage::failureLines()
{
    QFETCH(int, curlCode);
    QFETCH(int, osErrno);
    QFETCH(int, reply);
    QFETCH(QString, replyText);
    QFETCH(QString, line);
    QFETCH(bool, stopsBatch);
    const SmtpFailure f = smtpFailure(curlCode, osErrno, reply, replyText, {});
    QCOMPARE(f.line(), line);
    // text() is the same line without its leading line feed.
    QCOMPARE(f.text(), line.mid(1));
    QCOMPARE(f.stopsBatch(), stopsBatch);
}

// The log box shows the exchange, never what proves the user's identity.
void TestMailMessage::credentialsNeverShown()
{
    // inAuth carries state across calls. "AUTH PLAIN" keeps the command but drops its argument.
    // After "AUTH LOGIN", the client's answers to the server's 334 prompts come back empty. Server
    // lines always show, and after the 235 reply client lines show again.
    bool inAuth = false;
    QCOMPARE(smtpProgressLine(false, "250-AUTH LOGIN PLAIN", &inAuth), QStringLiteral("250-AUTH LOGIN PLAIN"));
    QCOMPARE(smtpProgressLine(true, "AUTH PLAIN AG1hcmlvAHNlZ3JldG8=", &inAuth), QStringLiteral("AUTH PLAIN"));
    QCOMPARE(smtpProgressLine(false, "535 5.7.8 Authentication credentials invalid", &inAuth),
             QStringLiteral("535 5.7.8 Authentication credentials invalid"));
    QCOMPARE(smtpProgressLine(true, "AUTH LOGIN", &inAuth), QStringLiteral("AUTH LOGIN"));
    QCOMPARE(smtpProgressLine(false, "334 VXNlcm5hbWU6", &inAuth), QStringLiteral("334 VXNlcm5hbWU6"));
    QCOMPARE(smtpProgressLine(true, "bWFyaW8=", &inAuth), QString());
    QCOMPARE(smtpProgressLine(false, "334 UGFzc3dvcmQ6", &inAuth), QStringLiteral("334 UGFzc3dvcmQ6"));
    QCOMPARE(smtpProgressLine(true, "c2VncmV0bw==", &inAuth), QString());
    QCOMPARE(smtpProgressLine(false, "235 2.7.0 Authentication successful", &inAuth),
             QStringLiteral("235 2.7.0 Authentication successful"));
    QCOMPARE(smtpProgressLine(true, "MAIL FROM:<officina@example.it>", &inAuth),
             QStringLiteral("MAIL FROM:<officina@example.it>"));
}

// QTEST_GUILESS_MAIN starts the test without a GUI application, since nothing here draws.
QTEST_GUILESS_MAIN(TestMailMessage)
#include "test_mailmessage.moc"
