// Sending to a local SMTP server (aiosmtpd on 127.0.0.1, started and stopped here): a batch
// with a refused recipient, the whole message read back by a standard mail parser, "stop" after
// the message in flight, STARTTLS offered and used, sign-in only over TLS, and the failures
// that end a batch (no server, a refused password, TLS required but not offered, a certificate
// that is not trusted).

#include "communication/mailmessage.h"
#include "communication/smtpsender.h"
#include "communication/smtpserver.h"

#include <QSignalSpy>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

const QString kFrom = QStringLiteral("officina@example.it");

SmtpJob job(const QString& to, const QString& subject, const QString& body, const QString& toName = {})
{
    OutgoingMail m;
    m.from = {QStringLiteral("Officina Rossi"), kFrom};
    m.to = {toName, to};
    m.subject = subject;
    m.body = body;
    const ComposedMail c = composeMail(m);
    if (!c.ok())
        qFatal("compose: %s", qPrintable(c.error));
    return {kFrom, to, c.bytes};
}

SmtpSettings settingsFor(const LocalSmtpServer& server)
{
    SmtpSettings s;
    s.host = QStringLiteral("localhost");
    s.connectTo = QStringLiteral("127.0.0.1");
    s.port = server.port();
    s.domain = QStringLiteral("officina.example.it");
    s.connectTimeoutSeconds = 20;
    s.idleTimeoutSeconds = 30;
    return s;
}

// What the sender reported, in order.
struct Run {
    QStringList events;          // "started 0", "sent 0", "failed 1"
    std::vector<SmtpFailure> failures;
    QStringList progress;
    bool stopped = false;
    int sent = -1;
};

Run send(SmtpSender& sender, const SmtpSettings& s, std::vector<SmtpJob> jobs,
         const std::function<void(int)>& onStarted = {})
{
    Run run;
    QObject ctx;
    QObject::connect(&sender, &SmtpSender::messageStarted, &ctx, [&](int i) {
        run.events << QStringLiteral("started %1").arg(i);
        if (onStarted)
            onStarted(i);
    });
    QObject::connect(&sender, &SmtpSender::messageSent, &ctx, [&](int i) { run.events << QStringLiteral("sent %1").arg(i); });
    QObject::connect(&sender, &SmtpSender::messageFailed, &ctx, [&](int i, const SmtpFailure& f) {
        run.events << QStringLiteral("failed %1").arg(i);
        run.failures.push_back(f);
    });
    QObject::connect(&sender, &SmtpSender::progress, &ctx, [&](const QString& l) { run.progress << l; });
    QSignalSpy done(&sender, &SmtpSender::finished);
    if (!sender.start(s, std::move(jobs)))
        qFatal("a batch was already running");
    if (!done.wait(120000))
        qFatal("the batch did not finish");
    run.stopped = done.at(0).at(0).toBool();
    run.sent = done.at(0).at(1).toInt();
    return run;
}

} // namespace

class TestMailSmtp : public QObject {
    Q_OBJECT
private slots:
    void batchWithRefusedRecipient();
    void stopAfterMessageInFlight();
    void startTlsAndSignIn();
    void failuresThatEndTheBatch();
};

// Three mails, the second recipient refused: two arrive whole, the refused one is reported with
// the server's reply, and the batch goes on after it.
void TestMailSmtp::batchWithRefusedRecipient()
{
    SmtpServerOptions o;
    o.refuse = QStringLiteral("nessuno@example.it");
    LocalSmtpServer server(o);
    QVERIFY2(server.start(), qPrintable(server.error()));
    const QString body = QStringLiteral("Preventivo di spesa\n \nQt      Articolo                    Costo\n")
        + QString(45, QLatin1Char('_')) + QStringLiteral("\n.riga che inizia col punto\nspazio finale   \n")
        + QString(300, QLatin1Char('y')) + QStringLiteral("\nTOTALE Euro     1.234,50 €");
    const QString subject = QStringLiteral("Preventivo caldaia D'Angelo: più economico, è già pronto");
    SmtpSender sender;
    const Run run = send(sender, settingsFor(server),
                         {job(QStringLiteral("mario@example.it"), subject, body, QStringLiteral("Mario D°Angelo")),
                          job(QStringLiteral("nessuno@example.it"), subject, body),
                          job(QStringLiteral("luisa@example.it"), subject, QStringLiteral("Seconda"))});
    QCOMPARE(run.events, (QStringList{"started 0", "sent 0", "started 1", "failed 1", "started 2", "sent 2"}));
    QVERIFY(!run.stopped);
    QCOMPARE(run.sent, 2);
    QCOMPARE(run.failures.size(), size_t(1));
    QCOMPARE(run.failures.front().line(), QStringLiteral("\nSMTP 550: 5.1.1 Mailbox unavailable"));
    QVERIFY(run.progress.contains(QStringLiteral("RCPT TO:<nessuno@example.it>")));

    const std::vector<ReceivedMail> got = server.received();
    QCOMPARE(got.size(), size_t(2));
    const ReceivedMail& first = got.front();
    QCOMPARE(first.envelopeFrom, kFrom);
    QCOMPARE(first.envelopeTo, QStringList{QStringLiteral("mario@example.it")});
    QCOMPARE(first.ehlo, QStringLiteral("officina.example.it"));
    QCOMPARE(first.subject, subject);
    QCOMPARE(first.from, QStringLiteral("Officina Rossi <officina@example.it>"));
    QCOMPARE(first.to, QStringLiteral("Mario D°Angelo <mario@example.it>"));
    // the whole body, every line of it, with CR LF on the wire
    QCOMPARE(first.body, withCrLf(body) + QStringLiteral("\r\n"));
    QVERIFY(!first.raw.contains("\n\n") && !first.raw.contains("\r\r"));
    QCOMPARE(got.at(1).envelopeTo, QStringList{QStringLiteral("luisa@example.it")});
    QCOMPARE(got.at(1).body, QStringLiteral("Seconda\r\n"));
}

