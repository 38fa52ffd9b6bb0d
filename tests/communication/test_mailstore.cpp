// What the e-mail window reads and writes: the pick lists (short addresses left out, long ones
// never cut), the quote message (trimmed name with an apostrophe, the stored total), an order
// found by its record when codes repeat, the mail settings and the sent log.

#include "communication/mailstore.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;
using namespace qv::test;

// Each slot builds its own Fixture database, fills the tables it needs through Database::exec with
// positional ? bindings, and then reads them back through a MailStore made over that database, so
// no state passes between slots. The pick lists are checked by their display line and by the
// fields the window sends from (address, name, key, rowid), which need not match the line. Quote
// and order lookups, the SERVER settings row, the port parser and the sent log are checked the
// same way, with each write followed by a read.
class TestMailStore : public QObject {
    Q_OBJECT
private slots:
    void pickLists();
    void quoteMessage();
    void orderByRecord();
    void settingsAndLog();
};

void TestMailStore::pickLists()
{
    Fixture f;
    Database& db = f.db();
    const QString longAddress = QStringLiteral("amministrazione.officina@esempio-posta.it");   // 40 characters
    // Five customers cover every case: C1's padded address is trimmed, C2's is too short, C3's is
    // longer than the line shows, C4 has only a company name and C5 has NULL, so three rows are
    // expected.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, NOME, COGNOME, RAG_SOC, EMAIL) VALUES "
                                   "('C1', 'Mario', 'Rossi', '', ' mario@example.it '),"
                                   "('C2', 'Anna', 'Neri', '', 'a@b.i'),"          // 5 characters: not offered
                                   "('C3', 'Massimiliano', 'D°Angelo', '', ?),"
                                   "('C4', '', '', 'Bar Sport snc', 'bar@sport.it'),"
                                   "('C5', 'Luca', 'Verdi', '', NULL)"),
                    {longAddress}));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO FORNITORI (CODICE, RAG_SOC, EMAIL) VALUES "
                                   "('F1', 'Ricambi Nord srl', 'ordini@ricambinord.it'), ('F2', 'Senza', '')")));

    MailStore store(db);
    const MailPicks customers = store.customers();
    QVERIFY(customers.ok);
    QCOMPARE(customers.rows.size(), size_t(3));
    // The line pads the address to 20 columns and the first name to 10, each followed by one
    // space: "Mario" plus five pad spaces plus the separator gives six spaces before "Rossi".
    QCOMPARE(customers.rows[0].line, QStringLiteral("mario@example.it     Mario      Rossi"));
    QCOMPARE(customers.rows[0].address, QStringLiteral("mario@example.it"));
    QCOMPARE(customers.rows[0].name, QStringLiteral("Mario Rossi"));
    // the list shows 20 characters of the address; the recipient is the whole of it
    QCOMPARE(customers.rows[1].line, QStringLiteral("amministrazione.offi Massimilia D°Angelo"));
    QCOMPARE(customers.rows[1].address, longAddress);
    // With NOME and COGNOME empty, the company name in RAG_SOC becomes the recipient's name.
    QCOMPARE(customers.rows[2].name, QStringLiteral("Bar Sport snc"));

    const MailPicks suppliers = store.suppliers();
    // F2's empty EMAIL keeps it out of the list.
    QCOMPARE(suppliers.rows.size(), size_t(1));
    QCOMPARE(suppliers.rows[0].line, QStringLiteral("ordini@ricambinord.i Ricambi Nord srl"));
    QCOMPARE(suppliers.rows[0].address, QStringLiteral("ordini@ricambinord.it"));

    // The order with an empty code and the one with a NULL date are not offered, which leaves A-1
    // and A-3.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ORDINI (CODICE, DATA_ORDINE, ORDINE) VALUES "
                                   "('A-1', '2026-03-05', 'x'), ('', '2026-03-05', 'senza codice'),"
                                   "('A-2', NULL, 'senza data'), ('A-3', '2026-11-30', 'y')")));
    const MailPicks orders = store.orders();
    QCOMPARE(orders.rows.size(), size_t(2));
    // The code is padded to 20 columns plus a space, and the ISO date is shown as day/month/year.
    QCOMPARE(orders.rows[0].line, QStringLiteral("A-1                  05/03/2026"));
    QCOMPARE(orders.rows[1].line, QStringLiteral("A-3                  30/11/2026"));
}

