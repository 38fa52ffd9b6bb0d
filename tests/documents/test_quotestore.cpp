// Stored quotes: store, reopen, rewrite, delete, names that are only names, a failed rewrite
// that changes nothing, and an older archive with two quotes of the same trimmed name.

#include "documents/quotestore.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

namespace {

DocumentRow row(int i, const QString& rate = QStringLiteral("22"))
{
    DocumentRow r;
    r.quantity = Decimal(i);
    r.code = QStringLiteral("A%1").arg(i);
    // descriptions in reverse alphabetical order: the order kept is the rows' own
    r.description = QStringLiteral("riga %1").arg(QChar(char16_t(u'z' - i)));
    r.unitPrice = *Decimal::parse(QStringLiteral("%1,50").arg(i * 10));
    r.discount = Decimal(i % 3);
    r.rate = readStoredRate(rate);
    return r;
}

Document quote(const QString& name, int rows)
{
    Document d;
    d.name = name;
    d.date = QDate(2026, 3, 14);
    d.deliveryDate = QDate(2026, 3, 20);
    d.customerCode = QStringLiteral("CL0001");
    d.customerName = QStringLiteral("Anna");
    d.customerSurname = QStringLiteral("D'Amico");
    d.customerAddress = QStringLiteral("Via dell'Orto 3");
    d.notes = QStringLiteral("riga uno\nriga due");
    d.hourlyRate = QStringLiteral("30,50");
    for (int i = 1; i <= rows; ++i)
        d.rows.push_back(row(i));
    return d;
}

Totals totalsOf(const Document& d)
{
    TotalsInput in;
    in.rows = d.rows;
    in.slotRates = {Decimal(22), Decimal(10), Decimal(4), Decimal(0)};
    in.customerDiscount = readStoredNumber(d.customerDiscount);
    return computeTotals(in);
}

// Every stored value of both quote tables, in table order.
QList<QStringList> snapshot(Database& db)
{
    QList<QStringList> out;
    for (const QString& table : {QStringLiteral("ID_PREV"), QStringLiteral("PREVENTIVI")}) {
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

struct Store {
    test::Fixture f;
    QuoteStore store{f.db()};
    Store() { QVERIFY(upgradeQuoteStore(f.db()).ok); }
};

} // namespace

class TestQuoteStore : public QObject {
    Q_OBJECT
private slots:
    void storeReopenRewriteReopen();
    void namesAreOnlyNames();
    void failedRewriteChangesNothing();
    void deleteThenStoreUnderTheSameName();
    void olderArchiveWithCollidingNames();
};

void TestQuoteStore::storeReopenRewriteReopen()
{
    Store s;
    Document d = quote(QStringLiteral("  D'Amico tv  "), 12);
    d.customerDiscount = QStringLiteral("12,5");
    const Totals t = totalsOf(d);
    const QuoteWrite w = s.store.storeNew(d, t);
    QVERIFY2(w.ok(), qPrintable(w.message));
    QCOMPARE(w.name, QStringLiteral("D'Amico tv"));

    auto back = s.store.load(QStringLiteral("d'amico TV"));
    QVERIFY(back);
    QCOMPARE(back->name, QStringLiteral("D'Amico tv"));
    QCOMPARE(back->date, d.date);
    QCOMPARE(back->deliveryDate, d.deliveryDate);
    QCOMPARE(back->notes, d.notes);
    QCOMPARE(back->customerDiscount, QStringLiteral("12,5"));
    QCOMPARE(back->totalText, t.totalText());
    // the rows come back in their order, with the customer discount they were computed with
    QCOMPARE(back->rows.size(), d.rows.size());
    for (size_t i = 0; i < d.rows.size(); ++i) {
        DocumentRow expected = d.rows[i];
        expected.discount = *Decimal::parse(u"12,5");
        QCOMPARE(back->rows[i], expected);
    }
    QCOMPARE(totalsOf(*back).total, t.total);

    // rewrite: rows reordered, one removed, the head changed; the name stays as stored
    Document changed = *back;
    changed.customerDiscount.clear();
    std::reverse(changed.rows.begin(), changed.rows.end());
    changed.rows.pop_back();
    changed.rows.front().rate.reset();
    changed.notes = QStringLiteral("nuove note");
    changed.deliveryDate = QDate(2026, 4, 1);
    const QuoteWrite rw = s.store.rewrite(QStringLiteral("D'AMICO TV"), changed, totalsOf(changed));
    QVERIFY2(rw.ok(), qPrintable(rw.message));
    QCOMPARE(rw.name, QStringLiteral("D'Amico tv"));

    back = s.store.load(QStringLiteral("D'Amico tv"));
    QVERIFY(back);
    QCOMPARE(*back, [&] { Document e = changed; e.totalText = totalsOf(changed).totalText(); return e; }());
    QCOMPARE(s.store.list().size(), size_t(1));
    QCOMPARE(s.f.db().scalar(QStringLiteral("SELECT count(*) FROM PREVENTIVI")).toInt(), 11);
}

void TestQuoteStore::namesAreOnlyNames()
{
    Store s;
    const QStringList names{QStringLiteral("D'Amico"), QStringLiteral("x' OR 'a'='a"), QStringLiteral("50%_*")};
    for (const QString& n : names) {
        const Document d = quote(n, 2);
        QVERIFY(s.store.storeNew(d, totalsOf(d)).ok());
    }
    QCOMPARE(s.store.list().size(), size_t(3));
    for (const QString& n : names)
        QCOMPARE(s.store.load(n)->name, n);
    QVERIFY(!s.store.exists(QStringLiteral("50%")));

    // taken without regard to case and blanks; nothing is written
    const Document again = quote(QStringLiteral(" d'amico "), 1);
    const auto before = snapshot(s.f.db());
    const QuoteWrite w = s.store.storeNew(again, totalsOf(again));
    QCOMPARE(w.status, QuoteWrite::Status::NameTaken);
    QCOMPARE(w.message, QStringLiteral("Il nome è già in archivio!"));
    QCOMPARE(s.store.storeNew(quote(QStringLiteral("   "), 1), totalsOf(again)).status, QuoteWrite::Status::EmptyName);
    QCOMPARE(snapshot(s.f.db()), before);

    // the list line and the delete question
    const auto sum = s.store.summary(QStringLiteral("D'Amico"));
    QCOMPARE(quoteListLine(*sum), QStringLiteral("D'Amico               D'Amico                  Anna                     Via dell'Orto 3"));
    QCOMPARE(quoteDeleteQuestion(*sum), QStringLiteral("Elimino > D'Amico  D'Amico Anna ?"));
}

void TestQuoteStore::failedRewriteChangesNothing()
{
    Store s;
    const Document d = quote(QStringLiteral("Caldaia"), 5);
    QVERIFY(s.store.storeNew(d, totalsOf(d)).ok());
    const Document other = quote(QStringLiteral("Altro"), 2);
    QVERIFY(s.store.storeNew(other, totalsOf(other)).ok());
    QVERIFY(s.f.db().exec(QStringLiteral(
        "CREATE TRIGGER boom BEFORE INSERT ON PREVENTIVI WHEN NEW.articolo = 'boom' "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
    const auto before = snapshot(s.f.db());

    Document changed = d;
    changed.notes = QStringLiteral("cambiate");
    changed.rows.resize(2);
    changed.rows.push_back(row(9));
    changed.rows.back().description = QStringLiteral("boom");
    const QuoteWrite w = s.store.rewrite(d.name, changed, totalsOf(changed));
    QCOMPARE(w.status, QuoteWrite::Status::Failed);
    // the archive's cause first, then what was not done, then the archive's own words
    QVERIFY2(w.message.startsWith(QStringLiteral("Dati non accettati dall'archivio: impossibile salvare il preventivo.")),
             qPrintable(w.message));
    QVERIFY(w.message.contains(QStringLiteral("database or disk is full")));
    QCOMPARE(snapshot(s.f.db()), before);

    // the same failure on a new quote stores no head
    changed.name = QStringLiteral("Nuovo");
    QCOMPARE(s.store.storeNew(changed, totalsOf(changed)).status, QuoteWrite::Status::Failed);
    QCOMPARE(snapshot(s.f.db()), before);
    QCOMPARE(s.store.rewrite(QStringLiteral("mai salvato"), d, totalsOf(d)).status, QuoteWrite::Status::NotFound);

    // amounts beyond what the program stores are refused before anything is written
    Document huge = quote(QStringLiteral("Enorme"), 1);
    huge.rows.front().unitPrice = *Decimal::parse(u"999.999.999.999,99");
    const QuoteWrite big = s.store.storeNew(huge, totalsOf(huge));
    QCOMPARE(big.status, QuoteWrite::Status::Failed);
    QCOMPARE(big.message, QStringLiteral("Importo troppo alto"));
    QCOMPARE(s.store.rewrite(d.name, huge, totalsOf(huge)).message, QStringLiteral("Importo troppo alto"));
    QCOMPARE(snapshot(s.f.db()), before);
}

void TestQuoteStore::deleteThenStoreUnderTheSameName()
{
    Store s;
    const Document d = quote(QStringLiteral("Lavatrice"), 4);
    const Document keep = quote(QStringLiteral("Lavatrice 2"), 3);
    QVERIFY(s.store.storeNew(d, totalsOf(d)).ok());
    QVERIFY(s.store.storeNew(keep, totalsOf(keep)).ok());
    QVERIFY(s.store.remove(QStringLiteral(" LAVATRICE")).ok());
    QVERIFY(!s.store.load(QStringLiteral("Lavatrice")));
    QCOMPARE(s.store.remove(QStringLiteral("Lavatrice")).status, QuoteWrite::Status::NotFound);
    QCOMPARE(s.store.load(QStringLiteral("Lavatrice 2"))->rows.size(), size_t(3));

    const Document fresh = quote(QStringLiteral("Lavatrice"), 1);
    QVERIFY(s.store.storeNew(fresh, totalsOf(fresh)).ok());
    QCOMPARE(s.store.load(QStringLiteral("Lavatrice"))->rows, fresh.rows);
}

void TestQuoteStore::olderArchiveWithCollidingNames()
{
    test::Fixture f;
    Database& db = f.db();
    // an archive not yet brought up: only the old unique index on the name as written
    QVERIFY(db.execScript(QStringLiteral("DROP INDEX IF EXISTS IX_ID_PREV_NOME; DROP INDEX IF EXISTS IX_PREVENTIVI_NOME")));
    // an older archive: padded and trimmed names, rows without a sequence, in table order
    const QString padded = QStringLiteral("Frigo").leftJustified(20);
    for (const auto& [id, article] : {std::pair{padded, QStringLiteral("primo a")}, {QStringLiteral("FRIGO"), QStringLiteral("secondo a")},
                                      {padded, QStringLiteral("primo b")}, {QStringLiteral("FRIGO"), QStringLiteral("secondo b")}})
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PREVENTIVI (ID, qt, articolo, unitario, PERCENT_IVA) VALUES (?, '01', ?, '10', '22')"),
                        {id, article}));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ID_PREV (ID, cogn_cli) VALUES (?, 'Primo')"), {padded}));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ID_PREV (ID, cogn_cli) VALUES ('FRIGO', 'Secondo')")));
    QVERIFY(db.exec(QStringLiteral("INSERT INTO ID_PREV (ID, cogn_cli) VALUES ('Frigo (2)', 'Terzo')")));

