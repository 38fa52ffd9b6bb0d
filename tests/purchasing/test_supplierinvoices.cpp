// Supplier invoices: the outstanding amount, the two rules a save re-checks, the creditor of a
// supplier, and the store keeping dates, long numbers and what was typed.

#include "masterdata/registry/partystore.h"
#include "purchasing/supplierinvoices.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;
using namespace qv::purchasing;

namespace {

// The deposit date and due date both fall after the invoice date. The due amount 249,5 is 250 -
// 0,50. The note contains an apostrophe.
SupplierInvoice sample()
{
    SupplierInvoice inv;
    inv.creditore = QStringLiteral("Rossi Mario");
    inv.numero = 1234;
    inv.importo = Decimal(250);
    inv.dataFattura = QDate(2026, 3, 10);
    inv.acconto = readStoredDecimal(u"0,50");
    inv.dataAcconto = QDate(2026, 3, 12);
    inv.importoScad = readStoredDecimal(u"249,5");
    inv.dataScad = QDate(2026, 4, 30);
    inv.note = QStringLiteral("l'acconto in contanti");
    return inv;
}

// Returns the first ACQUISTI row, or an empty list when the table is empty. Callers read the
// columns by position in this SELECT.
QVariantList storedRow(Database& db)
{
    const SqlRows rows = db.query(QStringLiteral(
        "SELECT CREDITORE, N_FATTURA, IMPORTO, DATA_FATTURA, ACCONTO, DATA_ACCONTO, IMPORTO_SCAD, DATA_SCAD, NOTE "
        "FROM ACQUISTI"));
    return rows.isEmpty() ? QVariantList() : rows.rows.front();
}

} // namespace

class TestSupplierInvoices : public QObject {
    Q_OBJECT
private slots:
    void sospeso_data();
    void sospeso();
    void depositAboveAmount_data();
    void depositAboveAmount();
    void dueDateRule();
    void dueProposal();
    void creditore();
    void invoiceNumber();
    void storeRoundTrip();
    void saveRechecksRulesAndLeavesArchive();
    void failedWriteKeepsTypedValues();
};

// The outstanding amount is the amount minus the deposit, written with a comma and without
// trailing zeros, so 250 - 0,50 gives "249,5". A negative amount counts as 0, so 0 - 5 gives "-5".
// Text that is not wholly a number, such as "12abc", counts as 0. "0,3" - "0,1" gives exactly
// "0,2".
void TestSupplierInvoices::sospeso_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("acconto");
    QTest::addColumn<QString>("expected");
    QTest::newRow("small deposit") << "250" << "0,50" << "249,5";
    QTest::newRow("paid in full") << "100,50" << "100,50" << "0";
    QTest::newRow("no deposit") << "87,50" << "" << "87,5";
    QTest::newRow("no amount yet") << "" << "" << "0";
    QTest::newRow("negative counts as 0") << "-20" << "5" << "-5";
    QTest::newRow("grouped thousands") << "1.234,56" << "34,56" << "1200";
    QTest::newRow("text is 0") << "abc" << "" << "0";
    QTest::newRow("a number with text after it is 0") << "12abc" << "" << "0";
    QTest::newRow("cents exact") << "0,3" << "0,1" << "0,2";
}

void TestSupplierInvoices::sospeso()
{
    QFETCH(QString, importo);
    QFETCH(QString, acconto);
    QFETCH(QString, expected);
    QCOMPARE(purchasing::sospeso(importo, acconto), expected);
}

void TestSupplierInvoices::depositAboveAmount_data()
{
    QTest::addColumn<QString>("importo");
    QTest::addColumn<QString>("acconto");
    QTest::addColumn<bool>("above");
    QTest::newRow("half a euro above") << "100" << "100,50" << true;
    QTest::newRow("equal") << "100,50" << "100,50" << false;
    // 100,51 is above 100,5 by a cent, so the decimals alone decide.
    QTest::newRow("decimals decide") << "100,5" << "100,51" << true;
    // compared as numbers, never as texts ("9" > "10" as text)
    QTest::newRow("numbers not texts") << "10" << "9" << false;
    // An empty amount counts as 0, so any positive deposit is above it. An empty deposit never is.
    QTest::newRow("empty amount, deposit") << "" << "1" << true;
    QTest::newRow("empty deposit") << "100" << "" << false;
}

void TestSupplierInvoices::depositAboveAmount()
{
    QFETCH(QString, importo);
    QFETCH(QString, acconto);
    QFETCH(bool, above);
    QCOMPARE(accontoOltreImporto(importo, acconto), above);
}

