// The issued documents: which heads are issued, the one-box search over both tables (literal
// wildcards and apostrophes, dates and amounts as shown, any case, any state), and the list
// print with its two columns and its further pages.

#include "platform/drawing/recordingsurface.h"
#include "sales/issued.h"
#include "sales/salespages.h"
#include "support/testsupport.h"
#include "sales/salesfixture.h"

#include <QRegularExpression>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Maps ids to document codes, keeping the order of ids so that comparisons also check order. Each
// code is the last column of the row, trimmed.
QStringList codes(Database& db, IssuedTable table, const std::vector<qint64>& ids)
{
    QStringList out;
    for (qint64 id : ids)
        out << readRow(db, table, id).constLast().trimmed();   // the document's code is the last column
    return out;
}

// Five invoices and two delivery notes. Their state is written as "Emesso", "EMESSO", " emesso "
// or "Non emesso". One surname has an apostrophe, one date carries a time, and one note holds '%'.
// The codes A_1 and AB1 would both match "A_" if '_' acted as a wildcard.
void addDocuments(Database& db)
{
    const QString f = QStringLiteral("ID_FATTURA");
    addHead(db, f, {{"ID", "F1"}, {"cogn_cli", "D'Amico"}, {"nome_cli", "Anna"}, {"DATA_EMISSIONE", "2026-03-05"},
                    {"stato_doc", "Emesso"}, {"TIPO_DOC", "Fattura"}, {"TOTALE_LIRE", "1.234,50"},
                    {"TOTALE_NUMERICO", "1.234,50"}, {"num_fat", "42"}});
    // F2 is a tax receipt whose num_fat is 0; its shown number must come from num_rf, giving 7.
    addHead(db, f, {{"ID", "F2"}, {"cogn_cli", "ROSSI"}, {"nome_cli", "Mario"}, {"DATA_EMISSIONE", "2026-05-03"},
                    {"stato_doc", "EMESSO"}, {"TIPO_DOC", "RF"}, {"TOTALE_LIRE", "500,00"},
                    {"TOTALE_NUMERICO", "500,00"}, {"note", "Saldo"}, {"num_fat", "0"}, {"num_rf", "7"}});
    addHead(db, f, {{"ID", "F3"}, {"cogn_cli", "Bianchi"}, {"DATA_EMISSIONE", "2026-03-06"},
                    {"stato_doc", "Non emesso"}, {"TIPO_DOC", "Fattura"}, {"note", "50% acconto"},
                    {"TOTALE_NUMERICO", "80,00"}});
    addHead(db, f, {{"ID", "A_1"}, {"cogn_cli", "Verdi"}, {"DATA_EMISSIONE", "2026-01-10T09:30:00"},
                    {"stato_doc", " emesso "}, {"TIPO_DOC", "Fat.Diff."}, {"TOTALE_NUMERICO", "10,00"}});
    addHead(db, f, {{"ID", "AB1"}, {"cogn_cli", "Neri"}, {"DATA_EMISSIONE", "2026-01-11"},
                    {"stato_doc", "Emesso"}, {"TIPO_DOC", "Fattura"}, {"TOTALE_NUMERICO", "20,00"}});
    const QString d = QStringLiteral("ID_DDT");
    addHead(db, d, {{"ID", "D1"}, {"cogn_cli", "D'Amico"}, {"DATA_EMISSIONE", "2026-04-01"},
                    {"DATA_INI_TR", "2026-03-05"}, {"stato_doc", "Emesso"}, {"TIPO_DOC", "Ddt"},
                    {"VETTORE", "Celere"}, {"Luogo", "Bari"}, {"NUM_DDT", "12"}});
    addHead(db, d, {{"ID", "D2"}, {"cogn_cli", "Gallo"}, {"DATA_EMISSIONE", "2026-04-02"},
                    {"stato_doc", "Non emesso"}, {"TIPO_DOC", "Ddt"}});
}

} // namespace

class TestIssued : public QObject {
    Q_OBJECT
private slots:
    // Only F3, "Non emesso", is left out of the invoices. The rest come back in insertion order
    // whatever the case or spaces of their state.
    void issuedListsEveryCaseOfTheState()
    {
        Fixture fx;
        addDocuments(fx.db());
        QCOMPARE(codes(fx.db(), IssuedTable::Invoices, issuedDocuments(fx.db(), IssuedTable::Invoices)),
                 QStringList({"F1", "F2", "A_1", "AB1"}));
        QCOMPARE(codes(fx.db(), IssuedTable::DeliveryNotes, issuedDocuments(fx.db(), IssuedTable::DeliveryNotes)),
                 QStringList({"D1"}));
        // The grid shows the date as the user reads it, the time left out.
        const QStringList row = readRow(fx.db(), IssuedTable::Invoices,
                                        issuedDocuments(fx.db(), IssuedTable::Invoices).at(2));
        // Index 2 is A_1. Its stored "2026-01-10T09:30:00" is shown as 10/01/2026, without the
        // time.
        QCOMPARE(row.value(2), QStringLiteral("10/01/2026"));
        QCOMPARE(row.size(), int(issuedColumns(IssuedTable::Invoices).size()));
    }

