// Intake cards: the store with its own dates, the search in ten fields, browsing, the internal
// notes from the customer's phones, the delivery-date warning, and the acceptance document.

#include "platform/drawing/recordingsurface.h"
#include "repair/acceptancedocument.h"
#include "repair/intakestore.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

namespace {

IntakeCard card(const QString& codice, const QString& apparato, const QDate& ricezione, const QDate& consegna)
{
    IntakeCard c;
    c.codice = codice;
    c.apparato = apparato;
    c.modello = QStringLiteral("X200");
    c.codCli = QStringLiteral("CL0042");
    c.cognCli = QStringLiteral("Bianchi");
    c.nomeCli = QStringLiteral("Luca");
    c.indirizzo = QStringLiteral("Via Roma 1");
    c.note = QStringLiteral("Non si accende");
    c.dataRicezione = ricezione;
    c.dataConsegna = consegna;
    return c;
}

} // namespace

class TestIntake : public QObject {
    Q_OBJECT
private slots:
    void storeKeepsItsOwnDates();
    void search_data();
    void search();
    void browse();
    void internalNotes_data();
    void internalNotes();
    void deliveryDateWarning();
    void acceptanceDocument_data();
    void acceptanceDocument();
};

void TestIntake::storeKeepsItsOwnDates()
{
    test::Fixture f;
    IntakeStore store(f.db());
    const IntakeCard a = card(QStringLiteral("00001"), QStringLiteral("TV"), QDate(2025, 1, 10), QDate(2025, 1, 20));
    const IntakeWrite w = store.add(a);
    QVERIFY2(w.ok, qPrintable(w.message));
    // two cards may have the same number
    QVERIFY(store.add(a).ok);
    QCOMPARE(store.search({}).size(), size_t(2));

    IntakeCard edited = *store.load(w.id);
    QCOMPARE(edited, a);
    edited.note = QStringLiteral("Schermo nero");
    edited.noteInterno = QStringLiteral("Telefono: 0521 000000");
    QVERIFY(store.modify(w.id, edited).ok);
    const IntakeCard back = *store.load(w.id);
    QCOMPARE(back, edited);
    QCOMPARE(back.dataRicezione, QDate(2025, 1, 10));

    QCOMPARE(IntakeCard::newCard(QDate(2026, 5, 2)).dataConsegna, QDate(2026, 5, 2));
    QCOMPARE(intakeSaveRefusal(IntakeCard::newCard(QDate(2026, 5, 2))), std::optional<QString>(QStringLiteral("Il campo Codice è OBBLIGATORIO")));
    QVERIFY(!intakeSaveRefusal(a));

    QVERIFY(store.remove(w.id).ok);
    QVERIFY(!store.load(w.id));
    QCOMPARE(store.search({}).size(), size_t(1));
}

// The cards found by a text, by their number (CODICE).
void TestIntake::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    QTest::newRow("empty: all, in table order") << "" << QStringList{"A1", "B2", "C3", "D4", "E5", "F6"};
    QTest::newRow("1: device, date") << "1" << QStringList{"B2", "D4"};
    QTest::newRow("date as shown") << "15/03" << QStringList{"D4"};
    QTest::newRow("delivery date") << "01/04/2026" << QStringList{"D4"};
    QTest::newRow("without regard to case") << "lavatrice" << QStringList{"C3"};
    QTest::newRow("customer code") << "cl07" << QStringList{"E5"};
    QTest::newRow("notes by prefix only") << "rotto" << QStringList{"F6"};
    QTest::newRow("% is literal") << "50%" << QStringList{"E5"};
    QTest::newRow("_ is literal") << "a_b" << QStringList{"F6"};
    QTest::newRow("% matches no other character") << "5%" << QStringList{};
    QTest::newRow("_ matches no other character") << "_" << QStringList{};
    QTest::newRow("* is literal") << "X*" << QStringList{"B2"};
    QTest::newRow("* matches no other character") << "*" << QStringList{};
    QTest::newRow("apostrophe") << "D'Am" << QStringList{"C3"};
    QTest::newRow("nothing") << "zz" << QStringList{};
}

