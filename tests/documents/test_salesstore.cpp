// Stored sales documents: an invoice composed from a quote stored, reopened and rewritten with
// its rows in order; a delivery note with its transport data; codes shared by no two documents of
// either table; deletes that touch only their own rows; failed writes that leave the archive
// byte-identical; the refusals before a store; issued documents; the deferred invoice of one
// delivery note or of several.

#include "documents/deferred.h"
#include "documents/quotestore.h"
#include "documents/salesstore.h"
#include "documents/snapshot.h"
#include "platform/datafolder.h"
#include "support/testsupport.h"

#include <QFile>
#include <QtTest>

using namespace qv;

namespace {

// The four VAT slot rates used by every totals computation in these tests. Slot 0 is 22, so a
// taxable 70,00 in slot 0 gives VAT 15,40.
const SlotRates kSlots{Decimal(22), Decimal(10), Decimal(4), Decimal(0)};

// Parses a number written with a decimal comma, such as "2,5". The parse result is dereferenced
// directly, so callers pass only strings that parse.
Decimal num(const char* italian)
{
    return *Decimal::parse(QString::fromUtf8(italian));
}

// Builds a row whose every field comes from i. For i = 3 that is quantity 3, code "A3",
// description "riga w" ('z' - 3), unit price "30,50", discount 0 (3 % 3) and the given rate. The
// expected messages for row 2 quote "riga x" for this reason.
DocumentRow row(int i, const char* rate = "22")
{
    DocumentRow r;
    r.quantity = Decimal(i);
    r.code = QStringLiteral("A%1").arg(i);
    // descriptions in reverse alphabetical order: the order kept is the rows' own
    r.description = QStringLiteral("riga %1").arg(QChar(char16_t(u'z' - i)));
    r.unitPrice = *Decimal::parse(QStringLiteral("%1,50").arg(i * 10));
    r.discount = Decimal(i % 3);
    r.rate = readStoredRate(QString::fromUtf8(rate));
    return r;
}

// A complete head: customer fields, a two-line note, an hourly rate and company data, followed by
// rows 1..rows from row(). The apostrophes and the newline must come back unchanged after a store
// and a load.
SalesDocument invoice(const QString& code, int rows, DocumentKind kind = DocumentKind::Fattura)
{
    SalesDocument d;
    d.doc.kind = kind;
    d.doc.name = code;
    d.doc.date = QDate(2026, 3, 14);
    d.doc.customerCode = QStringLiteral("CL0001");
    d.doc.customerName = QStringLiteral("Anna");
    d.doc.customerSurname = QStringLiteral("D'Amico");
    d.doc.customerAddress = QStringLiteral("Via dell'Orto 3");
    d.doc.notes = QStringLiteral("riga uno\nriga due");
    d.doc.hourlyRate = QStringLiteral("30,50");
    d.companyName = QStringLiteral("D'Amico Impianti");
    d.vatNumber = QStringLiteral("01234567890");
    d.fiscalCode = QStringLiteral("DMCNNA80A41H501X");
    for (int i = 1; i <= rows; ++i)
        d.doc.rows.push_back(row(i));
    return d;
}

// Reuses the invoice head, switched to kind Ddt with no hourly rate, and adds a full transport
// block. Its rows set only quantity, code and description. Price and rate stay unset, which is why
// the stored unit price reads back empty.
SalesDocument deliveryNote(const QString& code, int rows)
{
    SalesDocument d = invoice(code, 0, DocumentKind::Ddt);
    d.doc.hourlyRate.clear();
    d.transport = {QStringLiteral("Vettore"), QStringLiteral("Vendita"), QStringLiteral("Franco"),
                   QStringLiteral("Scatola"), QStringLiteral("Rapida Srl"), QStringLiteral("Via Po 1"),
                   QStringLiteral("Torino"), QDate(2026, 3, 15), QStringLiteral("08:30"), QStringLiteral("2"),
                   QStringLiteral("12,5"), QStringLiteral("Magazzino di Rivoli")};
    for (int i = 1; i <= rows; ++i) {
        DocumentRow r;
        r.quantity = Decimal(i);
        r.code = QStringLiteral("D%1").arg(i);
        r.description = QStringLiteral("consegna %1").arg(QChar(char16_t(u'z' - i)));
        d.doc.rows.push_back(r);
    }
    return d;
}

// Totals under invoice options and kSlots. They are passed to storeNew and also used to build the
// total text the stored head is expected to hold.
Totals totalsOf(const SalesDocument& d)
{
    TotalsInput in;
    in.rows = d.doc.rows;
    in.slotRates = kSlots;
    in.options = TotalsOptions::invoice();
    return computeTotals(in);
}

// Every stored value of the sales tables, in table order.
QList<QStringList> dump(Database& db)
{
    QList<QStringList> out;
    for (const QString& table : {QStringLiteral("ID_FATTURA"), QStringLiteral("ID_DDT"), QStringLiteral("FATTURE")}) {
        // rowid is part of each line. A failed write that deleted rows and put identical values
        // back would still show up as a difference.
        const SqlRows r = db.query(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table));
        for (const QVariantList& values : r.rows) {
            QStringList line{table};
            for (const QVariant& v : values)
                line << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << line;
        }
    }
    return out;
}

