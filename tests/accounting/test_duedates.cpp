// The due-dates calendar's core: the marks of a year and the lists of a day, from the payments
// issuing stores (instalments from 31 January counted in calendar months, 30 days, POS), 29
// February of a leap year, supplier dues paid and unpaid, a year far from today, and what older
// archives hold (a date with its time, a deferred invoice without code, instalments under a cash
// payment text).

#include "accounting/duedates.h"
#include "documents/counters.h"
#include "documents/salesstore.h"
#include "documents/totals.h"
#include "printing/issue.h"
#include "printing/payment.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;
using namespace qv::accounting;

namespace {

Decimal amount(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// An issued head with the payment as issuing stores it.
void addInvoice(test::Fixture& f, const QString& code, const QString& type, const QString& total, const Payment& p,
                const QString& surname = QStringLiteral("Rossi"))
{
    QVariantList v{code.isEmpty() ? QVariant() : QVariant(code), type, surname, QStringLiteral("Anna"),
                   QStringLiteral("Via Po 1"), QDate(2026, 1, 31), type == QLatin1String("Fat.Diff.") ? QString() : total,
                   total, p.code, p.instalmentText};
    for (const QDate& d : p.dueDates)
        v << (d.isValid() ? QVariant(d) : QVariant());
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO ID_FATTURA (ID, TIPO_DOC, cogn_cli, nome_cli, indirizzo, "
                                       "DATA_EMISSIONE, TOTALE_LIRE, TOTALE_EURO, PAGAMENTO, RATA, SCAD1, SCAD2, "
                                       "SCAD3, SCAD4, SCAD5, SCAD6, stato_doc, num_fat) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Emesso', 7)"),
                        v));
}

void addSupplier(test::Fixture& f, const QString& creditor, const QDate& due, const QString& toPay,
                 const QString& invoice = QStringLiteral("250,00"), const QString& deposit = QString())
{
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO ACQUISTI (CREDITORE, N_FATTURA, IMPORTO, DATA_FATTURA, ACCONTO, "
                                       "IMPORTO_SCAD, DATA_SCAD) VALUES (?, 88, ?, ?, ?, ?, ?)"),
                        {creditor, invoice, QDate(2026, 1, 20), deposit, toPay, due}));
}

std::vector<QDate> dates(std::initializer_list<QDate> l)
{
    return l;
}

} // namespace

class TestDueDates : public QObject {
    Q_OBJECT
private slots:
    void yearAndDayFromIssuedPayments();
    void invoiceIssuedAt30DaysFallsDue();
    void olderArchives();
    void amountsAndSettledPayments_data();
    void amountsAndSettledPayments();
    void yearChoicesCurrentFirst();
    void collectedInstalmentsAndNextDue();
    void failedReadIsReported();
};