void TestIntake::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, found);

    test::Fixture f;
    IntakeStore store(f.db());
    const QDate d(2025, 6, 20);
    QList<IntakeCard> cards{card("A1", "Radio", d, d), card("B2", "10 pollici", d, d), card("C3", "Lavatrice", d, d),
                            card("D4", "Forno", QDate(2026, 3, 15), QDate(2026, 4, 1)), card("E5", "50% pronto", d, d),
                            card("F6", "a_b", d, d)};
    cards[1].modello = QStringLiteral("X*Y");
    for (IntakeCard& c : cards)
        c.modello = c.codice == QStringLiteral("B2") ? c.modello : QStringLiteral("M");
    cards[2].cognCli = QStringLiteral("D'Amico");
    cards[4].codCli = QStringLiteral("CL07");
    cards[5].note = QStringLiteral("rotto il display");
    cards[4].note = QStringLiteral("non rotto");
    for (const IntakeCard& c : cards)
        QVERIFY(store.add(c).ok);

    QStringList got;
    for (qint64 id : store.search(text))
        got << store.load(id)->codice;
    QCOMPARE(got, found);
}

void TestIntake::browse()
{
    IntakeBrowser b({11, 12, 13});
    QCOMPARE(b.current(), std::optional<qint64>(11));
    QVERIFY(!b.previous());
    QVERIFY(b.next());
    QVERIFY(b.next());
    QVERIFY(!b.next());
    QCOMPARE(b.current(), std::optional<qint64>(13));
    b.first();
    QCOMPARE(b.current(), std::optional<qint64>(11));
    // after the current card is deleted, the card now at its place becomes current
    b.next();
    b.reload({11, 13}, std::nullopt);
    QCOMPARE(b.current(), std::optional<qint64>(13));
    // after a save the stored card stays current
    b.reload({11, 13, 14}, 14);
    QCOMPARE(b.position(), 2);
    b.reload({}, std::nullopt);
    QVERIFY(!b.current());
    QVERIFY(!b.next() && !b.previous());
}

void TestIntake::internalNotes_data()
{
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<QString>("telefoni");
    QTest::addColumn<QString>("cellulare");
    QTest::addColumn<QString>("notes");

    QTest::newRow("phone and mobile") << true << "0521 123" << "333 456" << "Telefono: 0521 123  Cellulare: 333 456";
    QTest::newRow("phone only") << true << "0521 123" << "" << "Telefono: 0521 123";
    QTest::newRow("mobile only: appended") << true << "" << "333 456" << "vecchie note  Cellulare: 333 456";
    QTest::newRow("blank numbers") << true << "  " << "" << "vecchie note";
    QTest::newRow("no customer record") << false << "" << "" << "vecchie note";
}

void TestIntake::internalNotes()
{
    QFETCH(bool, hasRecord);
    QFETCH(QString, telefoni);
    QFETCH(QString, cellulare);
    QFETCH(QString, notes);

    test::Fixture f;
    if (hasRecord)
        QVERIFY(f.db().exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, TELEFONI, CELLULARE) VALUES ('CL9', ?, ?)"),
                            {telefoni, cellulare}));
    IntakeStore store(f.db());
    QCOMPARE(internalNotesForCustomer(QStringLiteral("vecchie note"), store.customerPhones(QStringLiteral(" cl9 "))), notes);
}

void TestIntake::deliveryDateWarning()
{
    const QDate received(2026, 3, 10);
    const auto warning = deliveryDateChanged(received, received.addDays(-1), DateChange::ByUser);
    QVERIFY(warning);
    QCOMPARE(warning->text, QStringLiteral("La data di consegna non puo' essere antecedente della data di ricezione!"));
    QVERIFY(!deliveryDateChanged(received, received, DateChange::ByUser));
    QVERIFY(!deliveryDateChanged(received, received.addDays(1), DateChange::ByUser));
    // a card loaded or the default dates set by the program warn of nothing
    QVERIFY(!deliveryDateChanged(received, received.addDays(-1), DateChange::ByProgram));
}