// The bytes of the archive and of its journal, after a checkpoint that empties the journal.
QList<QByteArray> fileBytes(Database& db, bool checkpoint)
{
    // The TRUNCATE checkpoint copies the journal into the main file and empties the -wal, giving a
    // steady baseline. The later read skips the checkpoint, so anything a failed write left in the
    // journal appears in the bytes.
    if (checkpoint)
        db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QList<QByteArray> out;
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        QFile f(DataFolder::databaseFile() + suffix);
        out << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>"));
    }
    return out;
}

int rowCount(Database& db, const QString& code)
{
    // Counts rows whose trimmed id equals the code byte for byte. With COLLATE BINARY, "a1" and
    // "A1" are counted apart, which the delete tests depend on.
    return db.scalar(QStringLiteral("SELECT count(*) FROM FATTURE WHERE TRIM(id) = ? COLLATE BINARY"), {code}).toInt();
}

// Members are built in declaration order, so the fixture and its database exist before SalesStore
// is constructed from f.db().
struct Store {
    test::Fixture f;
    SalesStore store{f.db()};
};

} // namespace

class TestSalesStore : public QObject {
    Q_OBJECT
private slots:
    void invoiceFromQuoteStoredReopenedRewritten();
    void deliveryNoteWithTransportData();
    void codesAreUniqueAcrossBothTables();
    void deletesTouchOnlyTheirOwnRows();
    void failedWritesLeaveTheArchiveByteIdentical_data();
    void failedWritesLeaveTheArchiveByteIdentical();
    void refusedBeforeAnythingIsWritten_data();
    void refusedBeforeAnythingIsWritten();
    void issuedDocuments();
    void deferredInvoiceFromADeliveryNote();
    void deferredInvoiceOfSeveralNotes();
    void severalNotesRefused_data();
    void severalNotesRefused();
    void olderArchiveIsBroughtUpOnce();
};

void TestSalesStore::invoiceFromQuoteStoredReopenedRewritten()
{
    Store s;
    // a quote of 12 rows, stored and composed into an invoice
    Document quote;
    quote.name = QStringLiteral("Caldaia");
    quote.customerCode = QStringLiteral("CL0001");
    quote.customerName = QStringLiteral("Anna");
    quote.customerSurname = QStringLiteral("D'Amico");
    quote.customerAddress = QStringLiteral("Via dell'Orto 3");
    quote.hourlyRate = QStringLiteral("30,50");
    for (int i = 1; i <= 12; ++i)
        quote.rows.push_back(row(i));
    TotalsInput qin;
    qin.rows = quote.rows;
    qin.slotRates = kSlots;
    // The quote is stored as "Caldaia" and loaded as "caldaia", so the quote lookup ignores case.
    QVERIFY(QuoteStore(s.f.db()).storeNew(quote, computeTotals(qin)).ok());
    const auto storedQuote = QuoteStore(s.f.db()).load(QStringLiteral("caldaia"));
    QVERIFY(storedQuote);

    // Composing from a quote copies the rows unchanged and starts the invoice in state "Non
    // emesso".
    SalesDocument d = salesFromQuote(*storedQuote, DocumentKind::Fattura, QDate(2026, 3, 14));
    QCOMPARE(d.doc.rows, quote.rows);
    QCOMPARE(d.state, QStringLiteral("Non emesso"));
    // The blanks around the code are trimmed on store, and w.code reports the trimmed form.
    d.doc.name = QStringLiteral("  F-2026/001  ");
    d.companyName = QStringLiteral("D'Amico Impianti");
    // Text shaped like an SQL fragment must be stored and read back verbatim, as the full
    // comparison below checks.
    d.doc.notes = QStringLiteral("x' OR 'a'='a");
    const Totals t = totalsOf(d);
    const SalesWrite w = s.store.storeNew(d, t);
    QVERIFY2(w.ok(), qPrintable(w.message));
    QCOMPARE(w.code, QStringLiteral("F-2026/001"));

    // Loading with the code in lower case finds the invoice stored as "F-2026/001".
    auto back = s.store.load(SalesFamily::Invoices, QStringLiteral("f-2026/001"));
    QVERIFY(back);
    SalesDocument expected = d;
    expected.doc.name = QStringLiteral("F-2026/001");
    // The loaded head carries the total text computed at store time, so the expected copy gets the
    // same value.
    expected.doc.totalText = t.totalText();
    QCOMPARE(*back, expected);
    QCOMPARE(s.f.db().scalar(QStringLiteral("SELECT TOTALE_NUMERICO FROM ID_FATTURA")).toString(), t.totalText());

    // rewrite: rows reordered, one removed, the type changed to a receipt, the head changed
    SalesDocument changed = *back;
    std::reverse(changed.doc.rows.begin(), changed.doc.rows.end());
    changed.doc.rows.pop_back();
    changed.doc.kind = DocumentKind::Ricevuta;
    changed.doc.notes = QStringLiteral("nuove note");
    changed.doc.date = QDate(2026, 4, 1);
    // On rewrite the first argument decides the code, even with its trailing blank. The name
    // inside the document is not used.
    changed.doc.name = QStringLiteral("ignored: the stored code is kept");
    const SalesWrite rw = s.store.rewrite(QStringLiteral("F-2026/001 "), changed, totalsOf(changed));
    QVERIFY2(rw.ok(), qPrintable(rw.message));
    QCOMPARE(rw.code, QStringLiteral("F-2026/001"));

    back = s.store.load(SalesFamily::Invoices, QStringLiteral("F-2026/001"));
    QVERIFY(back);
    expected = changed;
    expected.doc.name = QStringLiteral("F-2026/001");
    expected.doc.totalText = totalsOf(changed).totalText();
    QCOMPARE(*back, expected);
    // Twelve rows with one removed leaves 11 rows under the code, so the rewrite replaced the old
    // rows instead of adding to them.
    QCOMPARE(rowCount(s.f.db(), QStringLiteral("F-2026/001")), 11);

    // the list line of the invoice window
    const auto list = s.store.invoiceList();
    QCOMPARE(list.size(), size_t(1));
    QCOMPARE(list.front().kind, DocumentKind::Ricevuta);
    // The list line puts code, surname, name and address into fixed-width, blank-padded columns.
    QCOMPARE(salesListLine(list.front()),
             QStringLiteral("F-2026/001            D'Amico                  Anna                     Via dell'Orto 3"));
}

