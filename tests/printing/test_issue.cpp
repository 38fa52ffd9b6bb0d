// Issuing: an invoice in three copies takes one number, unloads its stock once (exactly, skipping
// rows without a code or stock record, refusing to go below zero) and stores its payment with no
// leftover date; a second issue is refused with nothing changed; a failure halfway leaves the
// archive byte-identical; copies and counters that cannot be used take nothing; the unloading
// question; the delivery note, the deferred invoice and the quote.

#include "documents/counters.h"
#include "documents/salesstore.h"
#include "platform/datafolder.h"
#include "printing/issue.h"
#include "support/testsupport.h"

#include <QFile>
#include <QtTest>

using namespace qv;

namespace {

const SlotRates kSlots{Decimal(22), Decimal(10), Decimal(4), Decimal(0)};

Decimal num(const char* italian)
{
    return *Decimal::parse(QString::fromUtf8(italian));
}

DocumentRow row(const char* qty, const char* code, const char* price = "10,00")
{
    DocumentRow r;
    r.quantity = num(qty);
    r.code = QString::fromUtf8(code);
    r.description = QStringLiteral("articolo ") + r.code;
    r.unitPrice = num(price);
    r.rate = Decimal(22);
    return r;
}

Totals totalsOf(const std::vector<DocumentRow>& rows)
{
    TotalsInput in;
    in.rows = rows;
    in.slotRates = kSlots;
    in.options = TotalsOptions::invoice();
    return computeTotals(in);
}

// An archive with FATT 41, automatic unloading on, three articles in stock and one invoice:
//   A1 10 in stock, sold 2,5 twice (two rows of the same article)
//   A2 no stock record
//   A3 1 in stock, sold 2 (would go negative)
//   a row without a code
struct Shop {
    test::Fixture f;
    Database& db = f.db();

    Shop()
    {
        QVERIFY(Counters(db).set({{CounterKind::Fattura, 41}, {CounterKind::Ricevuta, 7}, {CounterKind::Ddt, 3}}).ok);
        setUnloading(true);
        for (auto [code, qty] : {std::pair{"A1", "10"}, std::pair{"a3 ", "1"}})
            QVERIFY(db.exec(QStringLiteral("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, QT_PRESENTE, "
                                           "TOTALE_IVATO) VALUES (?, ?, ?, ?, '2,00')"),
                            {QString::fromUtf8(code), QStringLiteral("descr"),
                             QStringLiteral("Esteso ") + QString::fromUtf8(code).trimmed(), QString::fromUtf8(qty)}));
        store(QStringLiteral("F1"), DocumentKind::Fattura,
              {row("2,5", "A1"), row("1", "A2"), row("2", "A3"), row("1", ""), row("2,5", " a1 ")});
        // A due date left on the head by an older archive: issuing must not keep it.
        QVERIFY(db.exec(QStringLiteral("UPDATE ID_FATTURA SET SCAD3 = '2020-01-01', PAGAMENTO = 'POS'")));
    }

    void setUnloading(bool on)
    {
        QVERIFY(db.exec(QStringLiteral("DELETE FROM PREFERENZE_EURO")));
        QVERIFY(db.exec(QStringLiteral("INSERT INTO PREFERENZE_EURO (FLAG_SCARICO) VALUES (?)"), {on ? 1 : 0}));
    }

    void store(const QString& code, DocumentKind kind, const std::vector<DocumentRow>& rows)
    {
        SalesDocument d;
        d.doc.kind = kind;
        d.doc.name = code;
        d.doc.date = QDate(2026, 3, 14);
        d.doc.customerCode = QStringLiteral("CL0001");
        d.doc.customerSurname = QStringLiteral("Rossi");
        d.doc.rows = rows;
        const SalesWrite w = SalesStore(db).storeNew(d, kind == DocumentKind::Ddt ? Totals{} : totalsOf(rows));
        QVERIFY2(w.ok(), qPrintable(w.message));
    }

    PrintRequest invoice(const QString& copies = QStringLiteral("3"))
    {
        PrintRequest r;
        r.kind = DocumentKind::Fattura;
        r.code = QStringLiteral("f1");
        r.copies = copies;
        r.date = QDate(2026, 3, 14);
        r.payment = optionPayment(PaymentOption::Giorni30, r.date, r.date);
        return r;
    }

    QString stock(const char* code)
    {
        return db.scalar(QStringLiteral("SELECT QT_PRESENTE FROM MAGAZZINO_EURO WHERE TRIM(CODICE) = ? COLLATE NOCASE"),
                         {QString::fromUtf8(code)})
            .toString();
    }

