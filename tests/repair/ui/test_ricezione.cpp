// The intake windows driven as a user drives them: a card created, refused without a number,
// saved twice under one number, browsed, modified and deleted; the stored dates survive
// browsing and saving; the customer list copies the customer (and its phones in the internal
// window); the search box narrows the cards; "Stampa" puts the page shown into the preview.

#include "frame/ui/workwindow.h"
#include "masterdata/ui/registrylistprint.h"
#include "repair/intakecard.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace qv {
void registerRepairWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

const QString kCognome25 = QStringLiteral("Castelfranchi-Bartolomeos");
const QString kIndirizzo50 = QStringLiteral("Via dei Vecchi Mulini di San Giovanni Battista 128"); // 50

void addCustomers(test::Fixture& f)
{
    QCOMPARE(kCognome25.size(), 25);
    QCOMPARE(kIndirizzo50.size(), 50);
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, INDIRIZZO, TELEFONI, CELLULARE)"
                                       " VALUES ('C1', 'Rossi', 'Mario', 'Via Roma 1', '0461 22 33', '333 444'),"
                                       " ('C2', ?, 'Anna', ?, '', '347 111')"),
                        {kCognome25, kIndirizzo50}));
}

SqlRows cards(test::Fixture& f)
{
    return f.db().query(QStringLiteral(
        "SELECT CODICE, DATA_RICEZIONE, DATA_CONSEGNA, MODELLO, COD_CLI, COGN_CLI, NOME_CLI, INDIRIZZO, NOTE_INTERNO"
        " FROM RICEZIONI ORDER BY rowid"));
}

QDateEdit* picker(QWidget* w, const char* name)
{
    return child<QDateEdit>(w, QString::fromLatin1(name));
}

void pickCustomer(QWidget* w, int row)
{
    auto* list = child<QListView>(w, QStringLiteral("ListA"));
    const QModelIndex it = list->model()->index(row, 0);
    QVERIFY(it.isValid());
    list->scrollTo(it);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(it).center());
    settle();
}

} // namespace

class TestRicezione : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerRepairWindows(); }
    void cardLifecycle();
    void storedDatesSurviveBrowsingAndSaving();
    void internalNotesFromThePhones();
    void searchNarrowsTheCards();
    void printShowsTheCardAsShown();
    void companyCustomerIsNamed();
};

void TestRicezione::cardLifecycle()
{
    test::Fixture f;
    addCustomers(f);
    QPointer<WorkWindow> w = open(QStringLiteral("RICEZIONE"));
    QVERIFY(w);
    // An empty archive: only "Nuovo".
    for (const char* b : {"prim", "indietro", "avanti", "ult", "sav", "agg", "cancell", "anl"})
        QVERIFY2(!enabled(w, QString::fromLatin1(b)), b);
    QVERIFY(enabled(w, "nw"));
    // the card's boxes in reading order, the list and the notes, the search box, the buttons
    const QStringList order{"CODICE", "DTPicker2", "DTPicker1", "apparecchio", "MODELLO", "COGNOME", "NOME",
                            "indirizzo", "ListA", "note", "trova", "prim", "indietro", "avanti", "ult",
                            "nw", "sav", "agg", "cancell", "anl", "stampo"};
    QStringList seen;
    QWidget* c = child<QWidget>(w, "CODICE");
    do {
        if (order.contains(c->objectName()) && !seen.contains(c->objectName()))
            seen << c->objectName();
        c = c->nextInFocusChain();
    } while (c && c != child<QWidget>(w, "CODICE"));
    QCOMPARE(seen, order);

    // The customer line keeps its layout; the code comes from the item, not from the text.
    const QAbstractItemModel* list = child<QListView>(w, QStringLiteral("ListA"))->model();
    QCOMPARE(list->rowCount(), 2);
    QCOMPARE(list->index(0, 0).data().toString(), intakeCustomerLine("C1", "Rossi", "Mario", "Via Roma 1"));

    QVERIFY(click(w, "nw"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "CODICE"));
    QCOMPARE(picker(w, "DTPicker2")->date(), QDate::currentDate());
    QVERIFY(child<QLineEdit>(w, "trova")->isReadOnly());
    // No number: the warning, the focus on the number, nothing stored, the typing kept.
    type(w, "MODELLO", QStringLiteral("X200"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().lastText(), QString::fromUtf8(kMsgCodiceObbligatorio));
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Warning);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "CODICE"));
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("X200"));
    QVERIFY(cards(f).rows.empty());

    type(w, "CODICE", QStringLiteral("12"));
    type(w, "apparecchio", QStringLiteral("Televisore"));
    pickCustomer(w, 1);   // surname of 25 and address of 50 are copied whole
    QCOMPARE(text(w, "COGNOME"), kCognome25);
    QCOMPARE(text(w, "indirizzo"), kIndirizzo50);
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "agg"));   // never "Elimina"
    SqlRows r = cards(f);
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows[0].at(0).toString(), QStringLiteral("12"));
    QCOMPARE(r.rows[0].at(1).toString(), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(r.rows[0].at(4).toString(), QStringLiteral("C2"));
    QCOMPARE(r.rows[0].at(5).toString(), kCognome25);
    QCOMPARE(r.rows[0].at(6).toString(), QStringLiteral("Anna"));
    QCOMPARE(r.rows[0].at(7).toString(), kIndirizzo50);

    // A second card under the same number is stored too.
    QVERIFY(click(w, "nw"));
    type(w, "CODICE", QStringLiteral("12"));
    type(w, "MODELLO", QStringLiteral("Y300"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(cards(f).rows.size(), size_t(2));

    // Annulla of a modification puts the stored card back; the focus is not on "Elimina".
    QVERIFY(click(w, "prim"));
    QVERIFY(click(w, "agg"));
    type(w, "MODELLO", QStringLiteral("ZZZ"));
    QVERIFY(click(w, "anl"));
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("X200"));
    QVERIFY(QApplication::focusWidget() != child<QWidget>(w, "cancell"));

    // Elimina asks, No by default; No keeps the card, Yes deletes it.
    f.messages().clear();
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "cancell"));
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(cards(f).rows.size(), size_t(2));
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "cancell"));
    r = cards(f);
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows[0].at(3).toString(), QStringLiteral("Y300"));
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("Y300"));
    QVERIFY(QApplication::focusWidget() != child<QWidget>(w, "cancell"));
    w->closeWindow();
}