// "Stop" pressed while the first message is in flight: that message is finished, no other starts.
void TestMailSmtp::stopAfterMessageInFlight()
{
    LocalSmtpServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    server.hold();
    SmtpSender sender;
    const Run run = send(sender, settingsFor(server),
                         {job(QStringLiteral("a@example.it"), QStringLiteral("x"), QStringLiteral("uno")),
                          job(QStringLiteral("b@example.it"), QStringLiteral("x"), QStringLiteral("due")),
                          job(QStringLiteral("c@example.it"), QStringLiteral("x"), QStringLiteral("tre"))},
                         [&](int i) {
                             if (i == 0) {
                                 QVERIFY(!sender.start(settingsFor(server), {}));  // no second batch
                                 sender.stop();
                                 server.release();
                             }
                         });
    QCOMPARE(run.events, (QStringList{"started 0", "sent 0"}));
    QVERIFY(run.stopped);
    QCOMPARE(run.sent, 1);
    QCOMPARE(server.received().size(), size_t(1));
    QVERIFY(!sender.isRunning());
}

// A server that offers STARTTLS gets it, the certificate checked against the one trusted;
// the user signs in only once the connection is protected.
void TestMailSmtp::startTlsAndSignIn()
{
    SmtpServerOptions o;
    o.tls = true;
    o.user = QStringLiteral("officina");
    o.password = QStringLiteral("s3gr3to è");
    LocalSmtpServer server(o);
    QVERIFY2(server.start(), qPrintable(server.error()));
    SmtpSettings s = settingsFor(server);
    s.caFile = server.certificate();
    s.user = o.user;
    s.password = o.password;
    SmtpSender sender;
    const Run run = send(sender, s, {job(QStringLiteral("a@example.it"), QStringLiteral("Protetta"), QStringLiteral("ciao"))});
    QCOMPARE(run.events, (QStringList{"started 0", "sent 0"}));
    QVERIFY(run.progress.contains(QStringLiteral("STARTTLS")));
    QVERIFY2(!run.progress.join(QLatin1Char('\n')).contains(QStringLiteral("czNncjN0byDDqA")), "the password was shown");
    const std::vector<ReceivedMail> got = server.received();
    QCOMPARE(got.size(), size_t(1));
    QVERIFY(got.front().tls);
    QCOMPARE(got.front().user, QStringLiteral("officina"));
}

void TestMailSmtp::failuresThatEndTheBatch()
{
    const auto three = [] {
        return std::vector<SmtpJob>{job(QStringLiteral("a@example.it"), QStringLiteral("x"), QStringLiteral("1")),
                                    job(QStringLiteral("b@example.it"), QStringLiteral("x"), QStringLiteral("2")),
                                    job(QStringLiteral("c@example.it"), QStringLiteral("x"), QStringLiteral("3"))};
    };
    SmtpSender sender;

    // TLS required by the user, not offered by the server: nothing is sent in the clear
    LocalSmtpServer plain;
    QVERIFY2(plain.start(), qPrintable(plain.error()));
    SmtpSettings s = settingsFor(plain);
    s.tlsRequired = true;
    Run run = send(sender, s, three());
    QCOMPARE(run.events, (QStringList{"started 0", "failed 0"}));
    QVERIFY(run.stopped);
    QCOMPARE(run.failures.front().kind, SmtpFailure::Kind::Tls);
    QCOMPARE(plain.received().size(), size_t(0));

    // no server listening any more on that port
    const SmtpSettings gone = settingsFor(plain);
    plain.stop();
    run = send(sender, gone, three());
    QCOMPARE(run.events, (QStringList{"started 0", "failed 0"}));
    QCOMPARE(run.failures.front().line(), QStringLiteral("\nWSAECONNREFUSED: Connection refused, WinSock error 10061"));

    SmtpServerOptions o;
    o.tls = true;
    o.user = QStringLiteral("officina");
    o.password = QStringLiteral("giusta");
    LocalSmtpServer secure(o);
    QVERIFY2(secure.start(), qPrintable(secure.error()));

    // a certificate nobody vouches for is not accepted
    s = settingsFor(secure);
    run = send(sender, s, three());
    QCOMPARE(run.events, (QStringList{"started 0", "failed 0"}));
    QCOMPARE(run.failures.front().kind, SmtpFailure::Kind::Tls);

    // a refused password ends the batch at the first message
    s.caFile = secure.certificate();
    s.user = QStringLiteral("officina");
    s.password = QStringLiteral("sbagliata");
    run = send(sender, s, three());
    QCOMPARE(run.events, (QStringList{"started 0", "failed 0"}));
    QCOMPARE(run.failures.front().kind, SmtpFailure::Kind::Login);
    QVERIFY(run.failures.front().line().startsWith(QStringLiteral("\nAUTH: il server ha rifiutato")));
    QCOMPARE(secure.received().size(), size_t(0));
}

QTEST_GUILESS_MAIN(TestMailSmtp)
#include "test_mailsmtp.moc"