// The quote is found by its trimmed name (stored padded, with an apostrophe), its rows keep
// their order, and the total is the one the quote stores.
void TestMailStore::quoteMessage()
{
    Fixture f;
    Database& db = f.db();
    // The key is stored padded to 20 characters, so lookups must trim it.
    const QString stored = QStringLiteral("Caldaia D'Angelo").leftJustified(20);
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ID_PREV (ID, data_prev, TOTALE_LIRE, TOTALE_EURO) VALUES (?, ?, ?, ?)"),
                    {stored, QStringLiteral("2026-12-01"), QStringLiteral("1.281,00"), QStringLiteral("9,99")}));
    // A second quote whose name is a prefix of the first: its row and its total must not leak into
    // the first quote's message.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ID_PREV (ID, TOTALE_LIRE) VALUES ('Caldaia D', '5,00')")));
    // RIGA is inserted as 2 then 1; the message lists rows by RIGA, not by insertion.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO PREVENTIVI (ID, qt, articolo, TOTALE, RIGA) VALUES "
                                   "(?, '1', 'Scambiatore primario per caldaia', '1.220,00', 2),"
                                   "(?, '1234567', 'Manodopera', '61,00', 1),"
                                   "('Caldaia D', '1', 'Altro preventivo', '5,00', 1)"),
                    {stored, stored}));
    MailStore store(db);
    const MailPicks quotes = store.quotes();
    QCOMPARE(quotes.rows.size(), size_t(2));
    QCOMPARE(quotes.rows[0].line, QStringLiteral("Caldaia D'Angelo     01/12/2026"));
    QCOMPARE(quotes.rows[0].key, QStringLiteral("Caldaia D'Angelo"));

    // Lower case with a trailing space still finds the quote, so the lookup ignores case and
    // surrounding spaces.
    const auto lines = store.quoteMessage(QStringLiteral("caldaia d'angelo "));
    QVERIFY(lines);
    const QString rule(45, QLatin1Char('_'));
    // The quantity 1234567 is cut to 6 characters in an 8-column field, the article is cut to 20,
    // and costs are right-aligned; the total comes from TOTALE_LIRE, not from TOTALE_EURO's 9,99.
    QCOMPARE(*lines, (QStringList{"Preventivo di spesa", " ", "Qt      Articolo                    Costo", rule,
                                  "123456  Manodopera                   61,00",
                                  "1       Scambiatore primario      1.220,00", rule, "TOTALE Euro     1.281,00"}));
    // An unknown quote gives an empty optional.
    QVERIFY(!store.quoteMessage(QStringLiteral("Nessuno")));
}

// Two orders may carry the same code: the one picked is the one sent.
void TestMailStore::orderByRecord()
{
    Fixture f;
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO ORDINI (CODICE, DATA_ORDINE, ORDINE) VALUES "
                                       "('A-1', '2026-03-05', 'primo\r\nriga 2'), ('A-1', '2026-03-06', 'secondo')")));
    MailStore store(f.db());
    const MailPicks orders = store.orders();
    QCOMPARE(orders.rows.size(), size_t(2));
    // Both orders have code A-1, so only the rowid tells them apart; the text comes back with its
    // CR LF unchanged.
    QCOMPARE(store.orderText(orders.rows[1].rowid), QStringLiteral("secondo"));
    QCOMPARE(store.orderText(orders.rows[0].rowid), QStringLiteral("primo\r\nriga 2"));
}

void TestMailStore::settingsAndLog()
{
    Fixture f;
    MailStore store(f.db());
    // With no SERVER row, settings() gives default-constructed values.
    QCOMPARE(store.settings(), MailSettings{});
    MailSettings s{QStringLiteral("officina.it"), QStringLiteral("smtp.example.it"), QStringLiteral("192.0.2.7"),
                   QStringLiteral("587"), QStringLiteral("officina@example.it"), QStringLiteral("officina"), true};
    QVERIFY(store.saveSettings(s));
    s.port = QStringLiteral("25");
    // Saving twice updates the single SERVER row instead of adding one.
    QVERIFY(store.saveSettings(s));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM SERVER")).toInt(), 1);
    QCOMPARE(store.settings(), s);
    // An empty port means the default; spaces are trimmed, while 70000 is out of range and "25a"
    // has a trailing letter, so both give nullopt.
    QCOMPARE(smtpPort(QString()), std::optional<int>(kDefaultSmtpPort));
    QCOMPARE(smtpPort(QStringLiteral(" 587 ")), std::optional<int>(587));
    QCOMPARE(smtpPort(QStringLiteral("70000")), std::nullopt);
    QCOMPARE(smtpPort(QStringLiteral("25a")), std::nullopt);

    QVERIFY(store.logIsEmpty());
    const QDateTime when(QDate(2026, 12, 13), QTime(9, 30, 0));
    QVERIFY(store.logSending({QStringLiteral("a@example.it"), when, QString::fromUtf8(kEsitoInviata)}));
    // The kEsitoNonInviata text has a %1 that takes the server's reply.
    QVERIFY(store.logSending({QStringLiteral("b@example.it"), when.addSecs(1),
                              QString::fromUtf8(kEsitoNonInviata).arg(QStringLiteral("SMTP 550: 5.1.1 Mailbox unavailable"))}));
    const std::vector<SentMail> log = store.log();
    QCOMPARE(log.size(), size_t(2));
    QCOMPARE(log[1].recipient, QStringLiteral("b@example.it"));
    QCOMPARE(log[1].when, when.addSecs(1));
    QCOMPARE(log[1].outcome, QStringLiteral("Non inviata: SMTP 550: 5.1.1 Mailbox unavailable"));
    // log(1) returns b, the later of the two entries, so a limited log keeps the newest rows.
    QCOMPARE(store.log(1).front().recipient, QStringLiteral("b@example.it"));
    QVERIFY(store.clearLog());
    QVERIFY(store.logIsEmpty());
}

QTEST_MAIN(TestMailStore)
#include "test_mailstore.moc"