void TestRicezione::storedDatesSurviveBrowsingAndSaving()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO RICEZIONI (CODICE, DATA_RICEZIONE, DATA_CONSEGNA, MODELLO) VALUES"
                                       " ('1', '2024-03-12', '2024-03-20', 'A'), ('2', '2023-11-02', NULL, 'B')")));
    QPointer<WorkWindow> w = open(QStringLiteral("RICEZIONE"));
    QCOMPARE(picker(w, "DTPicker2")->date(), QDate(2024, 3, 12));
    QCOMPARE(picker(w, "DTPicker1")->date(), QDate(2024, 3, 20));
    QVERIFY(click(w, "avanti"));
    QCOMPARE(picker(w, "DTPicker2")->date(), QDate(2023, 11, 2));
    QVERIFY(click(w, "avanti"));   // stays on the last card
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("B"));

    // Modified without touching the dates: the stored ones stay, the missing one stays missing.
    QVERIFY(click(w, "agg"));
    type(w, "MODELLO", QStringLiteral("B2"));
    QVERIFY(click(w, "sav"));
    SqlRows r = cards(f);
    QCOMPARE(r.rows[1].at(1).toString(), QStringLiteral("2023-11-02"));
    QVERIFY(r.rows[1].at(2).isNull());
    QCOMPARE(r.rows[1].at(3).toString(), QStringLiteral("B2"));

    // A delivery date before the reception date warns but is kept and saved; a change of the
    // reception date afterwards says nothing.
    QVERIFY(click(w, "prim"));
    QVERIFY(click(w, "agg"));
    f.messages().clear();
    picker(w, "DTPicker1")->setDate(QDate(2024, 3, 1));
    QCOMPARE(f.messages().lastText(), QString::fromUtf8(kMsgConsegnaAntecedente));
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Error);
    f.messages().clear();
    picker(w, "DTPicker2")->setDate(QDate(2024, 3, 5));
    QVERIFY(f.messages().shown.isEmpty());
    QVERIFY(click(w, "sav"));
    QVERIFY(f.messages().shown.isEmpty());
    r = cards(f);
    QCOMPARE(r.rows[0].at(1).toString(), QStringLiteral("2024-03-05"));
    QCOMPARE(r.rows[0].at(2).toString(), QStringLiteral("2024-03-01"));
    // Loading cards never warns, whatever their dates.
    QVERIFY(click(w, "ult"));
    QVERIFY(click(w, "prim"));
    QVERIFY(f.messages().shown.isEmpty());
    QCOMPARE(picker(w, "DTPicker1")->date(), QDate(2024, 3, 1));
    w->closeWindow();
}

void TestRicezione::internalNotesFromThePhones()
{
    test::Fixture f;
    addCustomers(f);
    QPointer<WorkWindow> w = open(QStringLiteral("RIC_interno"));
    QVERIFY(!child<QWidget>(w, "trova")->isVisible());
    QVERIFY(child<QWidget>(w, "note_interno")->isVisible());
    QVERIFY(click(w, "nw"));
    auto* notes = child<QPlainTextEdit>(w, QStringLiteral("note_interno"));
    notes->setPlainText(QStringLiteral("ritira la moglie"));
    // Only a mobile: appended to what the notes held.
    pickCustomer(w, 1);
    QCOMPARE(notes->toPlainText(), QStringLiteral("ritira la moglie  Cellulare: 347 111"));
    // Telephone and mobile: the notes are replaced.
    pickCustomer(w, 0);
    QCOMPARE(notes->toPlainText(), QStringLiteral("Telefono: 0461 22 33  Cellulare: 333 444"));
    QCOMPARE(text(w, "COGNOME"), QStringLiteral("Rossi"));
    QCOMPARE(text(w, "NOME"), QStringLiteral("Mario"));
    QCOMPARE(text(w, "indirizzo"), QStringLiteral("Via Roma 1"));
    type(w, "CODICE", QStringLiteral("7"));
    QVERIFY(click(w, "sav"));
    const SqlRows r = cards(f);
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows[0].at(4).toString(), QStringLiteral("C1"));
    QCOMPARE(r.rows[0].at(8).toString(), QStringLiteral("Telefono: 0461 22 33  Cellulare: 333 444"));
    w->closeWindow();
}

