// The e-mail window driven as a user does, sending to a local SMTP server (aiosmtpd on
// 127.0.0.1, started and stopped by each test): the pick lists and the recipients, the quote
// and order messages, the settings stored as soon as they change, a batch with a refused
// recipient logged with its error, "Ferma" and closing while a batch runs, and the password
// asked at sending. The test machine has no keyring (no secret service on a session bus), so
// the password is asked at each sending: that path is the one tested here.

#include "communication/mailmessage.h"
#include "communication/mailpassword.h"
#include "communication/smtpserver.h"
#include "communication/ui/emailing.h"
#include "frame/ui/workwindow.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

namespace qv {
void registerMailWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

const QString kLong = QStringLiteral("amministrazione.officina@esempio-posta.it");   // 40 characters

void seed(Database& db)
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, NOME, COGNOME, EMAIL) VALUES "
                                   "('C1', 'Mario', 'Rossi', 'mario@example.it'), ('C2', 'Anna', 'Neri', 'a@b.i'),"
                                   "('C3', 'Massimiliano', 'D°Angelo', ?)"),
                    {kLong}));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO FORNITORI (CODICE, RAG_SOC, EMAIL) VALUES "
                                   "('F1', 'Ricambi Nord srl', 'ordini@ricambinord.it')")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ORDINI (CODICE, DATA_ORDINE, ORDINE) VALUES "
                                   "('A-1', '2026-03-05', 'N.ro  8 Cod.-FILTRO01   Filtro\r\nConsegna urgente')")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ID_PREV (ID, data_prev, TOTALE_LIRE) VALUES "
                                   "('Caldaia D''Angelo', '2026-12-01', '61,00')")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO PREVENTIVI (ID, qt, articolo, TOTALE, RIGA) VALUES "
                                   "('Caldaia D''Angelo', '1', 'Manodopera', '61,00', 1)")));
}

QListWidget* list(QWidget* w, const char* name)
{
    return child<QListWidget>(w, QString::fromLatin1(name));
}

QStringList lines(QListWidget* l)
{
    QStringList out;
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

void clickRow(QListWidget* l, int row)
{
    l->setCurrentRow(row);
    emit l->itemClicked(l->item(row));
    settle();
}

void setServer(QWidget* w, const LocalSmtpServer& server)
{
    type(w, "txtSMTPMailServerName", QString());
    leave(w, "txtSMTPMailServerName");
    type(w, "txtSMTPMailServerAddress", QStringLiteral("127.0.0.1"));
    leave(w, "txtSMTPMailServerAddress");
    type(w, "txtSMTPMailServerPort", QString::number(server.port()));
    leave(w, "txtSMTPMailServerPort");
    type(w, "txtFrom", QStringLiteral("Officina Rossi <officina@example.it>"));
    leave(w, "txtFrom");
}

void addTyped(QWidget* w, const QString& address)
{
    type(w, "txtTo", address);
    leave(w, "txtTo");
}

Emailing* window(QPointer<WorkWindow> w)
{
    return qobject_cast<Emailing*>(w.data());
}

QStringList sentLog(Fixture& f)
{
    QStringList out;
    for (const QVariantList& r :
         f.db().query(QStringLiteral("SELECT DESTINATARIO, ESITO FROM EMAIL_INVIATE ORDER BY rowid")).rows)
        out << r.at(0).toString() + QStringLiteral(" | ") + r.at(1).toString();
    return out;
}

} // namespace

class TestEmailing : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerMailWindows();
        MailPasswordVault::setService(QStringLiteral("Quarvello-test-%1").arg(QCoreApplication::applicationPid()));
    }
    void cleanup() { Emailing::setPasswordPrompt({}); }
    void listsRecipientsAndMessages();
    void settingsStoredWhenChanged();
    void batchWithRefusedRecipient();
    void closeAndStopWhileSending();
    void passwordAskedAtSending();
};