void TestDueDates::yearAndDayFromIssuedPayments()
{
    test::Fixture f;
    const QDate jan31(2026, 1, 31);
    // Three instalments of 100,00 from 31 January: 28 February, 31 March, 30 April.
    addInvoice(f, QStringLiteral("FT1"), QStringLiteral("Fattura"), QStringLiteral("100,00"),
               *instalmentPayment(3, amount("100,00"), jan31));
    // 30 days from 31 January: the last day of February, for the whole total.
    addInvoice(f, QStringLiteral("RF1"), QStringLiteral("RF"), QStringLiteral("1.234,50"),
               optionPayment(PaymentOption::Giorni30, jan31, jan31), QStringLiteral("Bianchi"));
    // Paid by POS on 10 March: a payment, not a due.
    addInvoice(f, QStringLiteral("FT2"), QStringLiteral("Fattura"), QStringLiteral("80,00"),
               optionPayment(PaymentOption::Pos, jan31, QDate(2026, 3, 10)));
    // Cash: no date at all.
    addInvoice(f, QStringLiteral("FT3"), QStringLiteral("Fattura"), QStringLiteral("10,00"),
               optionPayment(PaymentOption::Contanti, jan31, jan31));
    // One instalment on 29 February 2028, and one in 2031 (a year a two-digit reading would
    // put in 1931).
    addInvoice(f, QStringLiteral("FT4"), QStringLiteral("Fattura"), QStringLiteral("50,00"),
               *instalmentPayment(1, amount("50,00"), QDate(2028, 1, 29)));
    addInvoice(f, QStringLiteral("FT5"), QStringLiteral("Fattura"), QStringLiteral("60,00"),
               *instalmentPayment(1, amount("60,00"), QDate(2031, 2, 10)));
    // Suppliers: one due on the same day as two customer dues; one whose deposit paid it all.
    addSupplier(f, QStringLiteral("Ferramenta Po"), QDate(2026, 2, 28), QStringLiteral("249,5"));
    addSupplier(f, QStringLiteral("Ricambi Srl"), QDate(2026, 3, 15), QString(), QStringLiteral("100"),
                QStringLiteral("100"));

    DueDateStore store(f.db());
    const YearDues y = store.year(2026);
    QVERIFY(y.ok);
    QCOMPARE(y.datesWith(DueMark::Customer), dates({QDate(2026, 2, 28), QDate(2026, 3, 31), QDate(2026, 4, 30)}));
    QCOMPARE(y.datesWith(DueMark::Supplier), dates({QDate(2026, 2, 28)}));
    QCOMPARE(y.datesWith(DueMark::Paid), dates({QDate(2026, 3, 10), QDate(2026, 3, 15)}));
    // A day with both kinds keeps both.
    QCOMPARE(y.marksOf(QDate(2026, 2, 28)), std::uint8_t(int(DueMark::Customer) | int(DueMark::Supplier)));

    QVERIFY(store.year(2028).has(QDate(2028, 2, 29), DueMark::Customer));
    QCOMPARE(store.year(2031).datesWith(DueMark::Customer), dates({QDate(2031, 3, 10)}));
    QVERIFY(store.year(2027).datesWith(DueMark::Customer).empty());
    QCOMPARE(store.yearsWithDues(), (std::vector<int>{2026, 2028, 2031}));

    // The day of three dues: the first instalment of FT1, the whole receipt, the supplier.
    const DayDues feb28 = store.day(QDate(2026, 2, 28));
    QVERIFY(feb28.ok);
    QCOMPARE(feb28.customers.size(), size_t(2));
    const CustomerDue& first = feb28.customers[0];
    QCOMPARE(first.code, QStringLiteral("FT1"));
    QCOMPARE(first.kind, std::optional(DocumentKind::Fattura));
    QCOMPARE(first.customer(), QStringLiteral("Rossi Anna"));
    QCOMPARE(first.payment, QStringLiteral("3 RATE"));
    QCOMPARE(first.instalment, 1);
    QCOMPARE(first.instalments, 3);
    QCOMPARE(amountText(first.amount), QStringLiteral("33,33"));
    QVERIFY(!first.paid);
    QCOMPARE(feb28.customers[1].code, QStringLiteral("RF1"));
    QCOMPARE(feb28.customers[1].kind, std::optional(DocumentKind::Ricevuta));
    QCOMPARE(amountText(feb28.customers[1].amount), QStringLiteral("1.234,50"));
    QCOMPARE(feb28.suppliers.size(), size_t(1));
    QCOMPARE(feb28.suppliers[0].creditor, QStringLiteral("Ferramenta Po"));
    QCOMPARE(feb28.suppliers[0].invoiceNumber, QStringLiteral("88"));
    QCOMPARE(amountText(feb28.suppliers[0].amount), QStringLiteral("249,50"));
    QVERIFY(!feb28.suppliers[0].paid);

    // The last instalment takes the remainder.
    const DayDues apr30 = store.day(QDate(2026, 4, 30));
    QCOMPARE(apr30.customers.size(), size_t(1));
    QCOMPARE(apr30.customers[0].instalment, 3);
    QCOMPARE(amountText(apr30.customers[0].amount), QStringLiteral("33,34"));

    // Settled payments are listed as paid, for their amount.
    const DayDues mar10 = store.day(QDate(2026, 3, 10));
    QCOMPARE(mar10.customers.size(), size_t(1));
    QVERIFY(mar10.customers[0].paid);
    QCOMPARE(amountText(mar10.customers[0].amount), QStringLiteral("80,00"));
    const DayDues mar15 = store.day(QDate(2026, 3, 15));
    QCOMPARE(mar15.suppliers.size(), size_t(1));
    QVERIFY(mar15.suppliers[0].paid);

    const DayDues leap = store.day(QDate(2028, 2, 29));
    QCOMPARE(leap.customers.size(), size_t(1));
    QCOMPARE(leap.customers[0].code, QStringLiteral("FT4"));
    QVERIFY(store.day(QDate(2026, 3, 1)).customers.empty());
}