void TestIntake::acceptanceDocument_data()
{
    QTest::addColumn<bool>("internal");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("lines");   // "x|text", one per line drawn, in order

    const QStringList head{"10|Documento di accettazione apparecchiatura", "10|Officina Rossi", "10|Via Emilia 5",
                           "10|43100 Parma PR", "10|Tel 0521 111, 0521 222", "10|Fax 0521 333",
                           "10|Cliente: Bianchi Luca Via Roma 1", "10|Decrizione apparecchio ricevuto in consegna:",
                           "10|TV X200", "10|Descrizione del guasto da riparare"};
    const QStringList dates{"10|Data ricezione 10/01/2025", "10|Data consegna  20/01/2025"};
    QTest::newRow("customer") << false << "Non si accende\r\nfischia" << head + QStringList{"5|Non si accende", "5|fischia"} + dates;
    QStringList internalHead = head;
    internalHead[0] = "10|Documento (interno) di accettazione apparecchiatura";
    QTest::newRow("internal") << true << "Non si accende"
                              << internalHead + QStringList{"5|Non si accende", "5|Note interne", "5|Telefono: 0521 9"} + dates;
    QTest::newRow("empty fault") << false << "" << head + dates;
}

void TestIntake::acceptanceDocument()
{
    QFETCH(bool, internal);
    QFETCH(QString, note);
    QFETCH(QStringList, lines);

    const AcceptanceHeading heading{"Officina Rossi", "Via Emilia 5", "43100", "Parma", "PR", "0521 111", "0521 222", "0521 333"};
    IntakeCard c = card(QStringLiteral("00001"), QStringLiteral("TV"), QDate(2025, 1, 10), QDate(2025, 1, 20));
    c.note = note;
    c.noteInterno = QStringLiteral("Telefono: 0521 9");
    RecordingSurface s;
    composeAcceptance(s, heading, c, internal ? AcceptanceVariant::Internal : AcceptanceVariant::Customer);

    QCOMPARE(s.documentCount(), 1);
    QCOMPARE(s.pages().size(), 1);
    const QList<DrawOp>& ops = s.pages().front().ops;
    QStringList got;
    for (const DrawOp& op : ops)
        got << QStringLiteral("%1|%2").arg(op.x()).arg(op.text);
    QCOMPARE(got, lines);

    // fonts: Courier New; the title 14 bold at 60 mm, the company 14, the customer 12 bold
    QCOMPARE(ops[0].font.name, QStringLiteral("Courier New"));
    QCOMPARE(ops[0].font.points, 14.0);
    QVERIFY(ops[0].font.bold);
    QCOMPARE(ops[0].y(), 60.0);
    QVERIFY(!ops[1].font.bold && ops[1].font.points == 14.0);
    QVERIFY(ops[6].font.bold && ops[6].font.points == 12.0);
    QVERIFY(!ops[7].font.bold);
    if (internal)
        QVERIFY(ops[11].font.bold && !ops[12].font.bold);

    // one empty line after the title: the company starts two lines below it
    const double line14 = ops[2].y() - ops[1].y();
    QVERIFY(line14 > 0);
    QCOMPARE(qRound((ops[1].y() - ops[0].y()) * 100), qRound(2 * line14 * 100));
    // with an empty fault description, two empty lines follow its heading
    if (note.isEmpty()) {
        const double line12 = ops[9].y() - ops[8].y();   // the device, then the heading on the next line
        QCOMPARE(qRound((ops[8].y() - ops[7].y()) * 100), qRound(2 * line12 * 100));
        QCOMPARE(qRound((ops[10].y() - ops[9].y()) * 100), qRound(3 * line12 * 100));
    }
}

QTEST_MAIN(TestIntake)
#include "test_intake.moc"