void TestEmailing::listsRecipientsAndMessages()
{
    Fixture f;
    seed(f.db());
    QPointer<WorkWindow> w = open(QStringLiteral("Emailing"));
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("E-Mailing"));
    QCOMPARE(tabOrderProblem(w, child(w, "txtTo")), QString());
    // a customer whose address has 5 characters or fewer is not offered
    QCOMPARE(lines(list(w, "ListACLI")), (QStringList{"mario@example.it     Mario      Rossi",
                                                       "amministrazione.offi Massimilia D°Angelo"}));
    QCOMPARE(lines(list(w, "ListPREV")), QStringList{"Caldaia D'Angelo     01/12/2026"});
    QCOMPARE(lines(list(w, "ListORDINI")), QStringList{"A-1                  05/03/2026"});
    QCOMPARE(child<QWidget>(w, "DESTINATARI")->toolTip(), QStringLiteral("Doppio Click per cancellare"));
    QVERIFY(!enabled(w, "CMDSEND"));
    QVERIFY(!enabled(w, "cancello"));

    // the recipient is the record's whole address, not the 20 characters of the list
    clickRow(list(w, "ListACLI"), 1);
    clickRow(list(w, "ListACLI"), 1);   // once only
    QCOMPARE(lines(list(w, "DESTINATARI")), QStringList{kLong});
    QVERIFY(enabled(w, "CMDSEND"));
    clickRow(list(w, "ListAFORNITORI"), 0);
    addTyped(w, QStringLiteral("luisa@example"));
    QCOMPARE(f.messages().lastText(), QStringLiteral("L'indirizzo del destinatario non è valido: luisa@example"));
    QCOMPARE(text(w, "txtTo"), QStringLiteral("luisa@example"));
    addTyped(w, QStringLiteral("Luisa Bianchi <luisa@example.it>"));
    QCOMPARE(text(w, "txtTo"), QString());
    QCOMPARE(lines(list(w, "DESTINATARI")), (QStringList{kLong, "ordini@ricambinord.it", "luisa@example.it"}));
    QListWidget* dest = list(w, "DESTINATARI");
    emit dest->itemDoubleClicked(dest->item(1));
    settle();
    QCOMPARE(lines(dest), (QStringList{kLong, "luisa@example.it"}));

    auto* stack = child<QStackedWidget>(w, "pagineMessaggio");
    clickRow(list(w, "ListPREV"), 0);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("TXTMESSAGE"));
    QCOMPARE(lines(list(w, "TXTMESSAGE")).last(), QStringLiteral("TOTALE Euro        61,00"));
    QCOMPARE(text(w, "txtSubject"), QStringLiteral("Preventivo Caldaia D'Angelo"));
    clickRow(list(w, "ListORDINI"), 0);
    QCOMPARE(lines(list(w, "TXTMESSAGE")), (QStringList{"N.ro  8 Cod.-FILTRO01   Filtro", "Consegna urgente"}));
    QCOMPARE(window(w)->messageText(), QStringLiteral("N.ro  8 Cod.-FILTRO01   Filtro\nConsegna urgente"));

    QVERIFY(click(w, "componi"));
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("TESTO_MAIL"));
    child<QPlainTextEdit>(w, "TESTO_MAIL")->setPlainText(QStringLiteral("Gentile cliente"));
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "del_mess"));
    QCOMPARE(f.messages().lastText(), QStringLiteral("Confermi la cancellazione del messaggio?"));
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(window(w)->messageText(), QStringLiteral("Gentile cliente"));
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "del_mess"));
    QCOMPARE(window(w)->messageText(), QString());
    QVERIFY(w->closeWindow());
}