void TestDueDates::invoiceIssuedAt30DaysFallsDue()
{
    // Stored, then issued through the issue service with "30 gg da Fattura" on 31 January.
    test::Fixture f;
    QVERIFY(Counters(f.db()).set({{CounterKind::Fattura, 41}}).ok);
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO PREFERENZE_EURO (FLAG_SCARICO) VALUES (1)")));
    SalesDocument d;
    d.doc.kind = DocumentKind::Fattura;
    d.doc.name = QStringLiteral("F1");
    d.doc.date = QDate(2026, 1, 31);
    d.doc.customerCode = QStringLiteral("CL0001");
    d.doc.customerSurname = QStringLiteral("Rossi");
    DocumentRow row;
    row.quantity = Decimal(2);
    row.unitPrice = amount("50,00");
    row.rate = Decimal(22);
    row.description = QStringLiteral("Riparazione");
    d.doc.rows = {row};
    TotalsInput in;
    in.rows = d.doc.rows;
    in.slotRates = {Decimal(22), Decimal(10), Decimal(4), Decimal(0)};
    in.options = TotalsOptions::invoice();
    QVERIFY(SalesStore(f.db()).storeNew(d, computeTotals(in)).ok());

    PrintRequest r;
    r.kind = DocumentKind::Fattura;
    r.code = QStringLiteral("F1");
    r.copies = QStringLiteral("1");
    r.date = d.doc.date;
    r.payment = optionPayment(PaymentOption::Giorni30, r.date, r.date);
    IssueService issuing(f.db());
    const IssueStep step = issuing.prepare(r);
    QVERIFY2(step.ready(), qPrintable(step.message));
    const IssueResult done = issuing.commit(step.prepared);
    QVERIFY2(done.ok(), qPrintable(done.message));

    DueDateStore store(f.db());
    QCOMPARE(store.year(2026).datesWith(DueMark::Customer), dates({QDate(2026, 2, 28)}));
    const DayDues due = store.day(QDate(2026, 2, 28));
    QCOMPARE(due.customers.size(), size_t(1));
    QCOMPARE(due.customers[0].code, QStringLiteral("F1"));
    QCOMPARE(due.customers[0].number, 42);
    QCOMPARE(due.customers[0].payment, QStringLiteral("30 gg da f"));
    QCOMPARE(amountText(due.customers[0].amount), QStringLiteral("122,00"));
}

