// The books without windows: the checks of "Salva" for accounts, reasons and cash-book entries,
// the summary of a period (exact totals, both days of the period included, an account found by
// its trimmed code without regard to case, income and expense apart), and the printed list.

#include "accounting/books.h"
#include "accounting/cashbook.h"
#include "accounting/cashsummary.h"
#include "platform/drawing/recordingsurface.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

namespace {

void addEntry(Database& db, const QString& date, const QString& code, const QString& type, const QString& amount,
              const QString& account = QStringLiteral("Cassa"), const QVariant& number = 1)
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO PRIMA_NOTA (DATA, CONTO, CAUSALE, CODICE_CONTO, TIPO_MOVIMENTO,"
                                   " NRO_DOCUMENTO, DATA_DOCUMENTO, IMPORTO_MOVIMENTO, CODICE_CASUALE)"
                                   " VALUES (?, ?, 'Incasso fattura', ?, ?, ?, ?, ?, 'INC')"),
                    {date, account, code, type, number, date, amount}));
}

CashEntryForm fullForm()
{
    return CashEntryForm{QStringLiteral("31/01/2026"), QStringLiteral("CASSA"), QStringLiteral("Cassa contanti"),
                         QStringLiteral("INC"), QStringLiteral("Incasso fattura"), QStringLiteral("ENTRATA"),
                         QStringLiteral("99999"), QStringLiteral("30/01/2026"), QStringLiteral("1250,5")};
}

QStringList texts(const RecordedPage& page, double x)
{
    QStringList out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Text && qAbs(op.x() - x) < 0.01)
            out << op.text;
    return out;
}

} // namespace

class TestBooks : public QObject {
    Q_OBJECT
private slots:
    void accountAndReasonChecks();
    void cashEntryCheck_data();
    void cashEntryCheck();
    void cashEntryAccepted();
    void reasonChoice();
    void summaryOfPeriodAndAccount();
    void summaryRefusesOverflow();
    void printedList();
    void longListGoesOnNewPages();
};

void TestBooks::accountAndReasonChecks()
{
    QVERIFY(!checkAccount(QStringLiteral("C1"), QStringLiteral("Cassa")));
    const auto noName = checkAccount(QStringLiteral("C1"), QStringLiteral("   "));
    QVERIFY(noName);
    QCOMPARE(noName->message, QString::fromUtf8(kMsgContoIncompleto));
    QCOMPARE(noName->icon, MsgIcon::Information);
    QCOMPARE(noName->field, BookField::Denominazione);
    QCOMPARE(checkAccount(QString(), QStringLiteral("Cassa"))->field, BookField::Codice);

    QVERIFY(!checkReason(QStringLiteral("INC"), QStringLiteral("Incasso"), true));
    // Everything typed, but no ENTRATA or USCITA clicked: refused all the same.
    const auto noType = checkReason(QStringLiteral("INC"), QStringLiteral("Incasso"), false);
    QVERIFY(noType);
    QCOMPARE(noType->message, QString::fromUtf8(kMsgCausaleIncompleta));
    QCOMPARE(noType->field, BookField::TipoMovimento);
    QCOMPARE(checkReason(QStringLiteral("INC"), QString(), true)->field, BookField::Denominazione);

    QCOMPARE(movementOf(QStringLiteral(" uscita ")), std::optional(MovementType::Uscita));
    QVERIFY(!movementOf(QStringLiteral("ENTRATE")));
    QCOMPARE(listItemText(QStringLiteral("C1 "), QStringLiteral("Cassa")), QStringLiteral("C1         Cassa"));
}