void TestRicezione::searchNarrowsTheCards()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO RICEZIONI (CODICE, DATA_RICEZIONE, APPARATO, MODELLO, COGN_CLI) VALUES"
        " ('5', '2024-03-12', 'Radio', 'A', 'Bianchi'), ('6', '2024-04-01', 'Lettore', 'B', 'Rossi'),"
        " ('7', '2024-05-02', 'Radio', 'C', 'Verdi')")));
    QPointer<WorkWindow> w = open(QStringLiteral("RICEZIONE"));
    // Typed key by key: "r" finds three cards (device or surname), "ro" only Rossi's.
    type(w, "trova", QStringLiteral("ro"));
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("B"));
    QVERIFY(click(w, "avanti"));   // empties the box, lists all from the first and moves on
    QCOMPARE(text(w, "trova"), QString());
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("B"));
    QVERIFY(click(w, "avanti"));
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("C"));
    // Dates by their text as shown; "%" is a plain character.
    type(w, "trova", QStringLiteral("02/05"));
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("C"));
    type(w, "trova", QStringLiteral("%"));
    QVERIFY(!enabled(w, "agg"));
    QCOMPARE(text(w, "MODELLO"), QString());
    type(w, "trova", QString());
    QCOMPARE(text(w, "MODELLO"), QStringLiteral("A"));
    QVERIFY(enabled(w, "agg"));
    w->closeWindow();
}

void TestRicezione::printShowsTheCardAsShown()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO DITTA (DENOMINAZIONE) VALUES ('Officina Test')")));
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO RICEZIONI (CODICE, DATA_RICEZIONE, DATA_CONSEGNA, APPARATO,"
                                       " MODELLO, NOTE_INTERNO) VALUES ('1', '2024-03-12', '2024-03-20', 'Radio',"
                                       " 'A', 'riservato')")));
    QList<RecordedPage> printed;
    setPrintPreviewHandler([&](const QList<RecordedPage>& pages) { printed = pages; });
    for (const char* name : {"RICEZIONE", "RIC_interno"}) {
        printed.clear();
        QPointer<WorkWindow> w = open(QString::fromLatin1(name));
        QVERIFY(click(w, "agg"));
        type(w, "MODELLO", QStringLiteral("non salvato"));   // what is shown is printed
        QVERIFY(click(w, "stampo"));
        QCOMPARE(printed.size(), 1);
        const QStringList t = printed[0].texts();
        const bool interno = QByteArray(name) == "RIC_interno";
        QVERIFY2(t.contains(interno ? QStringLiteral("Documento (interno) di accettazione apparecchiatura")
                                    : QStringLiteral("Documento di accettazione apparecchiatura")),
                 qPrintable(t.join(u'|')));
        QVERIFY(t.contains(QStringLiteral("Officina Test")));
        QVERIFY(t.contains(QStringLiteral("Radio non salvato")));
        QCOMPARE(t.contains(QStringLiteral("riservato")), interno);
        QVERIFY(click(w, "anl"));
        w->closeWindow();
    }
    setPrintPreviewHandler({});
}

void TestRicezione::companyCustomerIsNamed()
{
    // A company is stored without surname and first name: its line and the card take its name.
    test::Fixture f;
    const QString company = QStringLiteral("Officine Meccaniche Riunite Castelfranchi srl");   // longer than 25
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, RAG_SOC, INDIRIZZO)"
                                       " VALUES ('C7', '', NULL, ?, 'Via Po 3')"),
                        {company}));
    QPointer<WorkWindow> w = open(QStringLiteral("RICEZIONE"));
    QVERIFY(w);
    const QAbstractItemModel* list = child<QListView>(w, QStringLiteral("ListA"))->model();
    QCOMPARE(list->rowCount(), 1);
    const QString line = list->index(0, 0).data().toString();
    QVERIFY2(line.startsWith(QStringLiteral("C7         ") + company), qPrintable(line));
    QVERIFY(line.endsWith(QStringLiteral(" Via Po 3")));
    QVERIFY(click(w, "nw"));
    pickCustomer(w, 0);
    QCOMPARE(text(w, "COGNOME"), company.left(40));   // the box's length
    QCOMPARE(text(w, "NOME"), QString());
    QCOMPARE(text(w, "COD_CLI"), QStringLiteral("C7"));
}

QTEST_MAIN(TestRicezione)
#include "test_ricezione.moc"