void TestDueDates::olderArchives()
{
    test::Fixture f;
    // A date stored with its time, a deferred invoice without a code whose total is in
    // TOTALE_EURO, and instalments stored under the payment text chosen before them.
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ID_FATTURA (ID, TIPO_DOC, TOTALE_LIRE, PAGAMENTO, SCAD1) VALUES "
        "('V1', 'Fattura', '70,00', '60 gg da f', '2026-05-05T00:00:00')")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ID_FATTURA (ID, TIPO_DOC, TOTALE_EURO, PAGAMENTO, SCAD2) VALUES "
        "(NULL, 'Fat.Diff.', '1.500,00', '60 gg da f', '2026-05-05')")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ID_FATTURA (ID, TIPO_DOC, TOTALE_LIRE, PAGAMENTO, RATA, SCAD1, SCAD2) VALUES "
        "('V2', 'Fattura', '100,00', 'CONTANTI', '50,00', '2026-05-05', '2026-06-05')")));
    DueDateStore store(f.db());
    QCOMPARE(store.year(2026).datesWith(DueMark::Customer), dates({QDate(2026, 5, 5), QDate(2026, 6, 5)}));
    QVERIFY(store.year(2026).datesWith(DueMark::Paid).empty());
    const DayDues d = store.day(QDate(2026, 5, 5));
    QCOMPARE(d.customers.size(), size_t(3));
    QCOMPARE(amountText(d.customers[0].amount), QStringLiteral("70,00"));
    QVERIFY(d.customers[1].code.isEmpty());
    QCOMPARE(d.customers[1].kind, std::optional(DocumentKind::FatturaDifferita));
    QCOMPARE(d.customers[1].instalment, 2);
    QCOMPARE(amountText(d.customers[1].amount), QStringLiteral("1.500,00"));
    QCOMPARE(amountText(d.customers[2].amount), QStringLiteral("50,00"));
    QVERIFY(!d.customers[2].paid);
}

void TestDueDates::amountsAndSettledPayments_data()
{
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("rata");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("filledSlots");   // bits of the filled slots
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<bool>("settled");
    QTest::newRow("three instalments, the remainder last") << "3 RATE" << "33,33" << "100,00" << 0b111
                                                           << QStringList{"33,33", "33,33", "33,34"} << false;
    QTest::newRow("instalment not the total's share") << "2 RATE" << "40,00" << "100,00" << 0b11
                                                      << QStringList{"40,00", "40,00"} << false;
    QTest::newRow("no total: the instalment") << "2 RATE" << "40,00" << "" << 0b11 << QStringList{"40,00", "40,00"}
                                              << false;
    QTest::newRow("90 days: the total in SCAD3") << "90 gg da f" << "" << "1.234,50" << 0b100
                                                 << QStringList{"", "", "1.234,50"} << false;
    QTest::newRow("unreadable instalment") << "1 RATA" << "abc" << "10,00" << 0b1 << QStringList{""} << false;
    QTest::newRow("POS, any case") << " pos " << "" << "20,00" << 0b1 << QStringList{"20,00"} << true;
    QTest::newRow("card") << "CARTA CRED" << "" << "20,00" << 0b1 << QStringList{"20,00"} << true;
    QTest::newRow("cash text over instalments") << "CONTANTI" << "50,00" << "100,00" << 0b11
                                                << QStringList{"50,00", "50,00"} << false;
}

void TestDueDates::amountsAndSettledPayments()
{
    QFETCH(QString, payment);
    QFETCH(QString, rata);
    QFETCH(QString, total);
    QFETCH(int, filledSlots);
    QFETCH(QStringList, expected);
    QFETCH(bool, settled);
    std::array<bool, 6> filled{};
    for (int k = 0; k < 6; ++k)
        filled[size_t(k)] = filledSlots & (1 << k);
    const auto amounts = dueAmounts(rata, readStoredDecimal(total), filled);
    QStringList got;
    for (int k = 0; k < int(expected.size()); ++k)
        got << amountText(amounts[size_t(k)]);
    QCOMPARE(got, expected);
    for (size_t k = size_t(expected.size()); k < 6; ++k)
        QVERIFY(!amounts[k]);
    QCOMPARE(isSettledPayment(payment, rata), settled);
}

void TestDueDates::yearChoicesCurrentFirst()
{
    QCOMPARE(yearChoices(2026, {2024, 2026, 2031, 2025}), (std::vector<int>{2026, 2031, 2025, 2024}));
    QCOMPARE(yearChoices(2026, {}), std::vector<int>{2026});
}