void TestSupplierInvoices::dueDateRule()
{
    const QDate invoice(2026, 3, 10);
    QVERIFY(scadenzaPrimaDellaFattura(invoice.addDays(-1), invoice));
    QVERIFY(!scadenzaPrimaDellaFattura(invoice, invoice));
    QVERIFY(!scadenzaPrimaDellaFattura(invoice.addDays(1), invoice));
    // A null due date is never before the invoice. The same day is allowed, and only a strictly
    // earlier date counts.
    QVERIFY(!scadenzaPrimaDellaFattura(QDate(), invoice));
}

void TestSupplierInvoices::dueProposal()
{
    const QDate paid(2026, 3, 12);
    // When something is still owed, the proposal gives that amount and leaves the date unset. When
    // the deposit settles the invoice, it gives no amount and the deposit date as the due date.
    const DueProposal open = proposeDue(QStringLiteral("250"), QStringLiteral("0,50"), paid);
    QCOMPARE(open.importoScad, QStringLiteral("249,5"));
    QVERIFY(!open.dataScad);
    const DueProposal settled = proposeDue(QStringLiteral("100,50"), QStringLiteral("100,50"), paid);
    QVERIFY(settled.importoScad.isEmpty());
    QCOMPARE(settled.dataScad.value_or(QDate()), paid);
}

void TestSupplierInvoices::creditore()
{
    // Surname and first name win over the company name. When both are empty, the trimmed company
    // name is used. A surname of only spaces counts as empty.
    QCOMPARE(creditoreDi(QStringLiteral("Rossi"), QStringLiteral("Mario"), QStringLiteral("Rossi srl")),
             QStringLiteral("Rossi Mario"));
    QCOMPARE(creditoreDi(QString(), QString(), QStringLiteral("Ricambi Dell'Acqua srl")),
             QStringLiteral("Ricambi Dell'Acqua srl"));
    QCOMPARE(creditoreDi(QStringLiteral("  "), QString(), QStringLiteral(" Alfa spa ")), QStringLiteral("Alfa spa"));
    // surname and first name may be 40 characters each: the creditor keeps the first 50
    const QString surname(40, QLatin1Char('S'));
    const QString name(40, QLatin1Char('N'));
    // 40 + 1 + 40 = 81 characters, of which kCreditoreLength keeps 50.
    const QString cut = creditoreDi(surname, name, QString());
    QCOMPARE(cut.size(), kCreditoreLength);
    QCOMPARE(cut, (surname + QLatin1Char(' ') + name).left(50));
    Party p;
    p.ragSoc = QStringLiteral("Beta snc");
    QCOMPARE(creditoreDi(p), QStringLiteral("Beta snc"));
}

void TestSupplierInvoices::invoiceNumber()
{
    bool ok = false;
    // Up to six digits are accepted. An empty text is no number, yet ok stays true. "12a" and
    // seven digits set ok to false.
    QCOMPARE(numeroFattura(QStringLiteral("999999"), &ok).value_or(-1), 999999);
    QVERIFY(ok);
    QVERIFY(!numeroFattura(QStringLiteral(""), &ok));
    QVERIFY(ok);
    QVERIFY(!numeroFattura(QStringLiteral("12a"), &ok));
    QVERIFY(!ok);
    QVERIFY(!numeroFattura(QStringLiteral("1234567"), &ok));
    QVERIFY(!ok);
}

void TestSupplierInvoices::storeRoundTrip()
{
    test::Fixture f;
    QVERIFY(!anyInvoice(f.db()));
    SupplierInvoice inv = sample();
    // 99999 does not fit a 16-bit number. It must be stored and read back whole.
    inv.numero = 99999;      // beyond a 16-bit number: kept whole
    inv.creditore = QString(60, QLatin1Char('C'));
    QString error;
    QVERIFY2(saveInvoice(f.db(), inv, &error), qPrintable(error));
    QVERIFY(inv.rowid > 0);
    // The 60-character creditor is cut to 50 in the saved struct as well as in the table.
    QCOMPARE(inv.creditore.size(), 50);
    QVERIFY(anyInvoice(f.db()));

    const QVariantList row = storedRow(f.db());
    QCOMPARE(row.value(0).toString(), QString(50, QLatin1Char('C')));
    QCOMPARE(row.value(1).toLongLong(), 99999);
    // Dates are stored as ISO text, and amounts with two decimals and a comma, so 250 becomes
    // "250,00".
    QCOMPARE(row.value(3).toString(), QStringLiteral("2026-03-10"));

    const auto back = readInvoice(f.db(), inv.rowid);
    QVERIFY(back);
    QCOMPARE(back->numero.value_or(-1), 99999);
    QCOMPARE(back->dataFattura, QDate(2026, 3, 10));
    QCOMPARE(back->dataAcconto, QDate(2026, 3, 12));
    QCOMPARE(back->dataScad, QDate(2026, 4, 30));
    // The deposit is read back as 0,5, equal to the 0,50 saved.
    QCOMPARE(back->acconto, readStoredDecimal(u"0,5"));
    QCOMPARE(row.value(2).toString(), QStringLiteral("250,00"));   // amounts in format A
    QCOMPARE(back->note, QStringLiteral("l'acconto in contanti"));

    // a modification rewrites that record only, with its own dates
    SupplierInvoice second = sample();
    // The second invoice has no number, which is stored as absent rather than 0.
    second.numero.reset();
    QVERIFY(saveInvoice(f.db(), second));
    SupplierInvoice changed = *back;
    changed.note = QStringLiteral("saldato");
    // changed carries the first record's rowid, so this save updates that record, which keeps its
    // due date, instead of inserting a new one.
    QVERIFY(saveInvoice(f.db(), changed));
    const QList<SupplierInvoice> all = readInvoices(f.db());
    QCOMPARE(all.size(), 2);
    QCOMPARE(all.at(0).note, QStringLiteral("saldato"));
    QCOMPARE(all.at(0).dataScad, QDate(2026, 4, 30));
    QVERIFY(!all.at(1).numero);
    QCOMPARE(all.at(1).note, QStringLiteral("l'acconto in contanti"));

    QVERIFY(deleteInvoice(f.db(), all.at(0).rowid));
    QCOMPARE(readInvoices(f.db()).size(), 1);
}

