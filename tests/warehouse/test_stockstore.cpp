// The stock store: every write finds the record by its code trimmed and without regard to case,
// touches only that record, and a second record for a code is refused.

#include "platform/database.h"
#include "support/testsupport.h"
#include "warehouse/stockstore.h"

#include <QtTest>

using namespace qv;

namespace {

QString field(Database& db, const QString& code, const char* name)
{
    return db.scalar(QStringLiteral("SELECT %1 FROM MAGAZZINO_EURO WHERE CODICE = ?").arg(QLatin1String(name)), {code})
        .toString();
}

} // namespace

class TestStockStore : public QObject {
    Q_OBJECT
private slots:
    void writesFindTheRecordByItsCode()
    {
        test::Fixture f;
        Database& db = f.db();
        QVERIFY(db.exec(QStringLiteral("INSERT INTO MAGAZZINO_EURO (CODICE, QT_PRESENTE, DESCR_ESTESA) VALUES"
                                       " ('CAV01', '10', 'Cavo HDMI 2 m'), ('CAV02', '5', 'Cavo USB')")));
        StockStore store(db);

        // A sale reads the record of a code typed in other capitals with blanks around.
        bool failed = true;
        const std::optional<StockForSale> s = store.forSale(QStringLiteral(" cav01 "), &failed);
        QVERIFY(s && !failed);
        QCOMPARE(s->present, Decimal(10));
        QCOMPARE(s->description, QStringLiteral("Cavo HDMI 2 m"));
        QVERIFY(!store.forSale(QStringLiteral("CAV0"), &failed) && !failed);

        QVERIFY(store.unload(QStringLiteral("cav01 "), Decimal::parse(QStringLiteral("7,5")).value(),
                             Decimal::parse(QStringLiteral("2,5")).value()));
        QCOMPARE(field(db, "CAV01", "QT_PRESENTE"), QStringLiteral("7,5"));
        QCOMPARE(field(db, "CAV01", "TOT_QT_SCARICATA"), QStringLiteral("2,5"));
        QVERIFY(store.setValues(QStringLiteral("Cav01"), QStringLiteral("15,00"), QStringLiteral("5,00")));
        QCOMPARE(field(db, "CAV01", "VAL_QT_INIZIALE"), QStringLiteral("15,00"));
        QVERIFY(store.setCostAndPrice(QStringLiteral("cav01"), QStringLiteral("2"), QStringLiteral("3,05")));
        QCOMPARE(field(db, "CAV01", "PREZZO_VENDITA"), QStringLiteral("3,05"));
        QVERIFY(store.rename(QStringLiteral(" cav01"), QStringLiteral("HDMI1")));
        QCOMPARE(field(db, "HDMI1", "QT_PRESENTE"), QStringLiteral("7,5"));
        // The other record was never touched.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM MAGAZZINO_EURO WHERE CODICE = 'CAV02' AND QT_PRESENTE = '5'"
                                          " AND TOT_QT_SCARICATA IS NULL AND PREZZO_VENDITA IS NULL"))
                     .toInt(),
                 1);

        // One record per code: a new one for a code that has one is refused and nothing is added.
        NewStockRecord r;
        r.codice = QStringLiteral("cav02");
        QString refusal;
        QVERIFY(!store.insert(r, &refusal));
        QCOMPARE(refusal, QStringLiteral("L'articolo ha già una scheda di magazzino"));
        r.codice = QStringLiteral("ALI01");
        r.qtPresente = Decimal(4);
        r.valQtIniziale = Decimal::parse(QStringLiteral("0,125")).value();
        QVERIFY(store.insert(r));
        QCOMPARE(field(db, "ALI01", "QT_PRESENTE"), QStringLiteral("4"));
        QCOMPARE(field(db, "ALI01", "VAL_QT_INIZIALE"), QStringLiteral("0,12"));   // the one rounding of values
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM MAGAZZINO_EURO")).toInt(), 3);
    }
};

QTEST_MAIN(TestStockStore)
#include "test_stockstore.moc"