void TestBooks::cashEntryCheck_data()
{
    QTest::addColumn<int>("box");   // which box of fullForm() is replaced (0..8)
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("field");
    const QString incomplete = QString::fromUtf8(kMsgNotaIncompleta);
    const char* names[] = {"date", "account code", "account name", "reason code", "reason", "type", "number",
                           "document date", "amount"};
    const CashField fields[] = {CashField::Data,          CashField::Conto,         CashField::Conto,
                                CashField::Causale,       CashField::Causale,       CashField::TipoMovimento,
                                CashField::NumeroDocumento, CashField::DataDocumento, CashField::Importo};
    for (int i = 0; i < 9; ++i)
        QTest::addRow("%s empty", names[i]) << i << QStringLiteral(" ") << incomplete << int(fields[i]);
    QTest::newRow("amount with two commas") << 8 << QStringLiteral("1,2,3") << QStringLiteral("Importo non valido: 1,2,3")
                                            << int(CashField::Importo);
    QTest::newRow("amount not a number") << 8 << QStringLiteral("dieci") << QStringLiteral("Importo non valido: dieci")
                                         << int(CashField::Importo);
    QTest::newRow("amount too large") << 8 << QStringLiteral("123456789012345678901") << QString::fromUtf8(kAmountTooLarge)
                                      << int(CashField::Importo);
    QTest::newRow("six digits") << 6 << QStringLiteral("123456") << QStringLiteral("Numero del documento non valido: 123456")
                                << int(CashField::NumeroDocumento);
    QTest::newRow("number with a letter") << 6 << QStringLiteral("12a") << QStringLiteral("Numero del documento non valido: 12a")
                                          << int(CashField::NumeroDocumento);
    QTest::newRow("impossible date") << 0 << QStringLiteral("31/02/2026") << QStringLiteral("Data non valida: 31/02/2026")
                                     << int(CashField::Data);
    QTest::newRow("another movement") << 5 << QStringLiteral("GIROCONTO") << incomplete << int(CashField::TipoMovimento);
}

void TestBooks::cashEntryCheck()
{
    QFETCH(int, box);
    QFETCH(QString, value);
    CashEntryForm f = fullForm();
    QString* boxes[] = {&f.date,         &f.accountCode, &f.accountName, &f.reasonCode, &f.reason,
                        &f.movementType, &f.docNumber,   &f.docDate,     &f.amount};
    *boxes[box] = value;
    const auto checked = checkCashEntry(f);
    const auto* refusal = std::get_if<CashRefusal>(&checked);
    QVERIFY(refusal);
    QTEST(refusal->message, "message");
    QTEST(int(refusal->field), "field");
}

void TestBooks::cashEntryAccepted()
{
    CashEntryForm f = fullForm();
    f.accountCode = QStringLiteral("CASSA     ");   // a code padded by an older list
    f.movementType = QStringLiteral("entrata");
    const auto checked = checkCashEntry(f);
    const auto* e = std::get_if<CashEntry>(&checked);
    QVERIFY(e);
    QCOMPARE(e->date, QDate(2026, 1, 31));
    QCOMPARE(e->docDate, QDate(2026, 1, 30));
    QCOMPARE(e->accountCode, QStringLiteral("CASSA"));
    QCOMPARE(e->type, MovementType::Entrata);
    QCOMPARE(e->docNumber, qint64(99999));
    QCOMPARE(e->amountText(), QStringLiteral("1250,50"));
    QCOMPARE(storedAmountText(Decimal::parse(u"0,125").value()), QStringLiteral("0,125"));
    QCOMPARE(storedDateText(QStringLiteral("2026-03-04")), QStringLiteral("04/03/2026"));
    QCOMPARE(storedDateText(QStringLiteral("2026-03-04T00:00:00")), QStringLiteral("04/03/2026"));
    QCOMPARE(storedDateText(QStringLiteral("4/3/26")), QStringLiteral("04/03/2026"));   // older text, read as typed
    QCOMPARE(storedDateText(QString()), QString());
}

void TestBooks::reasonChoice()
{
    // A description longer than 42 characters is cut at the 50 of CAUSALE; the type is still set.
    const QString longText = QStringLiteral("Pagamento fornitore ricambi per riparazioni urgenti di fine mese");
    const ChosenReason c = chooseReason(Reason{QStringLiteral("PAG"), longText, MovementType::Uscita});
    QCOMPARE(c.reason, longText.left(50));
    QCOMPARE(c.type, std::optional(MovementType::Uscita));
    QVERIFY(!chooseReason(Reason{QStringLiteral("X"), QStringLiteral("Vecchia"), std::nullopt}).type);
}