void TestDueDates::collectedInstalmentsAndNextDue()
{
    test::Fixture f;
    const QDate jan31(2026, 1, 31);
    // Invoice 7 in three instalments: 28 February, 31 March, 30 April. A company's invoice at
    // 30 days falls due on 28 February too.
    addInvoice(f, QStringLiteral("FT7"), QStringLiteral("Fattura"), QStringLiteral("100,00"),
               *instalmentPayment(3, amount("100,00"), jan31));
    addInvoice(f, QStringLiteral("FT8"), QStringLiteral("Fattura"), QStringLiteral("10,00"),
               optionPayment(PaymentOption::Giorni30, jan31, jan31), QString());
    QVERIFY(f.db().exec(QStringLiteral("UPDATE ID_FATTURA SET num_fat = 8, nome_cli = NULL, RAG_SOC = 'Officine Neri srl' "
                                       "WHERE ID = 'FT8'")));
    DueDateStore store(f.db());

    // A receipt names invoice 7 of 2026: its first instalment; another year names nothing.
    std::optional<OpenInstalment> open = store.openInstalment(7, QDate(2026, 5, 5));
    QVERIFY(open);
    QCOMPARE(open->code, QStringLiteral("FT7"));
    QCOMPARE(open->instalment, 1);
    QCOMPARE(open->instalments, 3);
    QCOMPARE(open->due, QDate(2026, 2, 28));
    QCOMPARE(amountText(open->amount), QStringLiteral("33,33"));
    QVERIFY(!store.openInstalment(7, QDate(2025, 1, 31)));
    QVERIFY(!store.openInstalment(9, jan31));

    // Collected (the code in other letters): paid in the year and the day, the next one open.
    QVERIFY(store.markCollected(QStringLiteral("ft7"), 1, QDate(2026, 2, 27)));
    const YearDues y = store.year(2026);
    QVERIFY(y.has(QDate(2026, 2, 28), DueMark::Paid));
    QVERIFY(y.has(QDate(2026, 2, 28), DueMark::Customer));   // the company's invoice
    QVERIFY(y.has(QDate(2026, 3, 31), DueMark::Customer));
    const DayDues d = store.day(QDate(2026, 2, 28));
    QCOMPARE(d.customers.size(), size_t(2));
    QVERIFY(d.customers[0].paid);
    QCOMPARE(d.customers[0].customer(), QStringLiteral("Rossi Anna"));
    QCOMPARE(d.customers[1].customer(), QStringLiteral("Officine Neri srl"));
    QVERIFY(!d.customers[1].paid);
    QCOMPARE(store.openInstalment(7, jan31)->instalment, 2);

    // The next open due date skips what was collected; none after the last.
    QCOMPARE(store.nextDue(QDate(2026, 3, 1)), QDate(2026, 3, 31));
    QVERIFY(store.markCollected(QStringLiteral("FT7"), 2, QDate(2026, 3, 30)));
    QCOMPARE(store.nextDue(QDate(2026, 3, 1)), QDate(2026, 4, 30));
    QVERIFY(!store.nextDue(QDate(2026, 5, 1)).isValid());

    // The calendar opens on the next due date only when this year holds nothing and the date
    // lies in a later year.
    const QDate today(2026, 12, 13);
    QCOMPARE(openingDay(today, true, QDate(2027, 3, 10)), QDate(2027, 3, 10));
    QCOMPARE(openingDay(today, false, QDate(2027, 3, 10)), today);
    QCOMPARE(openingDay(today, true, QDate(2026, 12, 20)), today);
    QCOMPARE(openingDay(today, true, QDate()), today);
}

void TestDueDates::failedReadIsReported()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral("DROP TABLE ACQUISTI")));
    DueDateStore store(f.db());
    const YearDues y = store.year(2026);
    QVERIFY(!y.ok);
    QVERIFY2(y.error.contains(QStringLiteral("impossibile leggere le scadenze")), qPrintable(y.error));
    QVERIFY(!store.day(QDate(2026, 1, 1)).ok);
    QString error;
    QVERIFY(store.yearsWithDues(&error).empty());
    QVERIFY(!error.isEmpty());
}

QTEST_GUILESS_MAIN(TestDueDates)
#include "test_duedates.moc"