void TestSalesStore::deliveryNoteWithTransportData()
{
    Store s;
    SalesDocument d = deliveryNote(QStringLiteral("DDT 7"), 10);
    // The ninth row gets a fractional quantity so that both number formats appear in the grid.
    d.doc.rows[8].quantity = num("2,5");
    QVERIFY(s.store.storeNew(d).ok());
    // quantities as the delivery-note grid writes them
    const SqlRows q = s.f.db().query(QStringLiteral("SELECT qt, unitario FROM FATTURE ORDER BY RIGA"));
    // Whole quantities below 10 are written with two digits ("01", "08"). A fraction keeps its
    // comma form ("2,5"), and 10 stays "10".
    QCOMPARE(q.rows.at(0).at(0).toString(), QStringLiteral("01"));
    QCOMPARE(q.rows.at(7).at(0).toString(), QStringLiteral("08"));
    QCOMPARE(q.rows.at(8).at(0).toString(), QStringLiteral("2,5"));
    QCOMPARE(q.rows.at(9).at(0).toString(), QStringLiteral("10"));
    // Delivery-note rows have no price, so the unit-price column is empty.
    QCOMPARE(q.rows.at(0).at(1).toString(), QString());

    auto back = s.store.load(SalesFamily::DeliveryNotes, QStringLiteral("ddt 7"));
    QVERIFY(back);
    QCOMPARE(*back, d);
    // A delivery note is stored with type text "Ddt".
    QCOMPARE(s.f.db().scalar(QStringLiteral("SELECT TIPO_DOC FROM ID_DDT")).toString(), QStringLiteral("Ddt"));

    SalesDocument changed = *back;
    changed.transport.carrier = QStringLiteral("Altro vettore");
    changed.transport.startDate = QDate(2026, 3, 20);
    changed.doc.rows.erase(changed.doc.rows.begin());
    QVERIFY(s.store.rewrite(QStringLiteral("DDT 7"), changed).ok());
    // A rewrite replaces the transport data as well as the rows, because the loaded note equals
    // the changed one.
    QCOMPARE(*s.store.load(SalesFamily::DeliveryNotes, QStringLiteral("DDT 7")), changed);
    QCOMPARE(s.store.deliveryNoteList().size(), size_t(1));
    // A delivery note appears in the note list only, never in the invoice list.
    QVERIFY(s.store.invoiceList().empty());
}

void TestSalesStore::codesAreUniqueAcrossBothTables()
{
    Store s;
    const SalesDocument a1 = invoice(QStringLiteral("A1"), 2);
    QVERIFY(s.store.storeNew(a1, totalsOf(a1)).ok());
    const auto before = dump(s.f.db());

    // taken by the invoice, whatever the case and the blanks, for a note and for an invoice
    for (const SalesDocument& d : {deliveryNote(QStringLiteral(" a1 "), 1), invoice(QStringLiteral("a1"), 1)}) {
        // Delivery notes are stored with empty totals; invoices get computed ones.
        const SalesWrite w = s.store.storeNew(d, d.doc.kind == DocumentKind::Ddt ? Totals{} : totalsOf(d));
        QCOMPARE(w.status, SalesWrite::Status::CodeTaken);
        QCOMPARE(w.message, QStringLiteral("Il codice è già in archivio!"));
    }
    // A code made only of blanks trims to empty and is refused as EmptyCode.
    QCOMPARE(s.store.storeNew(deliveryNote(QStringLiteral("   "), 1)).status, SalesWrite::Status::EmptyCode);
    // None of the refused stores above changed any of the three tables.
    QCOMPARE(dump(s.f.db()), before);

    // and the other way round
    QVERIFY(s.store.storeNew(deliveryNote(QStringLiteral("B1"), 1)).ok());
    const SalesDocument b1 = invoice(QStringLiteral("b1"), 1);
    QCOMPARE(s.store.storeNew(b1, totalsOf(b1)).status, SalesWrite::Status::CodeTaken);
    QVERIFY(s.store.codeTaken(QStringLiteral(" B1")));
    // codeTaken matches a whole code after trimming, not a prefix.
    QVERIFY(!s.store.codeTaken(QStringLiteral("B")));
    // a code is cut to 20 characters
    const SalesDocument longCode = invoice(QStringLiteral("12345678901234567890XYZ"), 1);
    // A 23-character code is cut to its first 20 characters.
    QCOMPARE(s.store.storeNew(longCode, totalsOf(longCode)).code, QStringLiteral("12345678901234567890"));
}

