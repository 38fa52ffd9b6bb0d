// The searches behind the search boxes of the articles, stock, history, issued-documents and
// orders windows, with texts at both ends of what they can take: a text as long as its box allows
// is searched whatever its characters (accented letters and escaped wildcards take more room in
// the archive's pattern); a text beyond what the archive can compare comes back as a failure that
// names its cause, never as a search that found nothing.

#include "platform/database.h"
#include "platform/recordset.h"
#include "purchasing/orders.h"
#include "sales/issued.h"
#include "support/testsupport.h"
#include "warehouse/historysearch.h"
#include "warehouse/warehousesearch.h"

#include <QtTest>
#include <functional>

using namespace qv;

namespace {

struct Outcome {
    bool ok = false;
    QString error;
};

using Search = std::function<Outcome(Database&, const QString&)>;

Outcome openSource(Database& db, const RecordSource& s)
{
    RecordSet ds(&db);
    ds.setRecordSource(s.sql, s.params);
    const bool ok = ds.refresh();
    return {ok, ds.lastError()};
}

void addOneOfEach(Database& db)
{
    for (const char* sql : {"INSERT INTO ARTICOLI_EURO (CODICE, DESCRIZIONE) VALUES ('A1', 'Vite')",
                            "INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE) VALUES ('A1', 'Vite')",
                            "INSERT INTO STORICO_MAG_EURO (CODICE, DESCRIZIONE) VALUES ('A1', 'Vite')",
                            "INSERT INTO ID_FATTURA (ID, cogn_cli, note) VALUES ('F1', 'Rossi', 'Saldo')",
                            "INSERT INTO ID_DDT (ID, cogn_cli, note) VALUES ('D1', 'Rossi', 'Colli')",
                            "INSERT INTO ORDINI (CODICE, FORNITORE, ORDINE) VALUES ('O1', 'Rossi', 'viti')"})
        QVERIFY2(db.exec(QString::fromLatin1(sql)), qPrintable(db.lastError()));
}

} // namespace

class TestSearchLength : public QObject {
    Q_OBJECT
private slots:
    void searches_data();
    void searches();
};

void TestSearchLength::searches_data()
{
    QTest::addColumn<int>("boxLength");
    QTest::addColumn<Search>("search");

    const Search articles = [](Database& db, const QString& t) { return openSource(db, articleSearch(t)); };
    const Search stock = [](Database& db, const QString& t) { return openSource(db, stockSearch(t)); };
    // The history is read through its indexes; a text found in many lines is read in stretches of
    // the table, which compare every line.
    const Search historyStretch = [](Database& db, const QString& t) {
        std::vector<qint64> ids;
        Outcome o;
        o.ok = historyScan(db, t, 0, historyMaxRowId(db), &ids, &o.error);
        return o;
    };
    const Search invoices = [](Database& db, const QString& t) {
        const IssuedSearch s = searchDocuments(db, IssuedTable::Invoices, t);
        return Outcome{s.ok, s.error};
    };
    const Search notes = [](Database& db, const QString& t) {
        const IssuedSearch s = searchDocuments(db, IssuedTable::DeliveryNotes, t);
        return Outcome{s.ok, s.error};
    };
    const Search orders = [](Database& db, const QString& t) {
        const OrderList l = OrderStore(db).search(t);
        return Outcome{l.ok, l.error};
    };
    QTest::newRow("articoli") << kWarehouseSearchLength << articles;
    QTest::newRow("movimenti") << kWarehouseSearchLength << stock;
    QTest::newRow("storico") << kWarehouseSearchLength << historyStretch;
    QTest::newRow("fatture emesse") << kIssuedSearchLength << invoices;
    QTest::newRow("ddt emessi") << kIssuedSearchLength << notes;
    QTest::newRow("ordini") << kOrderSearchLength << orders;
}

void TestSearchLength::searches()
{
    QFETCH(int, boxLength);
    QFETCH(Search, search);
    test::Fixture f;
    addOneOfEach(f.db());

    // As long as the box allows: searched, whatever the characters.
    for (const QString& c : {QStringLiteral("è"), QStringLiteral("%"), QStringLiteral("\\"), QStringLiteral("🔧")}) {
        const QString text = c.repeated(boxLength / int(c.size()));
        const Outcome o = search(f.db(), text);
        QVERIFY2(o.ok, qPrintable(c + QStringLiteral(": ") + o.error));
    }

    // Pasted past any box: a failure with its cause first.
    for (const QString& c : {QStringLiteral("a"), QStringLiteral("è")}) {
        const Outcome o = search(f.db(), c.repeated(100000));
        QVERIFY(!o.ok);
        QVERIFY2(o.error.startsWith(QStringLiteral("Testo da cercare troppo lungo")), qPrintable(o.error));
    }
}

QTEST_GUILESS_MAIN(TestSearchLength)
#include "test_search_length.moc"