void TestBooks::summaryOfPeriodAndAccount()
{
    test::Fixture f;
    Database& db = f.db();
    // Two incomes whose sum a single-precision figure would get wrong (150000.02).
    addEntry(db, QStringLiteral("2026-01-01"), QStringLiteral("CASSA     "), QStringLiteral("ENTRATA"), QStringLiteral("100.000,00"));
    addEntry(db, QStringLiteral("2026-01-31"), QStringLiteral("cassa"), QStringLiteral("ENTRATA"), QStringLiteral("50000,01"));
    addEntry(db, QStringLiteral("2026-01-15"), QStringLiteral("BANCA"), QStringLiteral("USCITA"), QStringLiteral("1.234,56"),
             QStringLiteral("Banca"));
    addEntry(db, QStringLiteral("2026-01-20"), QStringLiteral("CASSA"), QStringLiteral("USCITA"), QStringLiteral("0,44"));
    // Outside the period by one day on either side, and a movement that is neither.
    addEntry(db, QStringLiteral("2025-12-31"), QStringLiteral("CASSA"), QStringLiteral("ENTRATA"), QStringLiteral("7,00"));
    addEntry(db, QStringLiteral("2026-02-01"), QStringLiteral("CASSA"), QStringLiteral("USCITA"), QStringLiteral("9,00"));
    addEntry(db, QStringLiteral("2026-01-10"), QStringLiteral("CASSA"), QStringLiteral("GIROCONTO"), QStringLiteral("5,00"));

    const CashPeriod january{QDate(2026, 1, 1), QDate(2026, 1, 31), QString()};
    const CashSummary all = readCashSummary(db, january);
    QVERIFY2(all.ok, qPrintable(all.error));
    QCOMPARE(formatA(all.totalIncome), QStringLiteral("150.000,01"));
    QCOMPARE(formatA(all.totalExpense), QStringLiteral("1.235,00"));
    QCOMPARE(formatA(all.balance()), QStringLiteral("148.765,01"));
    QCOMPARE(all.income.size(), size_t(2));
    QCOMPARE(all.expense.size(), size_t(2));
    // Date order; the amounts as the totals read them.
    QCOMPARE(all.expense[0].cells, (QStringList{"15/01/2026", "Banca", "Incasso fattura", "BANCA", "USCITA", "1",
                                                "15/01/2026", "1.234,56"}));
    QCOMPARE(all.income[0].cells.value(7), QStringLiteral("100.000,00"));

    // One account: the stored codes are padded or in another case, the chosen one is trimmed.
    const CashSummary cassa = readCashSummary(db, CashPeriod{january.from, january.to, QStringLiteral("Cassa ")});
    QCOMPARE(formatA(cassa.totalIncome), QStringLiteral("150.000,01"));
    QCOMPARE(formatA(cassa.totalExpense), QStringLiteral("0,44"));
    QCOMPARE(cassa.expense.size(), size_t(1));

    // No expense in the period: the balance is the income.
    const CashSummary day = readCashSummary(db, CashPeriod{QDate(2026, 1, 31), QDate(2026, 1, 31), QString()});
    QCOMPARE(formatA(day.totalExpense), QStringLiteral("0,00"));
    QCOMPARE(formatA(day.balance()), QStringLiteral("50.000,01"));

    // An amount that is no number is listed as stored and counted as nothing.
    addEntry(db, QStringLiteral("2026-01-05"), QStringLiteral("CASSA"), QStringLiteral("ENTRATA"), QStringLiteral("dieci"));
    const CashSummary odd = readCashSummary(db, january);
    QCOMPARE(odd.unreadable, 1);
    QCOMPARE(formatA(odd.totalIncome), QStringLiteral("150.000,01"));
    QCOMPARE(odd.income[1].cells.value(7), QStringLiteral("dieci"));
}

void TestBooks::summaryRefusesOverflow()
{
    test::Fixture f;
    const QString big = QStringLiteral("99999999999999999999");   // 20 digits: the largest whole amount
    addEntry(f.db(), QStringLiteral("2026-03-01"), QStringLiteral("C"), QStringLiteral("ENTRATA"), big);
    addEntry(f.db(), QStringLiteral("2026-03-02"), QStringLiteral("C"), QStringLiteral("ENTRATA"), big);
    const CashSummary s = readCashSummary(f.db(), CashPeriod{QDate(2026, 1, 1), QDate(2026, 12, 31), QString()});
    QVERIFY(!s.ok);
    QCOMPARE(s.error, QString::fromUtf8(kAmountTooLarge));
    QVERIFY(s.income.empty());
}

