// A copy of an issued document reproduces it as it was issued: the customer data kept in the
// document's head (not the customer's record as it reads today, except for heads of older
// archives that keep none), and the deferred invoice's duplicate with its marker, its number and
// the issue date it printed.

#include "documents/deferred.h"
#include "documents/salesstore.h"
#include "documents/snapshot.h"
#include "documents/totals.h"
#include "platform/drawing/recordingsurface.h"
#include "printing/documentpages.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

namespace {

const SlotRates kSlots{Decimal(22), Decimal(10), Decimal(4), Decimal(0)};

SalesDocument document(DocumentKind kind, const QString& code)
{
    SalesDocument d;
    d.doc.kind = kind;
    d.doc.name = code;
    d.doc.date = QDate(2026, 3, 10);
    d.doc.customerCode = QStringLiteral("CL1");
    d.doc.customerName = QStringLiteral("Anna");
    d.doc.customerSurname = QStringLiteral("Bianchi");
    d.doc.customerAddress = QStringLiteral("Via Roma 1");
    d.companyName = QStringLiteral("Bianchi Impianti");
    d.fiscalCode = QStringLiteral("BNCNNA80A41H501X");
    d.vatNumber = QStringLiteral("01234567890");
    d.postalCode = QStringLiteral("40121");
    d.town = QStringLiteral("Bologna");
    d.province = QStringLiteral("BO");
    DocumentRow r;
    r.quantity = Decimal(2);
    r.code = QStringLiteral("A1");
    r.description = QStringLiteral("Valvola");
    r.unitPrice = Decimal(10);
    r.rate = Decimal(22);
    d.doc.rows = {r};
    return d;
}

Totals totalsOf(const SalesDocument& d)
{
    TotalsInput in;
    in.rows = d.doc.rows;
    in.slotRates = kSlots;
    in.options = TotalsOptions::invoice();
    return computeTotals(in);
}

// What the window would show for a stored document: its snapshot with the customer as the
// customer's record reads now.
DocumentSnapshot shownToday(const SalesDocument& d)
{
    CustomerBlock today;
    today.code = QStringLiteral("CL1");
    today.surname = QStringLiteral("Verdi");
    today.name = QStringLiteral("Carla");
    today.address = QStringLiteral("Piazza Nuova 9");
    today.town = QStringLiteral("Parma");
    return makeSnapshot(d, today, totalsOf(d), kSlots);
}

QStringList textsOf(const RecordingSurface& s)
{
    QStringList out;
    for (const RecordedPage& page : s.pages())
        for (const DrawOp& op : page.ops)
            if (op.kind == DrawOp::Kind::Text)
                out << op.text;
    return out;
}

} // namespace

class TestIssuedCopy : public QObject {
    Q_OBJECT
private slots:
    void duplicateKeepsTheCustomerOfTheIssue();
    void deferredInvoiceDuplicate();
};