void TestSalesStore::deletesTouchOnlyTheirOwnRows()
{
    Store s;
    Database& db = s.f.db();
    const SalesDocument a1 = invoice(QStringLiteral("A1"), 3);
    QVERIFY(s.store.storeNew(a1, totalsOf(a1)).ok());
    QVERIFY(s.store.storeNew(deliveryNote(QStringLiteral("A2"), 2)).ok());

    // rows an older archive left behind under a code whose head was deleted belong to nobody:
    // a new document under that code shows only its own rows
    QVERIFY(db.exec(QStringLiteral("INSERT INTO FATTURE (id, qt, articolo) VALUES ('c9 ', '5', 'orfana')")));
    QVERIFY(s.store.storeNew(deliveryNote(QStringLiteral("C9"), 1)).ok());
    // Only the new note's single row is loaded. Rows spelled "c9" are not taken as belonging to
    // "C9".
    QCOMPARE(s.store.load(SalesFamily::DeliveryNotes, QStringLiteral("C9"))->doc.rows.size(), size_t(1));

    // an older archive holding the same code in both tables, rows written "a1" for the note
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ID_DDT (ID, stato_doc) VALUES ('a1', 'Non emesso')")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO FATTURE (id, qt, articolo) VALUES ('a1', '1', 'della nota')")));

    // The invoice lookup ignores case. The delete, however, removes only rows spelled exactly like
    // the invoice's stored code.
    QVERIFY(s.store.remove(SalesFamily::Invoices, QStringLiteral("a1")).ok());
    QVERIFY(!s.store.load(SalesFamily::Invoices, QStringLiteral("A1")));
    QCOMPARE(rowCount(db, QStringLiteral("A1")), 0);
    QCOMPARE(rowCount(db, QStringLiteral("a1")), 1);
    QCOMPARE(s.store.load(SalesFamily::DeliveryNotes, QStringLiteral("a1"))->doc.rows.size(), size_t(1));
    // The other note's rows are untouched by the invoice delete.
    QCOMPARE(rowCount(db, QStringLiteral("A2")), 2);

    // the same code spelled the same in both tables: the rows cannot be told apart and stay;
    // a rewrite that would replace them is refused
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ID_FATTURA (ID, TIPO_DOC, stato_doc, ID_CLIENTE) VALUES ('A2', 'Fattura', 'Non emesso', 'X')")));
    const SalesWrite rw = s.store.rewrite(QStringLiteral("A2"), deliveryNote(QStringLiteral("A2"), 1));
    // Replacing rows that two heads share is refused instead of guessed.
    QCOMPARE(rw.status, SalesWrite::Status::Refused);
    QVERIFY(s.store.remove(SalesFamily::Invoices, QStringLiteral("A2")).ok());
    // Deleting that invoice removes its head but leaves both shared rows in place.
    QCOMPARE(rowCount(db, QStringLiteral("A2")), 2);

    // With the head already gone, a second delete reports NotFound.
    QCOMPARE(s.store.remove(SalesFamily::Invoices, QStringLiteral("A2")).status, SalesWrite::Status::NotFound);
}

void TestSalesStore::failedWritesLeaveTheArchiveByteIdentical_data()
{
    // Each case gives the operation to attempt and the start its failure message must have.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow("new invoice") << "new" << "Dati non accettati dall'archivio: impossibile salvare la fattura.";
    QTest::newRow("rewrite") << "rewrite" << "Dati non accettati dall'archivio: impossibile salvare la fattura.";
    QTest::newRow("delete") << "delete" << "Dati non accettati dall'archivio: impossibile eliminare il documento.";
    QTest::newRow("deferred invoice") << "deferred" << "Dati non accettati dall'archivio: impossibile salvare la fattura differita.";
}