void TestBooks::printedList()
{
    CashSummary s;
    s.expense.push_back(CashLine{{"03/02/2026", "Fornitori ricambi e accessori per telefonia mobile", "Pagamento",
                                  "FORN", "USCITA", "123", "01/02/2026", "1.234,56"},
                                 Decimal::parse(u"1234,56").value()});
    s.expense.push_back(CashLine{{"04/02/2026", "Banca", "Commissioni", "BANCA", "USCITA", "", "", "3,00"},
                                 Decimal(3)});
    s.totalExpense = Decimal::parse(u"1237,56").value();
    const CashPeriod period{QDate(2026, 2, 1), QDate(2026, 2, 28), QString()};
    RecordingSurface surface(cashListPageSize());
    CashListPrint list = cashListPrint(s, period, MovementType::Uscita);
    list.account = QStringLiteral("FORN Fornitori");
    drawCashList(surface, list);
    QCOMPARE(surface.pages().size(), 1);
    QCOMPARE(surface.documentCount(), 1);
    const RecordedPage& page = surface.pages().first();
    QCOMPARE(page.size, QSizeF(297, 210));
    const QList<double> x = cashListColumns();
    QCOMPARE(texts(page, x[0]), (QStringList{"Bilancio da 01/02/2026 a 28/02/2026", "Uscite - Conto FORN Fornitori", "Data", "03/02/2026",
                                         "04/02/2026"}));
    QVERIFY(page.findText(QStringLiteral("Importo Movimento")));
    QVERIFY(page.findText(QStringLiteral("Data"))->font.bold);
    QVERIFY(!page.findText(QStringLiteral("03/02/2026"))->font.bold);
    QCOMPARE(page.findText(QStringLiteral("Data"))->font.name, QStringLiteral("Courier New"));
    // The account's name goes on in its column below, never into the reason's column.
    const QStringList account = texts(page, x[1]);
    QVERIFY(account.size() > 3);
    QCOMPARE(account.mid(1, account.size() - 2).join(u' '), QStringLiteral("Fornitori ricambi e accessori per telefonia mobile"));
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Text && qAbs(op.x() - x[1]) < 0.01)
            QVERIFY2(op.p2.x() <= x[2], qPrintable(op.text));
    // Amounts and the total end where the amount's title ends.
    const DrawOp* title = page.findText(QStringLiteral("Importo Movimento"));
    for (const char* amount : {"1.234,56", "3,00", "1.237,56"})
        QVERIFY2(qAbs(page.findText(QString::fromLatin1(amount))->p2.x() - title->p2.x()) < 0.01, amount);
    QVERIFY(page.findText(QStringLiteral("Totale")));
    // An empty document number prints nothing.
    QCOMPARE(texts(page, x[4]), (QStringList{"N.ro Documento", "123"}));

    RecordingSurface income(cashListPageSize());
    drawCashList(income, cashListPrint(s, period, MovementType::Entrata));
    QVERIFY(income.pages().first().findText(QStringLiteral("Importo Movimento")));
    QVERIFY(income.pages().first().findText(QStringLiteral("Entrate")));
    QVERIFY(income.pages().first().findText(QStringLiteral("0,00")));   // the total of no entry
}

void TestBooks::longListGoesOnNewPages()
{
    CashSummary s;
    for (int i = 0; i < 120; ++i) {
        s.income.push_back(CashLine{{"02/03/2026", "Cassa", "Incasso", "C", "ENTRATA", QString::number(i + 1),
                                     "02/03/2026", "10,00"},
                                    Decimal(10)});
        s.totalIncome += Decimal(10);
    }
    RecordingSurface surface(cashListPageSize());
    drawCashList(surface, cashListPrint(s, CashPeriod{QDate(2026, 3, 1), QDate(2026, 3, 31), {}}, MovementType::Entrata));
    QVERIFY(surface.pages().size() >= 2);
    const double x = cashListColumns().at(4);
    QStringList numbers;
    for (const RecordedPage& p : surface.pages()) {
        QCOMPARE(texts(p, x).first(), QStringLiteral("N.ro Documento"));   // titles on every page
        numbers << texts(p, x).mid(1);
        for (const DrawOp& op : p.ops)
            QVERIFY(op.p2.y() <= 210 - 10 + 0.01);
    }
    QCOMPARE(numbers.size(), 120);
    QCOMPARE(numbers.last(), QStringLiteral("120"));
    QVERIFY(surface.pages().last().findText(QStringLiteral("1.200,00")));
}

QTEST_MAIN(TestBooks)
#include "test_books.moc"