// Each setting is in the archive as soon as its box is left, not only when the window closes.
void TestEmailing::settingsStoredWhenChanged()
{
    Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("Emailing"));
    QCOMPARE(text(w, "txtSMTPMailServerPort"), QStringLiteral("25"));
    type(w, "txtSMTPMailServerName", QStringLiteral("smtp.example.it"));
    leave(w, "txtSMTPMailServerName");
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT SMTP_NOME FROM SERVER")).toString(), QStringLiteral("smtp.example.it"));
    child<QCheckBox>(w, "chkTLS")->setChecked(true);
    type(w, "txtSMTPUser", QStringLiteral("officina"));
    leave(w, "txtSMTPUser");
    const SqlRows r = f.db().query(QStringLiteral("SELECT SMTP_PORTA, SMTP_UTENTE, TLS_OBBLIGATORIO FROM SERVER"));
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows[0], (QVariantList{"25", "officina", 1}));
    QVERIFY(w->closeWindow());

    QPointer<WorkWindow> again = open(QStringLiteral("Emailing"));
    QCOMPARE(text(again, "txtSMTPMailServerName"), QStringLiteral("smtp.example.it"));
    QVERIFY(child<QCheckBox>(again, "chkTLS")->isChecked());
    QVERIFY(again->closeWindow());
}

// A quote mailed to three recipients, one refused by the server: two arrive with the quote's
// lines as their body, and each of the three has its row in the sent log, the refused one with
// its address and the server's reply.
void TestEmailing::batchWithRefusedRecipient()
{
    Fixture f;
    seed(f.db());
    SmtpServerOptions o;
    o.refuse = QStringLiteral("nessuno@example.it");
    LocalSmtpServer server(o);
    QVERIFY2(server.start(), qPrintable(server.error()));
    QPointer<WorkWindow> w = open(QStringLiteral("Emailing"));
    setServer(w, server);
    clickRow(list(w, "ListACLI"), 0);
    addTyped(w, QStringLiteral("nessuno@example.it"));
    addTyped(w, QStringLiteral("luisa@example.it"));
    clickRow(list(w, "ListPREV"), 0);
    QVERIFY(click(w, "CMDSEND"));
    QVERIFY(!enabled(w, "CMDSEND"));
    QTRY_VERIFY_WITH_TIMEOUT(!window(w)->sending(), 60000);

    const std::vector<ReceivedMail> got = server.received();
    QCOMPARE(got.size(), size_t(2));
    QCOMPARE(got[0].to, QStringLiteral("Mario Rossi <mario@example.it>"));
    QCOMPARE(got[0].from, QStringLiteral("Officina Rossi <officina@example.it>"));
    QCOMPARE(got[0].subject, QStringLiteral("Preventivo Caldaia D'Angelo"));
    QCOMPARE(got[0].body, withCrLf(window(w)->messageText()) + QStringLiteral("\r\n"));
    QVERIFY(got[0].body.startsWith(QStringLiteral("Preventivo di spesa\r\n")));
    QCOMPARE(got[1].envelopeTo, QStringList{QStringLiteral("luisa@example.it")});

    QCOMPARE(sentLog(f), (QStringList{"mario@example.it | Inviata",
                                      "nessuno@example.it | Non inviata: SMTP 550: 5.1.1 Mailbox unavailable",
                                      "luisa@example.it | Inviata"}));
    QCOMPARE(child<QTableWidget>(w, "INVIATO")->rowCount(), 3);
    const QString output = child<QPlainTextEdit>(w, "txtOutput")->toPlainText();
    QVERIFY(output.contains(QStringLiteral("\nSMTP 550: 5.1.1 Mailbox unavailable")));
    QVERIFY(output.contains(QStringLiteral("Invio terminato: 2 messaggi inviati su 3.")));
    QVERIFY(enabled(w, "CMDSEND"));
    QVERIFY(enabled(w, "cancello"));

    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "cancello"));
    QCOMPARE(f.messages().lastText(), QStringLiteral("Confermi cancellazione E-mail inviate?"));
    QCOMPARE(sentLog(f), QStringList());
    QCOMPARE(child<QTableWidget>(w, "INVIATO")->rowCount(), 0);
    QVERIFY(!enabled(w, "cancello"));
    QVERIFY(w->closeWindow());
}