void TestSalesStore::failedWritesLeaveTheArchiveByteIdentical()
{
    QFETCH(QString, action);
    QFETCH(QString, message);
    Store s;
    Database& db = s.f.db();
    const SalesDocument stored = invoice(QStringLiteral("Caldaia"), 5);
    QVERIFY(s.store.storeNew(stored, totalsOf(stored)).ok());
    QVERIFY(s.store.storeNew(deliveryNote(QStringLiteral("Altro"), 2)).ok());
    // the archive refuses the last row written, or any delete of rows
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER boom BEFORE INSERT ON FATTURE WHEN NEW.articolo = 'boom' "
                                   "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
    // Any row delete aborts too, so the rewrite and delete cases fail at their row removal.
    QVERIFY(db.exec(QStringLiteral("CREATE TRIGGER boom2 BEFORE DELETE ON FATTURE "
                                   "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
    const auto rows = dump(db);
    const auto bytes = fileBytes(db, true);

    SalesDocument changed = stored;
    // Keeps the first two stored rows and adds row 9 with description "boom" as the failing last
    // row.
    changed.doc.rows.resize(2);
    changed.doc.rows.push_back(row(9));
    changed.doc.rows.back().description = QStringLiteral("boom");
    SalesWrite w;
    if (action == QLatin1String("new")) {
        changed.doc.name = QStringLiteral("Nuova");
        w = s.store.storeNew(changed, totalsOf(changed));
    } else if (action == QLatin1String("rewrite")) {
        w = s.store.rewrite(stored.doc.name, changed, totalsOf(changed));
    } else if (action == QLatin1String("delete")) {
        w = s.store.remove(SalesFamily::Invoices, stored.doc.name);
    } else {
        // A deferred invoice needs a number, from which its code is built.
        changed.number = 3;
        w = s.store.storeDeferred(changed, totalsOf(changed));
    }
    QCOMPARE(w.status, SalesWrite::Status::Failed);
    // the cause first, then what was not done, then the archive's own words
    QVERIFY2(w.message.startsWith(message), qPrintable(w.message));
    QVERIFY(w.message.contains(QStringLiteral("database or disk is full")));
    QCOMPARE(dump(db), rows);
    // The bytes are read without a checkpoint, so any write left in the journal would change them.
    QCOMPARE(fileBytes(db, false), bytes);
}

void TestSalesStore::refusedBeforeAnythingIsWritten_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QString>("rate");      // of the second row; "-" for none
    QTest::addColumn<QString>("message");   // empty: stored
    // Kinds are passed as int so they fit a data column, and are cast back with
    // DocumentKind(kind).
    const int fattura = int(DocumentKind::Fattura);
    const int rf = int(DocumentKind::Ricevuta);
    // A 7% rate matches none of the four slots, so the row is refused before anything is written.
    QTest::newRow("rate of no slot") << fattura << "CL1" << "7"
                                     << "La riga 2 (\"riga x\") ha l'aliquota Iva 7%, che non è fra le quattro aliquote: "
                                        "sceglierne una per la riga prima di salvare.";
    QTest::newRow("no rate") << rf << "" << "-"
                             << "La riga 2 (\"riga x\") non ha un'aliquota Iva: sceglierne una fra le quattro prima di "
                                "salvare.";
    // A customer code of two blanks counts as no customer.
    QTest::newRow("invoice without customer") << fattura << "  " << "10"
                                              << "Una fattura deve avere un cliente: sceglierlo con \"Elenco Clienti\" "
                                                 "(una ricevuta fiscale può essere anonima).";
    // A receipt with no customer is accepted.
    QTest::newRow("anonymous receipt") << rf << "" << "10" << "";
    // 0% is one of the four slots, so it is accepted.
    QTest::newRow("rate 0 is a slot") << fattura << "CL1" << "0" << "";
}

void TestSalesStore::refusedBeforeAnythingIsWritten()
{
    QFETCH(int, kind);
    QFETCH(QString, customer);
    QFETCH(QString, rate);
    QFETCH(QString, message);
    Store s;
    SalesDocument d = invoice(QStringLiteral("R1"), 3, DocumentKind(kind));
    d.doc.customerCode = customer;
    // "-" leaves the second row with no rate at all.
    d.doc.rows[1].rate = rate == QLatin1String("-") ? std::nullopt : readStoredRate(rate);
    const auto before = dump(s.f.db());
    const SalesWrite w = s.store.storeNew(d, totalsOf(d));
    if (message.isEmpty()) {
        QVERIFY2(w.ok(), qPrintable(w.message));
        return;
    }
    QCOMPARE(w.status, SalesWrite::Status::Refused);
    QCOMPARE(w.message, message);
    // The row index is counted from zero, so the second row is 1. It is checked only when the
    // refusal names a row.
    if (w.row)
        QCOMPARE(*w.row, 1);
    QCOMPARE(dump(s.f.db()), before);
}

void TestSalesStore::issuedDocuments()
{
    Store s;
    Database& db = s.f.db();
    const SalesDocument d = invoice(QStringLiteral("F12"), 2);
    QVERIFY(s.store.storeNew(d, totalsOf(d)).ok());
    QVERIFY(s.store.storeNew(deliveryNote(QStringLiteral("N1"), 1)).ok());
    // issued by the print, written in capitals by an older program
    QVERIFY(db.exec(QStringLiteral("UPDATE ID_FATTURA SET stato_doc = 'EMESSO', num_fat = 12")));
    QVERIFY(db.exec(QStringLiteral("UPDATE ID_DDT SET stato_doc = 'emesso'")));

    // no rewrite
    const SalesWrite rw = s.store.rewrite(QStringLiteral("F12"), d, totalsOf(d));
    QCOMPARE(rw.status, SalesWrite::Status::Refused);
    QCOMPARE(rw.message, QStringLiteral("Il documento è già stato emesso: non si può più modificare."));

    // the first question, then the second one, each defaulting to No
    const auto summary = s.store.summary(SalesFamily::Invoices, QStringLiteral("f12"));
    QCOMPARE(salesDeleteQuestion(*summary).text, QStringLiteral("Elimino > F12  D'Amico Anna ?"));
    QCOMPARE(salesDeleteQuestion(*summary).defaultAnswer, MsgAnswer::No);
    const auto before = dump(db);
    const SalesWrite first = s.store.remove(SalesFamily::Invoices, QStringLiteral("F12"));
    // Without confirmation, removing an issued document only returns a question and writes
    // nothing.
    QCOMPARE(first.status, SalesWrite::Status::NeedsAnswer);
    QVERIFY(first.question);
    QCOMPARE(first.question->text, QStringLiteral("Il documento è stato emesso con il numero 12: eliminarlo comunque?"));
    QCOMPARE(first.question->defaultAnswer, MsgAnswer::No);
    QCOMPARE(dump(db), before);
    // The third argument confirms the delete, and the rows go with the head.
    QVERIFY(s.store.remove(SalesFamily::Invoices, QStringLiteral("F12"), true).ok());
    QVERIFY(!s.store.load(SalesFamily::Invoices, QStringLiteral("F12")));
    QCOMPARE(rowCount(db, QStringLiteral("F12")), 0);

    // a note issued without a stored number
    QCOMPARE(s.store.remove(SalesFamily::DeliveryNotes, QStringLiteral("N1")).question->text,
             QStringLiteral("Il documento è stato emesso: eliminarlo comunque?"));
    // The store never shows a message itself; questions reach the caller only as return values.
    QVERIFY(s.f.messages().shown.isEmpty());
}

void TestSalesStore::deferredInvoiceFromADeliveryNote()
{
    Store s;
    Database& db = s.f.db();
    // The second article is stored as "art20 ", with lower case and a trailing blank, yet it
    // prices the row coded "ART20". The list lookup therefore trims and ignores case.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ARTICOLI_EURO (CODICE, DESCR_ESTESA, IMPONIBILE) VALUES "
                                   "('ART10', 'Valvola', '10,00'), ('art20 ', 'Raccordo', '20')")));
    SalesDocument note = deliveryNote(QStringLiteral("N 5"), 0);
    note.doc.date = QDate(2026, 3, 2);
    for (auto [q, code] : {std::pair{1, "ART10"}, std::pair{3, "ART20"}}) {
        DocumentRow r;
        r.quantity = Decimal(q);
        r.code = QString::fromLatin1(code);
        r.description = QStringLiteral("articolo");
        note.doc.rows.push_back(r);
    }
    QVERIFY(s.store.storeNew(note).ok());
    // The note is marked issued with number 7 directly in the table.
    QVERIFY(db.exec(QStringLiteral("UPDATE ID_DDT SET stato_doc = 'Emesso', NUM_DDT = 7")));
    // A note that no invoice has billed yet asks no question.
    QVERIFY(!s.store.alreadyInvoicedQuestion(QStringLiteral("N 5")));

    const auto opened = s.store.load(SalesFamily::DeliveryNotes, QStringLiteral("n 5"));
    QVERIFY(opened);
    QCOMPARE(opened->number, qint64(7));
    SalesDocument inv = deferredFromDeliveryNote(*opened);
    // The note rows carry no rate. Pricing fills in the list price and the slot-0 rate: 1 × 10 + 3
    // × 20 = 70,00 taxable, 22% VAT 15,40, total 85,40.
    const DeferredPricing priced = priceFromList(inv.doc.rows, listPrices(db, inv.doc.rows), kSlots[0]);
    QVERIFY(priced.unpriced.empty());
    inv.doc.rows = priced.rows;
    const Totals t = totalsOf(inv);
    // Cell 4 of a totals row holds its amount, 3 × 20 = 60,00 for the second row.
    QCOMPARE(t.rows.at(0).cells()[4], QStringLiteral("10,00"));
    QCOMPARE(t.rows.at(1).cells()[4], QStringLiteral("60,00"));
    QCOMPARE(t.taxableText(), QStringLiteral("70,00"));
    QCOMPARE(t.vatText(), QStringLiteral("15,40"));
    QCOMPARE(t.totalText(), QStringLiteral("85,40"));

    // checked before printing: an invoice needs the note's customer
    SalesDocument anonymous = inv;
    anonymous.doc.customerCode.clear();
    QCOMPARE(checkSalesDocument(anonymous, t).status, SalesWrite::Status::Refused);
    QVERIFY(checkSalesDocument(inv, t).ok());

    // issued: number 5, the note's date printed as "Data emissione"
    inv.number = 5;
    inv.payment = QStringLiteral("RB 30 gg");
    const SalesWrite w = s.store.storeDeferred(inv, t);
    QVERIFY2(w.ok(), qPrintable(w.message));
    QCOMPARE(w.code, QStringLiteral("FD5/2026"));
    const auto back = s.store.load(SalesFamily::Invoices, QStringLiteral("fd5/2026"));
    QVERIFY(back);
    QCOMPARE(back->doc.kind, DocumentKind::FatturaDifferita);
    QCOMPARE(back->doc.rows, priced.rows);
    QCOMPARE(back->deliveryNoteCode, QStringLiteral("N 5"));
    QCOMPARE(back->number, qint64(5));
    QCOMPARE(back->deliveryNoteNumber, qint64(7));
    QVERIFY(back->issued());
    // The head stores the note's date in ISO form, the type text "Fat.Diff." and the total in both
    // total columns.
    const SqlRows head = db.query(QStringLiteral("SELECT DATA_EMISSIONE, TIPO_DOC, TOTALE_EURO, TOTALE_NUMERICO FROM ID_FATTURA"));
    QCOMPARE(head.rows.at(0), (QVariantList{QStringLiteral("2026-03-02"), QStringLiteral("Fat.Diff."),
                                            QStringLiteral("85,40"), QStringLiteral("85,40")}));
    // the invoice window does not list it; the note now asks before being invoiced again
    QVERIFY(s.store.invoiceList().empty());
    // The question is found even with a trailing blank in the code. It names the invoice and its
    // date, and defaults to No.
    const auto again = s.store.alreadyInvoicedQuestion(QStringLiteral("N 5 "));
    QVERIFY(again);
    QCOMPARE(again->text, QStringLiteral("Il DdT N 5 è già stato fatturato con la fattura differita FD5/2026 del "
                                         "02/03/2026: fatturarlo di nuovo?"));
    QCOMPARE(again->defaultAnswer, MsgAnswer::No);
    // a number used again in the same year gets a code of its own
    QCOMPARE(s.store.storeDeferred(inv, t).code, QStringLiteral("FD5/2026-2"));

    // what the print receives
    const DocumentSnapshot snap = makeSnapshot(*back, CustomerBlock{}, totalsOf(*back), kSlots);
    QCOMPARE(snap.code, QStringLiteral("FD5/2026"));
    QCOMPARE(snap.deliveryNoteNumber, qint64(7));
    QCOMPARE(snap.rows.at(1).row.quantity, Decimal(3));
    // The whole taxable amount sits in slot 0 at 22%, and slot 1 is marked unused.
    QCOMPARE(snap.vatSlots[0].slotRate, std::optional<Decimal>(Decimal(22)));
    QCOMPARE(formatA(snap.vatSlots[0].taxable), QStringLiteral("70,00"));
    QCOMPARE(formatA(snap.vatSlots[0].vat), QStringLiteral("15,40"));
    QVERIFY(!snap.vatSlots[1].used);
    QCOMPARE(formatA(snap.total), QStringLiteral("85,40"));

    // a row that is no article keeps its own price (0 until typed), never the previous row's
    std::vector<DocumentRow> rows = priced.rows;
    DocumentRow free;
    free.quantity = Decimal(1);
    free.description = QStringLiteral("Trasporto");
    rows.push_back(free);
    rows.push_back(free);
    rows.back().unitPrice = num("7,50");
    const DeferredPricing again2 = priceFromList(rows, listPrices(db, rows));
    QCOMPARE(again2.unpriced, (std::vector<int>{2, 3}));
    QCOMPARE(again2.rows[2].unitPrice, Decimal(0));
    QCOMPARE(again2.rows[3].unitPrice, num("7,50"));
}