void TestIssuedCopy::duplicateKeepsTheCustomerOfTheIssue()
{
    test::Fixture f;
    Database& db = f.db();
    QVERIFY(db.exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, INDIRIZZO, RAG_SOC, C_FISCALE, P_IVA) "
                                   "VALUES ('CL1', 'Verdi', 'Carla', 'Piazza Nuova 9', '', 'VRDCRL', '')")));
    SalesStore store(db);
    const SalesDocument issued = document(DocumentKind::Fattura, QStringLiteral("F1"));
    QVERIFY(store.storeNew(issued, totalsOf(issued)).ok());
    QVERIFY(db.exec(QStringLiteral("UPDATE ID_FATTURA SET stato_doc = 'Emesso', num_fat = 7")));

    // the customer has since changed name and address: the duplicate keeps those of the issue
    const auto stored = store.load(SalesFamily::Invoices, QStringLiteral("F1"));
    QVERIFY(stored);
    const DocumentSnapshot copy = issuedSnapshot(shownToday(*stored), *stored);
    QCOMPARE(copy.customer.surname, QStringLiteral("Bianchi"));
    QCOMPARE(copy.customer.name, QStringLiteral("Anna"));
    QCOMPARE(copy.customer.address, QStringLiteral("Via Roma 1"));
    QCOMPARE(copy.customer.companyName, QStringLiteral("Bianchi Impianti"));
    QCOMPARE(copy.customer.fiscalCode, QStringLiteral("BNCNNA80A41H501X"));
    QCOMPARE(copy.customer.vatNumber, QStringLiteral("01234567890"));
    QCOMPARE(copy.customer.postalCode, QStringLiteral("40121"));
    QCOMPARE(copy.customer.town, QStringLiteral("Bologna"));
    QCOMPARE(copy.customer.province, QStringLiteral("BO"));
    QCOMPARE(copy.number, qint64(7));

    // a head of an older archive that keeps no customer data: the record stands in
    QVERIFY(db.exec(QStringLiteral("UPDATE ID_FATTURA SET nome_cli = '', cogn_cli = NULL, RAG_SOC = ' ', "
                                   "indirizzo = '', cf = '', piva = '', cap_cli = NULL, citta_cli = '', prov_cli = ''")));
    const auto old = store.load(SalesFamily::Invoices, QStringLiteral("F1"));
    QVERIFY(old);
    QCOMPARE(old->doc.customerSurname, QStringLiteral("Verdi"));
    QCOMPARE(old->doc.customerName, QStringLiteral("Carla"));
    QCOMPARE(old->doc.customerAddress, QStringLiteral("Piazza Nuova 9"));
    QCOMPARE(old->fiscalCode, QStringLiteral("VRDCRL"));
    QCOMPARE(issuedSnapshot(shownToday(*old), *old).customer.surname, QStringLiteral("Verdi"));
}

void TestIssuedCopy::deferredInvoiceDuplicate()
{
    test::Fixture f;
    Database& db = f.db();
    SalesStore store(db);
    SalesDocument note = document(DocumentKind::Ddt, QStringLiteral("D1"));
    note.transport.startDate = QDate(2026, 3, 12);
    QVERIFY(store.storeNew(note).ok());
    QVERIFY(db.exec(QStringLiteral("UPDATE ID_DDT SET stato_doc = 'Emesso', NUM_DDT = 12")));
    const auto storedNote = store.load(SalesFamily::DeliveryNotes, QStringLiteral("D1"));
    QVERIFY(storedNote);

    // issued as the deferred window issues it: the note's date, number 5; the duplicate names the
    // note by its number and date
    SalesDocument deferred = deferredFromDeliveryNote(*storedNote);
    deferred.doc.rows = document(DocumentKind::Fattura, {}).doc.rows;
    deferred.number = 5;
    deferred.state = QString::fromUtf8(kStatoEmesso);
    const SalesWrite w = store.storeDeferred(deferred, totalsOf(deferred));
    QVERIFY2(w.ok(), qPrintable(w.message));

    // opened again in the invoice window, which has no transport data of its own
    const auto stored = store.load(SalesFamily::Invoices, w.code);
    QVERIFY(stored);
    SalesDocument shown = *stored;
    shown.transport = {};
    const DocumentSnapshot copy = issuedSnapshot(shownToday(shown), *stored);

    PageOptions o;
    o.use = PageUse::Duplicate;
    o.number = copy.number;
    RecordingSurface s;
    QVERIFY(composeDocument(s, copy, defaultLayout(LayoutKind::Fiscal), DocumentPrintCompany{}, o));
    const QStringList texts = textsOf(s);
    QVERIFY2(texts.contains(QStringLiteral("Duplicato Fattura differita, DdT n. 12 del 10/03/2026")), qPrintable(texts.join('|')));
    QVERIFY2(texts.contains(QStringLiteral("Data emissione 12/03/2026")), qPrintable(texts.join('|')));
    QVERIFY(texts.contains(QStringLiteral("Num. Progres. 5")));
    QVERIFY(texts.contains(QStringLiteral("Bianchi")));
}

QTEST_MAIN(TestIssuedCopy)
#include "test_issuedcopy.moc"