// While a batch runs: no second batch, the window does not close; asked to close, it stops
// after the message in flight and closes then.
void TestEmailing::closeAndStopWhileSending()
{
    Fixture f;
    LocalSmtpServer server;
    QVERIFY2(server.start(), qPrintable(server.error()));
    server.hold();
    QPointer<WorkWindow> w = open(QStringLiteral("Emailing"));
    setServer(w, server);
    for (const char* a : {"a@example.it", "b@example.it", "c@example.it"})
        addTyped(w, QString::fromLatin1(a));
    child<QPlainTextEdit>(w, "TESTO_MAIL")->setPlainText(QStringLiteral("Avviso"));
    type(w, "txtSubject", QStringLiteral("Avviso"));
    QVERIFY(click(w, "CMDSEND"));
    QVERIFY(window(w)->sending());
    QVERIFY(!enabled(w, "CMDSEND"));
    QVERIFY(enabled(w, "CMDQUIT"));
    QListWidget* dest = list(w, "DESTINATARI");
    emit dest->itemDoubleClicked(dest->item(0));
    QCOMPARE(dest->count(), 3);   // the list the batch started with stays as it is

    // The first message must be in flight (held by the server) before the close is asked, or a
    // slow start would let the stop come before any message.
    QTRY_VERIFY_WITH_TIMEOUT(server.holding(), 60000);
    f.messages().answer(MsgAnswer::No);
    QVERIFY(!w->closeWindow());
    QCOMPARE(f.messages().lastText(), QString::fromUtf8(kMsgInvioInCorso));
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    QVERIFY(window(w)->sending());

    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(!w->closeWindow());   // not yet: the message in flight goes first
    QVERIFY(w);
    server.release();
    QTRY_VERIFY_WITH_TIMEOUT(w.isNull() || !w->isVisible(), 60000);
    QCOMPARE(server.received().size(), size_t(1));
    QCOMPARE(sentLog(f), QStringList{"a@example.it | Inviata"});
}

void TestEmailing::passwordAskedAtSending()
{
    Fixture f;
    SmtpServerOptions o;
    o.user = QStringLiteral("officina");
    o.password = QStringLiteral("giusta è");
    LocalSmtpServer server(o);
    QVERIFY2(server.start(), qPrintable(server.error()));
    QStringList prompts;
    std::optional<QString> answer;
    Emailing::setPasswordPrompt([&](const QString& prompt) {
        prompts << prompt;
        return answer;
    });
    QPointer<WorkWindow> w = open(QStringLiteral("Emailing"));
    setServer(w, server);
    type(w, "txtSMTPUser", QStringLiteral("officina"));
    leave(w, "txtSMTPUser");
    addTyped(w, QStringLiteral("a@example.it"));
    child<QPlainTextEdit>(w, "TESTO_MAIL")->setPlainText(QStringLiteral("Con accesso"));

    // cancelled: nothing is sent, the window is ready again
    QVERIFY(click(w, "CMDSEND"));
    QTRY_COMPARE_WITH_TIMEOUT(prompts.size(), 1, 30000);
    QTRY_VERIFY(!window(w)->sending());
    QCOMPARE(prompts.first(), QStringLiteral("Password del server di posta per l'utente officina:"));
    QCOMPARE(server.count(), 0);
    QVERIFY(enabled(w, "CMDSEND"));

    answer = QStringLiteral("giusta è");
    QVERIFY(click(w, "CMDSEND"));
    QTRY_VERIFY_WITH_TIMEOUT(server.count() == 1 && !window(w)->sending(), 60000);
    QCOMPARE(server.received().front().user, QStringLiteral("officina"));
    QCOMPARE(prompts.size(), 2);
    // the password is nowhere in the archive
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM SERVER WHERE MITTENTE LIKE '%giusta%' OR "
                                          "SMTP_UTENTE LIKE '%giusta%'")).toInt(), 0);
    QVERIFY(!child<QPlainTextEdit>(w, "txtOutput")->toPlainText().contains(QStringLiteral("giusta")));
    QVERIFY(w->closeWindow());
}

QTEST_MAIN(TestEmailing)
#include "test_emailing.moc"