// An issued delivery note of CL0001 with two rows, stored.
SalesDocument issuedNote(Store& s, const QString& code, qint64 number, const QDate& date)
{
    SalesDocument note = deliveryNote(code, 2);
    note.doc.date = date;
    note.state = QString::fromUtf8(kStatoEmesso);
    note.number = number;
    if (!s.store.storeNew(note).ok()
        || !s.f.db().exec(QStringLiteral("UPDATE ID_DDT SET stato_doc = 'Emesso', NUM_DDT = ? WHERE ID = ?"),
                          {number, code}))
        return {};
    return *s.store.load(SalesFamily::DeliveryNotes, code);
}

void TestSalesStore::deferredInvoiceOfSeveralNotes()
{
    Store s;
    const SalesDocument first = issuedNote(s, QStringLiteral("N12"), 12, QDate(2026, 12, 3));
    const SalesDocument second = issuedNote(s, QStringLiteral("N15"), 15, QDate(2026, 12, 10));
    QVERIFY(first.issued() && second.issued());

    // grouped by note in the order chosen, each group under a row naming the note
    const DeferredFromNotes made = deferredFromDeliveryNotes({second, first});
    QVERIFY2(made.invoice, qPrintable(made.error));
    SalesDocument inv = *made.invoice;
    QStringList descriptions;
    for (const DocumentRow& r : inv.doc.rows)
        descriptions << r.description;
    // Each group opens with a heading row naming number and date, followed by the note's rows in
    // order: "consegna y" ('z' - 1), then "consegna x".
    QCOMPARE(descriptions, (QStringList{"DdT n. 15 del 10/12/2026", "consegna y", "consegna x",
                                        "DdT n. 12 del 03/12/2026", "consegna y", "consegna x"}));
    QCOMPARE(inv.deliveryNoteCode, QStringLiteral("N15"));

    // the heading rows add nothing and pass the checks before printing
    const DeferredPricing priced = priceFromList(inv.doc.rows, {}, kSlots[0]);
    inv.doc.rows = priced.rows;
    // Indices 0 and 3 are the heading rows. The note rows at 1, 2, 4 and 5 get price 10.
    for (size_t i : {1, 2, 4, 5})
        inv.doc.rows[i].unitPrice = Decimal(10);
    const Totals t = totalsOf(inv);
    QCOMPARE(t.taxableText(), QStringLiteral("60,00"));   // (1 + 2) × 10 for each note
    // A heading row adds nothing, so this cell of its totals line shows 0,00.
    QCOMPARE(t.rows.at(0).cells()[6], QStringLiteral("0,00"));
    QVERIFY(checkSalesDocument(inv, t).ok());

    // stored with every note linked; the first stays the invoice's own note for older readers
    inv.number = 9;
    const SalesWrite w = s.store.storeDeferred(inv, t);
    QVERIFY2(w.ok(), qPrintable(w.message));
    const auto back = s.store.load(SalesFamily::Invoices, w.code);
    QVERIFY(back);
    // Every note is linked with its number and date, in the chosen order.
    QCOMPARE(back->deliveryNotes, (std::vector<DeliveryNoteRef>{{"N15", 15, QDate(2026, 12, 10)},
                                                                {"N12", 12, QDate(2026, 12, 3)}}));
    QCOMPARE(back->deliveryNoteCode, QStringLiteral("N15"));
    QCOMPARE(back->doc.rows, inv.doc.rows);
    // both notes are now invoiced: opening either asks first
    for (const char* code : {"N12", "n15"})
        QVERIFY(s.store.alreadyInvoicedQuestion(QString::fromLatin1(code)));
    QCOMPARE(makeSnapshot(*back, {}, t, kSlots).deliveryNotes, back->deliveryNotes);

    // deleted, the invoice takes its links along
    QCOMPARE(s.store.remove(SalesFamily::Invoices, w.code, true).status, SalesWrite::Status::Done);
    QVERIFY(s.store.invoicesOfDeliveryNote(QStringLiteral("N12")).empty());
    QCOMPARE(s.f.db().scalar(QStringLiteral("SELECT count(*) FROM FATTURE_DDT")).toInt(), 0);
}

