// The checks of "Salva" in the operations catalogue and the cost as it is stored, and the
// catalogue read in table order.

#include "platform/database.h"
#include "repair/operations.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

class TestOperations : public QObject {
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void catalogueInTableOrder();
};

void TestOperations::checks_data()
{
    QTest::addColumn<QString>("operazione");
    QTest::addColumn<QString>("costo");
    QTest::addColumn<QString>("stored");    // the cost stored, empty when refused
    QTest::addColumn<QString>("message");   // the refusal, empty when stored
    QTest::addColumn<int>("field");

    const QString opObbl = QStringLiteral("Il campo Opreazione è OBBLIGATORIO");
    const QString costoObbl = QStringLiteral("Il campo Costo è OBBLIGATORIO");
    const int op = int(OperationField::Operazione), co = int(OperationField::Costo);

    // The description comes first: with both missing the user is sent to the description.
    QTest::newRow("both missing") << "" << "" << "" << opObbl << op;
    QTest::newRow("blank description") << "   " << "10" << "" << opObbl << op;
    QTest::newRow("cost missing") << "Sostituzione display" << "" << "" << costoObbl << co;
    QTest::newRow("blank cost") << "Sostituzione display" << "  " << "" << costoObbl << co;
    // Every readable form is stored in one writing, exactly.
    QTest::newRow("whole") << "Pulizia" << "12" << "12,00" << "" << 0;
    QTest::newRow("one decimal") << "Pulizia" << "12,5" << "12,50" << "" << 0;
    QTest::newRow("comma first") << "Pulizia" << ",5" << "0,50" << "" << 0;
    QTest::newRow("trailing comma") << "Pulizia" << "7," << "7,00" << "" << 0;
    QTest::newRow("grouped (older records)") << "Pulizia" << "1.234,5" << "1234,50" << "" << 0;
    QTest::newRow("three decimals kept") << "Pulizia" << "0,125" << "0,125" << "" << 0;
    QTest::newRow("zero") << "Controllo" << "0" << "0,00" << "" << 0;
    QTest::newRow("blanks around") << "Pulizia" << " 30 " << "30,00" << "" << 0;
    QTest::newRow("largest that fits") << "Pulizia" << "999999999" << "999999999,00" << "" << 0;
    // What is not an amount, or does not fit the field, is refused on the cost.
    QTest::newRow("full stop as decimal") << "Pulizia" << "12.5" << "" << "Costo non valido: 12.5" << co;
    QTest::newRow("letters") << "Pulizia" << "dieci" << "" << "Costo non valido: dieci" << co;
    QTest::newRow("two commas") << "Pulizia" << "1,2,3" << "" << "Costo non valido: 1,2,3" << co;
    QTest::newRow("negative") << "Pulizia" << "-5" << "" << "Costo non valido: -5" << co;
    QTest::newRow("too long to store") << "Pulizia" << "1000000000" << "" << "Importo troppo alto" << co;
    QTest::newRow("beyond any amount") << "Pulizia" << QString(25, u'9') << "" << "Importo troppo alto" << co;
}

void TestOperations::checks()
{
    QFETCH(QString, operazione);
    QFETCH(QString, costo);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    QFETCH(int, field);
    // The code never stops these checks: an empty code is allowed, duplicates are the code check's.
    const auto r = checkOperation(OperationForm{QString(), operazione, costo});
    if (message.isEmpty()) {
        if (const auto* refusal = std::get_if<OperationRefusal>(&r))
            QFAIL(qPrintable(refusal->message));
        QCOMPARE(std::get<QString>(r), stored);
        QCOMPARE(Decimal::val(stored), *readCost(costo));
    } else {
        QVERIFY(std::holds_alternative<OperationRefusal>(r));
        QCOMPARE(std::get<OperationRefusal>(r).message, message);
        QCOMPARE(int(std::get<OperationRefusal>(r).field), field);
    }
}

void TestOperations::catalogueInTableOrder()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO LAVORAZIONI_EURO (CODICE, OPERAZIONE, COSTO, NOTE) VALUES"
                                       " ('Z1', 'Ultima per codice', '5,00', NULL), ('A1', 'Prima per codice', '7,50', 'n')")));
    const std::vector<Operation> ops = readOperations(f.db());
    QCOMPARE(ops.size(), size_t(2));
    QCOMPARE(ops[0].codice, QStringLiteral("Z1"));
    QCOMPARE(ops[1].operazione, QStringLiteral("Prima per codice"));
    QCOMPARE(ops[1].costo, QStringLiteral("7,50"));
    QCOMPARE(ops[1].note, QStringLiteral("n"));
}

QTEST_MAIN(TestOperations)
#include "test_operations.moc"