void TestSupplierInvoices::saveRechecksRulesAndLeavesArchive()
{
    test::Fixture f;
    SupplierInvoice stored = sample();
    QVERIFY(saveInvoice(f.db(), stored));
    const QVariantList before = storedRow(f.db());

    struct Case {
        const char* name;
        void (*change)(SupplierInvoice&);
        const char* message;
    };
    // In each case the save must fail with the given message, leave the typed deposit unchanged,
    // and leave the stored row as it was. Lowering the amount to 100 under a deposit of 100,50 is
    // caught just like raising the deposit.
    const Case cases[] = {
        {"deposit above amount", [](SupplierInvoice& i) { i.acconto = readStoredDecimal(u"250,01"); }, kMsgAccontoMaggiore},
        {"amount lowered under deposit",
         [](SupplierInvoice& i) {
             i.importo = Decimal(100);
             i.acconto = readStoredDecimal(u"100,50");
         },
         kMsgAccontoMaggiore},
        {"due date a day early", [](SupplierInvoice& i) { i.dataScad = i.dataFattura.addDays(-1); },
         kMsgScadenzaInferiore},
    };
    for (const Case& c : cases) {
        SupplierInvoice inv = stored;
        c.change(inv);
        const SupplierInvoice typed = inv;
        QString error;
        QVERIFY2(!saveInvoice(f.db(), inv, &error), c.name);
        QCOMPARE(error, QString::fromUtf8(c.message));
        QCOMPARE(inv.acconto, typed.acconto);
        QCOMPARE(storedRow(f.db()), before);
    }
    // the same day is accepted
    SupplierInvoice sameDay = stored;
    sameDay.dataScad = sameDay.dataFattura;
    QVERIFY(saveInvoice(f.db(), sameDay));
}

void TestSupplierInvoices::failedWriteKeepsTypedValues()
{
    test::Fixture f;
    SupplierInvoice stored = sample();
    QVERIFY(saveInvoice(f.db(), stored));
    // The two triggers abort every insert and every update with the message "pieno", so both save
    // paths fail inside the database.
    QVERIFY(f.db().exec(QStringLiteral(
        "CREATE TRIGGER rifiuta BEFORE INSERT ON ACQUISTI BEGIN SELECT RAISE(ABORT, 'pieno'); END")));
    QVERIFY(f.db().exec(QStringLiteral(
        "CREATE TRIGGER blocca BEFORE UPDATE ON ACQUISTI BEGIN SELECT RAISE(ABORT, 'pieno'); END")));

    SupplierInvoice fresh = sample();
    QString error;
    QVERIFY(!saveInvoice(f.db(), fresh, &error));
    // A failed insert leaves rowid at 0. The error combines a fixed text with the database's own
    // message.
    QCOMPARE(fresh.rowid, 0);
    QVERIFY2(error.contains(QStringLiteral("impossibile salvare la fattura del fornitore")), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("pieno")), qPrintable(error));

    SupplierInvoice changed = stored;
    changed.note = QStringLiteral("nuova nota");
    QVERIFY(!saveInvoice(f.db(), changed, &error));
    // After the failed update, the struct keeps what was typed while the stored note is still the
    // original one.
    QCOMPARE(changed.note, QStringLiteral("nuova nota"));
    QCOMPARE(readInvoices(f.db()).size(), 1);
    QCOMPARE(readInvoices(f.db()).at(0).note, sample().note);
}

// Runs under a QCoreApplication, as nothing in these tests draws.
QTEST_GUILESS_MAIN(TestSupplierInvoices)
#include "test_supplierinvoices.moc"