void TestSalesStore::severalNotesRefused_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("not issued") << "draft" << "Il DdT N20 non è ancora stato emesso: si fatturano solo DdT emessi.";
    QTest::newRow("another customer")
        << "customer" << "Il DdT N20 è di un altro cliente: una fattura differita fattura i DdT di un solo cliente.";
    QTest::newRow("twice") << "twice" << "Il DdT N12 è già fra quelli della fattura.";
    QTest::newRow("none") << "none" << "Scegliere almeno un DdT da fatturare.";
}

void TestSalesStore::severalNotesRefused()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    Store s;
    const SalesDocument first = issuedNote(s, QStringLiteral("N12"), 12, QDate(2026, 12, 3));
    SalesDocument other = issuedNote(s, QStringLiteral("N20"), 20, QDate(2026, 12, 4));
    std::vector<SalesDocument> notes{first, other};
    // Each fault is applied to the second note only.
    if (fault == QLatin1String("draft"))
        notes[1].state = QString::fromUtf8(kStatoNonEmesso);
    else if (fault == QLatin1String("customer"))
        notes[1].doc.customerCode = QStringLiteral("CL0002");
    else if (fault == QLatin1String("twice"))
        notes[1] = first;
    else
        notes.clear();
    const DeferredFromNotes made = deferredFromDeliveryNotes(notes);
    QVERIFY(!made.invoice);
    QCOMPARE(made.error, message);
}