    QVariant head(const char* field, const char* table = "ID_FATTURA", const char* code = "F1")
    {
        return db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE TRIM(ID) = ?").arg(QString::fromUtf8(field),
                                                                                   QString::fromUtf8(table)),
                         {QString::fromUtf8(code)});
    }

    qint64 counter(CounterKind k) { return *Counters(db).read().at(k).last; }

    // Every stored value of the tables an issue writes, in table order.
    QList<QStringList> dump()
    {
        QList<QStringList> out;
        for (const char* table : {"ID_FATTURA", "ID_DDT", "ID_PREV", "FATTURE", "MAGAZZINO_EURO", "STORICO_MAG_EURO",
                                  "NUMERI"}) {
            const SqlRows r = db.query(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(QString::fromUtf8(table)));
            for (const QVariantList& values : r.rows) {
                QStringList line{QString::fromUtf8(table)};
                for (const QVariant& v : values)
                    line << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                out << line;
            }
        }
        return out;
    }

    // The bytes of the archive after a checkpoint that empties its journal.
    QByteArray fileBytes()
    {
        db.query(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        QFile file(DataFolder::databaseFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

class TestIssue : public QObject {
    Q_OBJECT
private slots:
    void invoiceInThreeCopies();
    void secondIssueRefused();
    void failureHalfwayChangesNothing();
    void unusableCopiesTakeNothing_data();
    void unusableCopiesTakeNothing();
    void unusableCountersRefused_data();
    void unusableCountersRefused();
    void unloadingQuestion();
    void receiptAndDeliveryNote();
    void deferredInvoice();
    void quoteDeliveryDate();
};

void TestIssue::invoiceInThreeCopies()
{
    Shop s;
    IssueService issuing(s.db);
    const IssueStep step = issuing.prepare(s.invoice());
    QVERIFY2(step.ready(), qPrintable(step.message));
    QCOMPARE(step.prepared.number, 42);   // printed on every copy
    QCOMPARE(step.prepared.copies, 3);
    QVERIFY(step.prepared.unload);
    QCOMPARE(s.counter(CounterKind::Fattura), 41);   // nothing taken before the copies are out

    const IssueResult done = issuing.commit(step.prepared);
    QVERIFY2(done.ok(), qPrintable(done.message));
    QCOMPARE(done.number, 42);
    QCOMPARE(s.counter(CounterKind::Fattura), 42);
    QCOMPARE(s.head("num_fat").toInt(), 42);
    QCOMPARE(s.head("num_rf").toInt(), 0);
    QCOMPARE(s.head("stato_doc").toString(), QStringLiteral("Emesso"));
    QCOMPARE(s.head("DATA_EMISSIONE").toString(), QStringLiteral("2026-03-14"));
    QCOMPARE(s.head("PAGAMENTO").toString(), QStringLiteral("30 gg da f"));
    QCOMPARE(s.head("RATA").toString(), QString());
    QCOMPARE(s.head("SCAD1").toString(), QStringLiteral("2026-04-14"));
    QVERIFY(s.head("SCAD3").isNull());   // no date of an earlier choice is left

    // Stock unloaded once, exactly: 10 - 2,5 - 2,5; A3 would go negative and stays, with its notice.
    QCOMPARE(s.stock("A1"), QStringLiteral("5"));
    QCOMPARE(s.stock("A3"), QStringLiteral("1"));
    QCOMPARE(done.notices.size(), size_t(1));
    QVERIFY(done.notices[0].text.startsWith(
        QStringLiteral("Attenzione: con l'attuale scarico automatico la Qt. presente di Esteso a3 assumerebbe")));
    const SqlRows history = s.db.query(
        QStringLiteral("SELECT CODICE, CAUSALE_MOV, QT_PRESENTE, TOT_QT_SCARICATA FROM STORICO_MAG_EURO ORDER BY rowid"));
    QCOMPARE(history.rows.size(), size_t(2));
    QCOMPARE(history.rows[0].at(1).toString(), QStringLiteral("Scarico per vendita Fatt. n.ro  42"));
    QCOMPARE(history.rows[0].at(2).toString(), QStringLiteral("7,5"));
    QCOMPARE(history.rows[1].at(2).toString(), QStringLiteral("5"));
    QCOMPARE(history.rows[1].at(3).toString(), QStringLiteral("2,5"));
}

void TestIssue::secondIssueRefused()
{
    Shop s;
    IssueService issuing(s.db);
    const IssueStep first = issuing.prepare(s.invoice());
    // The same request prepared twice, as a second click on "Stampa" before the first ended.
    const IssueStep again = issuing.prepare(s.invoice());
    QVERIFY(first.ready() && again.ready());
    QVERIFY(issuing.commit(first.prepared).ok());
    const auto before = s.dump();

    const IssueResult second = issuing.commit(again.prepared);   // checked inside the transaction
    QCOMPARE(second.status, IssueStatus::Refused);
    QCOMPARE(second.message, QString::fromUtf8(kMsgGiaEmesso));
    QVERIFY(second.notices.empty());
    const IssueStep third = issuing.prepare(s.invoice());        // checked before the copies
    QCOMPARE(third.status, IssueStatus::Refused);
    QCOMPARE(issuing.check(s.invoice()).status, IssueStatus::Refused);
    QCOMPARE(s.dump(), before);
}

void TestIssue::failureHalfwayChangesNothing()
{
    Shop s;
    // The counter is written last: stock, history and head are already written when it fails.
    QVERIFY(s.db.exec(QStringLiteral("CREATE TRIGGER fail_numeri BEFORE UPDATE ON NUMERI "
                                     "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
    IssueService issuing(s.db);
    const IssueStep step = issuing.prepare(s.invoice());
    QVERIFY(step.ready());
    const QByteArray before = s.fileBytes();

    const IssueResult done = issuing.commit(step.prepared);
    QCOMPARE(done.status, IssueStatus::Failed);
    QVERIFY(!done.message.isEmpty());
    QVERIFY(done.notices.empty());
    QVERIFY(!s.db.inTransaction());
    QCOMPARE(s.fileBytes(), before);

    // A failure of the head's update: the stock already unloaded in the transaction goes back too.
    QVERIFY(s.db.exec(QStringLiteral("DROP TRIGGER fail_numeri")));
    QVERIFY(s.db.exec(QStringLiteral("CREATE TRIGGER fail_head BEFORE UPDATE OF stato_doc ON ID_FATTURA "
                                     "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")));
    const QByteArray before2 = s.fileBytes();
    QCOMPARE(issuing.commit(step.prepared).status, IssueStatus::Failed);
    QCOMPARE(s.fileBytes(), before2);

    // A failure of the second row's unloading: the first row's stock goes back, the message
    // leads with its cause and carries this failure's own detail, not the one before.
    QVERIFY(s.db.exec(QStringLiteral("DROP TRIGGER fail_head")));
    QVERIFY(s.db.exec(QStringLiteral("CREATE TRIGGER fail_stock BEFORE UPDATE OF QT_PRESENTE ON MAGAZZINO_EURO "
                                     "WHEN NEW.QT_PRESENTE = '5' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")));
    const QByteArray before3 = s.fileBytes();
    const IssueResult stock = issuing.commit(step.prepared);
    QCOMPARE(stock.status, IssueStatus::Failed);
    QVERIFY2(stock.message.startsWith(QStringLiteral("Dati non accettati dall'archivio: impossibile emettere il "
                                                     "documento")),
             qPrintable(stock.message));
    QVERIFY2(stock.message.contains(QStringLiteral("rifiutato")), qPrintable(stock.message));
    QCOMPARE(s.fileBytes(), before3);

    // The stock record cannot be read at all: the same, with the read's own detail.
    QVERIFY(s.db.exec(QStringLiteral("DROP TRIGGER fail_stock")));
    QVERIFY(s.db.exec(QStringLiteral("ALTER TABLE MAGAZZINO_EURO RENAME TO MAGAZZINO_OLD")));
    QVERIFY(s.db.exec(QStringLiteral("CREATE VIEW MAGAZZINO_EURO AS SELECT CODICE FROM MAGAZZINO_OLD")));
    const IssueResult unreadable = issuing.commit(step.prepared);
    QCOMPARE(unreadable.status, IssueStatus::Failed);
    QVERIFY2(unreadable.message.contains(QStringLiteral("QT_PRESENTE")), qPrintable(unreadable.message));
}

void TestIssue::unusableCopiesTakeNothing_data()
{
    QTest::addColumn<QString>("copies");
    for (const char* c : {"-1", "0,5", "abc", "0", "", "100", "1e1", "+2"})
        QTest::newRow(c) << QString::fromUtf8(c);
}

void TestIssue::unusableCopiesTakeNothing()
{
    QFETCH(QString, copies);
    Shop s;
    const auto before = s.dump();
    const IssueStep step = IssueService(s.db).prepare(s.invoice(copies));
    QCOMPARE(step.status, IssueStatus::Cancelled);
    QVERIFY(step.message.isEmpty());
    // A cancelled step carries no number: committing the request anyway stores nothing, never 0.
    PreparedIssue unprepared;
    unprepared.request = s.invoice(copies);
    unprepared.code = QStringLiteral("F1");
    QCOMPARE(IssueService(s.db).commit(unprepared).status, IssueStatus::Refused);
    QCOMPARE(s.dump(), before);
    QVERIFY(!parseCopies(copies));
}

void TestIssue::unusableCountersRefused_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("no record") << "DELETE FROM NUMERI";
    QTest::newRow("null") << "UPDATE NUMERI SET FATT = NULL";
    QTest::newRow("text") << "UPDATE NUMERI SET FATT = 'abc'";
}

void TestIssue::unusableCountersRefused()
{
    QFETCH(QString, sql);
    Shop s;
    QVERIFY(s.db.exec(sql));
    const auto before = s.dump();
    const IssueStep step = IssueService(s.db).prepare(s.invoice());
    QCOMPARE(step.status, IssueStatus::Refused);
    QVERIFY(step.message.contains(QStringLiteral("impossibile stabilire il numero")));
    QCOMPARE(s.dump(), before);
}

void TestIssue::unloadingQuestion()
{
    Shop s;
    s.setUnloading(false);
    IssueService issuing(s.db);
    const IssueStep asked = issuing.prepare(s.invoice());
    QCOMPARE(asked.status, IssueStatus::NeedsAnswer);
    QCOMPARE(asked.question->text, QString::fromUtf8(kMsgScaricoDisattivato));

    QVERIFY(issuing.prepare(s.invoice(), false).prepared.unload);   // No: unload for this print
    const IssueStep kept = issuing.prepare(s.invoice(), true);      // Yes: unloading stays off
    QVERIFY(kept.ready() && !kept.prepared.unload);
    QVERIFY(issuing.commit(kept.prepared).ok());
    QCOMPARE(s.stock("A1"), QStringLiteral("10"));
    QCOMPARE(s.db.scalar(QStringLiteral("SELECT count(*) FROM STORICO_MAG_EURO")).toInt(), 0);

    // No payment chosen: an invoice is not issued.
    s.store(QStringLiteral("F2"), DocumentKind::Fattura, {row("1", "A1")});
    PrintRequest noPayment = s.invoice();
    noPayment.code = QStringLiteral("F2");
    noPayment.payment.reset();
    QCOMPARE(issuing.prepare(noPayment, true).message, QString::fromUtf8(kMsgPagamentoMancante));
}

void TestIssue::receiptAndDeliveryNote()
{
    Shop s;
    IssueService issuing(s.db);

    // A receipt printed as an invoice is refused: the stored type decides which counter is used.
    s.store(QStringLiteral("R1"), DocumentKind::Ricevuta, {row("1", "A1")});
    PrintRequest receipt = s.invoice(QStringLiteral("1"));
    receipt.code = QStringLiteral("R1");
    QCOMPARE(issuing.prepare(receipt).status, IssueStatus::Refused);
    receipt.kind = DocumentKind::Ricevuta;
    receipt.payment = instalmentPayment(3, num("100,00"), QDate(2026, 1, 15));
    const IssueStep r = issuing.prepare(receipt);
    QCOMPARE(r.prepared.number, 8);
    QVERIFY(issuing.commit(r.prepared).ok());
    QCOMPARE(s.head("num_rf", "ID_FATTURA", "R1").toInt(), 8);
    QCOMPARE(s.head("num_fat", "ID_FATTURA", "R1").toInt(), 0);
    QCOMPARE(s.head("PAGAMENTO", "ID_FATTURA", "R1").toString(), QStringLiteral("3 RATE"));
    QCOMPARE(s.head("RATA", "ID_FATTURA", "R1").toString(), QStringLiteral("33,33"));
    QCOMPARE(s.head("SCAD3", "ID_FATTURA", "R1").toString(), QStringLiteral("2026-04-15"));
    QVERIFY(s.head("SCAD4", "ID_FATTURA", "R1").isNull());
    QCOMPARE(s.counter(CounterKind::Ricevuta), 8);
    QCOMPARE(s.counter(CounterKind::Fattura), 41);
    QCOMPARE(s.stock("A1"), QStringLiteral("9"));

    s.store(QStringLiteral("T1"), DocumentKind::Ddt, {row("3", "A1")});
    PrintRequest note;
    note.kind = DocumentKind::Ddt;
    note.code = QStringLiteral("T1");
    note.copies = QStringLiteral("2");
    note.date = QDate(2026, 3, 16);
    const IssueStep t = issuing.prepare(note);   // no payment for a delivery note
    QVERIFY2(t.ready(), qPrintable(t.message));
    QVERIFY(issuing.commit(t.prepared).ok());
    QCOMPARE(s.head("NUM_DDT", "ID_DDT", "T1").toInt(), 4);
    QCOMPARE(s.head("stato_doc", "ID_DDT", "T1").toString(), QStringLiteral("Emesso"));
    QCOMPARE(s.head("DATA_EMISSIONE", "ID_DDT", "T1").toString(), QStringLiteral("2026-03-16"));
    QCOMPARE(s.counter(CounterKind::Ddt), 4);
    QCOMPARE(s.stock("A1"), QStringLiteral("6"));
    QCOMPARE(s.db.scalar(QStringLiteral("SELECT CAUSALE_MOV FROM STORICO_MAG_EURO ORDER BY rowid DESC")).toString(),
             QStringLiteral("Scarico per vendita Ddt n.ro  4"));
    QCOMPARE(issuing.prepare(note).status, IssueStatus::Refused);
}

void TestIssue::deferredInvoice()
{
    Shop s;
    SalesDocument d;
    d.doc.kind = DocumentKind::FatturaDifferita;
    d.doc.date = QDate(2026, 3, 20);
    d.doc.customerCode = QStringLiteral("CL0001");
    d.doc.rows = {row("1", "A1", "81,97")};
    d.deliveryNoteCode = QStringLiteral("T9");
    PrintRequest r;
    r.kind = DocumentKind::FatturaDifferita;
    r.copies = QStringLiteral("1");
    r.deferred = d;
    r.deferredTotals = totalsOf(d.doc.rows);
    r.payment = instalmentPayment(2, r.deferredTotals.total, QDate(2026, 3, 31));

    IssueService issuing(s.db);
    const IssueStep step = issuing.prepare(r);
    QVERIFY2(step.ready(), qPrintable(step.message));
    QVERIFY(!step.prepared.unload);   // a deferred invoice unloads nothing: its note did
    const IssueResult done = issuing.commit(step.prepared);
    QVERIFY2(done.ok(), qPrintable(done.message));
    QCOMPARE(done.code, QStringLiteral("FD42/2026"));
    const char* code = "FD42/2026";
    QCOMPARE(s.head("num_fat", "ID_FATTURA", code).toInt(), 42);
    QCOMPARE(s.head("stato_doc", "ID_FATTURA", code).toString(), QStringLiteral("Emesso"));
    QCOMPARE(s.head("PAGAMENTO", "ID_FATTURA", code).toString(), QStringLiteral("2 RATE"));
    QCOMPARE(s.head("RATA", "ID_FATTURA", code).toString(), QStringLiteral("50,00"));
    QCOMPARE(s.head("SCAD2", "ID_FATTURA", code).toString(), QStringLiteral("2026-05-31"));
    QCOMPARE(s.counter(CounterKind::Fattura), 42);
    QCOMPARE(s.stock("A1"), QStringLiteral("10"));
}

void TestIssue::quoteDeliveryDate()
{
    Shop s;
    for (const char* id : {"Q1", "Q2"})
        QVERIFY(s.db.exec(QStringLiteral("INSERT INTO ID_PREV (ID, data_consegna) VALUES (?, '2026-01-01')"),
                          {QString::fromUtf8(id)}));
    PrintRequest r;
    r.kind = DocumentKind::Preventivo;
    r.code = QStringLiteral("q2");
    r.copies = QStringLiteral("1");
    r.date = QDate(2026, 4, 2);
    IssueService issuing(s.db);
    const IssueStep step = issuing.prepare(r);
    QVERIFY(step.ready());
    QCOMPARE(step.prepared.number, 0);
    QVERIFY(issuing.commit(step.prepared).ok());
    QCOMPARE(s.head("data_consegna", "ID_PREV", "Q2").toString(), QStringLiteral("2026-04-02"));
    QCOMPARE(s.head("data_consegna", "ID_PREV", "Q1").toString(), QStringLiteral("2026-01-01"));
    QCOMPARE(s.counter(CounterKind::Fattura), 41);
    QVERIFY(issuing.commit(step.prepared).ok());   // a quote may be printed again at once
}

QTEST_GUILESS_MAIN(TestIssue)
#include "test_issue.moc"