    const QuoteStoreUpgrade up = upgradeQuoteStore(db);
    QVERIFY2(up.ok, qPrintable(up.error));
    QCOMPARE(up.renamed, QStringList{QStringLiteral("FRIGO → FRIGO (3)")});
    QVERIFY(up.report.contains(QStringLiteral("FRIGO → FRIGO (3)")));

    QuoteStore store(db);
    QCOMPARE(store.list().size(), size_t(3));
    auto descriptions = [&](const QString& name) {
        QStringList out;
        const auto d = store.load(name);
        for (const DocumentRow& r : d->rows)
            out << r.description;
        return out;
    };
    QCOMPARE(descriptions(QStringLiteral("frigo")), (QStringList{QStringLiteral("primo a"), QStringLiteral("primo b")}));
    QCOMPARE(descriptions(QStringLiteral("Frigo (3)")), (QStringList{QStringLiteral("secondo a"), QStringLiteral("secondo b")}));
    QCOMPARE(store.load(QStringLiteral("frigo"))->rows.front().quantity, Decimal(1));

    // a second run finds nothing to do and reports nothing
    const QuoteStoreUpgrade again = upgradeQuoteStore(db);
    QVERIFY(again.ok && again.renamed.isEmpty() && again.report.isEmpty());
    // and the trimmed name is now unique in the archive itself
    QVERIFY(!db.exec(QStringLiteral("INSERT INTO ID_PREV (ID) VALUES ('frigo ')")));
}

QTEST_GUILESS_MAIN(TestQuoteStore)
#include "test_quotestore.moc"