    void theNumberComesFirstUnderItalianTitles()
    {
        Fixture fx;
        addDocuments(fx.db());
        // Each kind shows the number of its own counter; a document without one shows none.
        QStringList numbers;
        for (qint64 id : searchDocuments(fx.db(), IssuedTable::Invoices, QString()).ids)
            numbers << readRow(fx.db(), IssuedTable::Invoices, id).value(0);
        // An empty search returns all five invoices, F3 included. F1 shows num_fat 42, F2 shows
        // num_rf 7, and the last three have no counter and show "".
        QCOMPARE(numbers, QStringList({"42", "7", "", "", ""}));
        const std::vector<qint64> notes = issuedDocuments(fx.db(), IssuedTable::DeliveryNotes);
        QCOMPARE(readRow(fx.db(), IssuedTable::DeliveryNotes, notes.at(0)).value(0), QStringLiteral("12"));
        // A title is words, never a field's name.
        static const QRegularExpression rawName(QStringLiteral("_|^[A-Z]{2,}$|^[a-z]"));
        for (IssuedTable t : {IssuedTable::Invoices, IssuedTable::DeliveryNotes}) {
            QCOMPARE(issuedColumns(t).front().caption, QStringLiteral("Numero"));
            for (const IssuedColumn& c : issuedColumns(t))
                QVERIFY2(!c.caption.isEmpty() && !rawName.match(c.caption).hasMatch(), qPrintable(c.caption));
        }
    }

    // Each row pairs a search text with the codes expected from invoices and from delivery notes,
    // in table order.
    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("invoices");
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("apostrophe") << "D'Am" << QStringList{"F1"} << QStringList{"D1"};
        QTest::newRow("any case") << "rossi" << QStringList{"F2"} << QStringList{};
        // D1 matches through DATA_INI_TR, stored as 2026-03-05 and compared in its shown form.
        QTest::newRow("issue date as shown") << "05/03/2026" << QStringList{"F1"} << QStringList{"D1"};
        QTest::newRow("date with a time") << "10/01" << QStringList{"A_1"} << QStringList{};
        // The stored ISO text is not searched, so "2026-03" finds nothing although both dates
        // start with it.
        QTest::newRow("ISO text is not what the user sees") << "2026-03" << QStringList{} << QStringList{};
        QTest::newRow("amount with a comma") << "1.234,5" << QStringList{"F1"} << QStringList{};
        QTest::newRow("percent taken literally") << "50%" << QStringList{"F3"} << QStringList{};
        QTest::newRow("underscore taken literally") << "A_" << QStringList{"A_1"} << QStringList{};
        QTest::newRow("pending ones are found") << "Non" << QStringList{"F3"} << QStringList{"D2"};
        // "amico" lies inside "D'Amico" yet finds nothing: a match must start where a field's
        // shown text starts. "Non", "10/01" and "1.234,5" all match at the start.
        QTest::newRow("a prefix, not a part") << "amico" << QStringList{} << QStringList{};
        QTest::newRow("backslash") << "\\" << QStringList{} << QStringList{};
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, invoices);
        QFETCH(QStringList, notes);
        Fixture fx;
        addDocuments(fx.db());
        QCOMPARE(codes(fx.db(), IssuedTable::Invoices, searchDocuments(fx.db(), IssuedTable::Invoices, text).ids), invoices);
        QCOMPARE(codes(fx.db(), IssuedTable::DeliveryNotes, searchDocuments(fx.db(), IssuedTable::DeliveryNotes, text).ids),
                 notes);
    }

    void listingPrintsEachColumnAtItsPlace()
    {
        Fixture fx;
        addDocuments(fx.db());
        const IssuedListing notes = issuedListing(fx.db(), IssuedTable::DeliveryNotes);
        // The heading begins with three spaces and ends with the table's kind, "DdT".
        QCOMPARE(notes.heading, QStringLiteral("   Documenti Fiscali emessi DdT"));
        QCOMPARE(notes.records.size(), size_t(1));
        // Only D1 is issued; its first value is the issue date in shown form.
        QCOMPARE(notes.records[0].value(0), QStringLiteral("01/04/2026"));

        RecordingSurface rec;
        drawIssuedListing(rec, notes);
        rec.endDocument();
        QCOMPARE(rec.pages().size(), 1);
        const RecordedPage& page = rec.pages().first();
        // The field name carries trailing spaces. Names are drawn at kListNameX and values at
        // kListValueX on the same sheet.
        const DrawOp* name = page.findText(QStringLiteral("Data_Ini_Tr             "));
        const DrawOp* place = page.findText(QStringLiteral("Bari"));
        QVERIFY(name && place);
        QCOMPARE(name->x(), kListNameX);
        QCOMPARE(place->x(), kListValueX);
        QVERIFY(page.findText(QStringLiteral("05/03/2026")));
        // A rule of 57 underscores.
        QVERIFY(page.findText(QString(57, u'_')));
    }

    void longListingGoesOnToNewPages()
    {
        IssuedListing l;
        l.heading = QStringLiteral("Elenco");
        l.columns = QStringList{"A", "B", "C"};
        // 100 records of three columns, the third always empty, so 200 values must be printed.
        for (int i = 0; i < 100; ++i)
            l.records.push_back({QStringLiteral("a%1").arg(i), QStringLiteral("b%1").arg(i), QString()});
        RecordingSurface rec;
        drawIssuedListing(rec, l);
        rec.endDocument();
        QVERIFY(rec.pages().size() > 1);
        // The overflow starts new pages of the same document, not a second document.
        QCOMPARE(rec.documentCount(), 1);
        int values = 0;
        for (const RecordedPage& p : rec.pages()) {
            for (const DrawOp& op : p.ops) {
                // Every operation ends at least 10 units above the sheet's bottom edge.
                QVERIFY(op.p2.y() <= p.size.height() - 10);   // nothing runs off the sheet
                // Counts only non-empty texts in the value column; empty third-column values are
                // not counted.
                values += op.kind == DrawOp::Kind::Text && op.x() == kListValueX && !op.text.isEmpty();
            }
        }
        QCOMPARE(values, 200);                                // nothing is cut
        // The last record's value lands on the last page.
        QVERIFY(rec.pages().last().findText(QStringLiteral("b99")));
    }
};

QTEST_MAIN(TestIssued)
#include "test_issued.moc"