void TestSalesStore::olderArchiveIsBroughtUpOnce()
{
    Store s;
    Database& db = s.f.db();
    // an archive of the former program: no delivery-note number, no row sequence, no indexes
    QVERIFY(db.exec(QStringLiteral("DROP INDEX IX_FATTURE_CODICE")));
    QVERIFY(db.exec(QStringLiteral("DROP INDEX IX_ID_DDT_CODICE")));
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE ID_DDT DROP COLUMN NUM_DDT")));
    QVERIFY(db.exec(QStringLiteral("ALTER TABLE FATTURE DROP COLUMN RIGA")));
    QVERIFY(db.exec(QStringLiteral("DROP TABLE FATTURE_DDT")));
    // The code is padded with trailing blanks, and the rows below spell it with fewer blanks.
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ID_DDT (ID, stato_doc) VALUES ('Vecchio            ', 'Emesso')")));
    // a deferred invoice that billed one note, named in RIF_DDT only
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ID_FATTURA (ID, TIPO_DOC, stato_doc, ID_CLIENTE, RIF_DDT) VALUES "
                                   "('FD3/2025 ', 'Fat.Diff.', 'Emesso', 'CL0001', ' vecchio')")));
    // Rows inserted in the order zeta, alfa, emme; with no RIGA column, only rowid orders them.
    for (const char* description : {"zeta", "alfa", "emme"})
        QVERIFY(db.exec(QStringLiteral("INSERT INTO FATTURE (id, qt, articolo) VALUES ('Vecchio   ', '1', ?)"),
                        {QString::fromLatin1(description)}));

    QVERIFY(upgradeSalesStore(db).ok);
    QVERIFY(db.columnExists(QStringLiteral("ID_DDT"), QStringLiteral("NUM_DDT")));
    // rows without a sequence come back in table order
    const auto old = s.store.load(SalesFamily::DeliveryNotes, QStringLiteral("vecchio"));
    QVERIFY(old);
    QCOMPARE(old->doc.rows.size(), size_t(3));
    // "alfa" comes second, so the insertion order is kept rather than alphabetical order.
    QCOMPARE(old->doc.rows[1].description, QStringLiteral("alfa"));
    // A note from before the number column reads back with number 0.
    QCOMPARE(old->number, qint64(0));
    // the old deferred invoice's note is its first linked note
    const auto oldInvoice = s.store.load(SalesFamily::Invoices, QStringLiteral("FD3/2025"));
    QVERIFY(oldInvoice);
    // The RIF_DDT reference becomes a link with number 0 and no date.
    QCOMPARE(oldInvoice->deliveryNotes, (std::vector<DeliveryNoteRef>{{"vecchio", 0, QDate()}}));
    // The link is found whatever the case of the note code.
    QCOMPARE(s.store.invoicesOfDeliveryNote(QStringLiteral("VECCHIO")).size(), size_t(1));

    // once brought up, the upgrade writes nothing
    const auto bytes = fileBytes(db, true);
    QVERIFY(upgradeSalesStore(db).ok);
    // A second upgrade changes no byte of the archive or of its journal.
    QCOMPARE(fileBytes(db, false), bytes);
}

QTEST_GUILESS_MAIN(TestSalesStore)
#include "test_salesstore.moc"
