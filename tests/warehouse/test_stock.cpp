// Stock movements: the panel derived from the stored quantity (never accumulated), the
// movement stored with its history line, the sale line, and deleting one history line. The
// rules show no message themselves (the fixture's scripted messages stay empty): they return it.

#include "frame/programstate.h"
#include "platform/recordset.h"
#include "support/testsupport.h"
#include "warehouse/stock.h"

#include <QtTest>

using namespace qv;

namespace {

// A fixed day is put into every movement form, so the movement date stored in each history line
// can be compared as text.
const QDate kDay(2024, 3, 5);

// A stock record: 10 pieces at cost 2; its last load was 4 and its last unloading 1.
void addStockRecord(Database& db, const QString& code = "ART1", const QString& qty = "10")
{
    // The code and the quantity are bound as parameters. Amounts are stored as text with a decimal
    // comma, so the last load of 4 pieces at cost 2 is kept as '8,00' and the unloading of 1 as
    // '2,00'.
    QVERIFY(db.exec("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, CODICE_FORNITORE, TOTALE_IVATO, "
                    "PREZZO_VENDITA, QT_PRESENTE, TOT_QT_CARICATA, VAL_QT_CARICATO, TOT_QT_SCARICATA, "
                    "VAL_QT_SCARICATO, UBICAZIONE, QT_MINIMA) "
                    "VALUES (?, 'Vite', 'Vite M4', 'F1', '2', '3,00', ?, '4', '8,00', '1', '2,00', 'A1', '2')",
                    {code, qty}));
}

// Packs the record's stored figures in the order that StockPanel::begin takes them: quantity
// present, total loaded and its value, total unloaded and its value. The literal at the start of
// panelDerivation uses the same order.
StockStart startOf(const RecordSet& ds)
{
    return {ds.text("QT_PRESENTE"), ds.text("TOT_QT_CARICATA"), ds.text("VAL_QT_CARICATO"),
            ds.text("TOT_QT_SCARICATA"), ds.text("VAL_QT_SCARICATO")};
}

// Copies the current record into a form the way the window fills it, with the given reason and the
// fixed day. Both load and unloading start at "0", so a caller sets only the box it moves.
MovementForm formOf(const RecordSet& ds, const QString& reason)
{
    MovementForm m;
    m.codice = ds.text("CODICE");
    m.codiceFornitore = ds.text("CODICE_FORNITORE");
    m.descrizione = ds.text("DESCRIZIONE");
    m.descrEstesa = ds.text("DESCR_ESTESA");
    m.costo = ds.text("TOTALE_IVATO");
    m.prezzoVendita = ds.text("PREZZO_VENDITA");
    m.ubicazione = ds.text("UBICAZIONE");
    m.qtMinima = ds.text("QT_MINIMA");
    m.costoPrecedente = ds.text("COSTO_PRECEDENTE");
    m.causale = reason;
    m.data = kDay;
    m.carico = "0";
    m.scarico = "0";
    return m;
}

// The column name is spliced into the query text and the code is bound. Callers pass only constant
// column names.
QString stockField(Database& db, const QString& field, const QString& code = "ART1")
{
    return db.scalar("SELECT " + field + " FROM MAGAZZINO_EURO WHERE CODICE = ?", {code}).toString();
}

int historyCount(Database& db)
{
    return db.scalar("SELECT COUNT(*) FROM STORICO_MAG_EURO").toInt();
}

// The last history line, field by field.
QVariant lastLine(Database& db, const QString& field)
{
    // Ordering by rowid descending reads the line inserted last, so each loop pass sees its own
    // movement.
    return db.scalar("SELECT " + field + " FROM STORICO_MAG_EURO ORDER BY rowid DESC LIMIT 1");
}

} // namespace

// Each _data slot fills a table whose rows QFETCH reads in the test slot of the same name; QtTest
// runs that test once per row.
class TestStock : public QObject {
    Q_OBJECT
private slots:
    void panelDerivation_data();
    void panelDerivation();
    void movementsNeverRepeatOrAccumulate();
    void negativeStockCancelsTheMovement();
    void saveChecks_data();
    void saveChecks();
    void saleLineAndDeletingIt();
};

// Worked rows, all at cost 2. Load 5 on 10 gives 15, valued 10,00, with stock 30,00. Unload 3
// gives 7, valued 6,00, with stock 14,00. For a new record the typed 4 and 1 give 3, valued 8,00
// and 2,00, with stock 6,00. A value of zero is shown as "0", not "0,00".
void TestStock::panelDerivation_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("unload");
    QTest::addColumn<QString>("qty");
    QTest::addColumn<QString>("loadValue");
    QTest::addColumn<QString>("unloadValue");
    QTest::addColumn<QString>("stockValue");
    QTest::addColumn<QString>("message");

    // The Direction values are stored as int because the column is declared int; they are cast
    // back at begin.
    const int load = int(Direction::Load), unload = int(Direction::Unload), none = int(Direction::None);
    QTest::newRow("load 5 on 10") << load << "10" << "5" << "" << "15" << "10,00" << "0" << "30,00" << "";
    QTest::newRow("unload needs no load") << unload << "10" << "" << "3" << "7" << "0" << "6,00" << "14,00" << "";
    QTest::newRow("load of 0") << load << "10" << "0" << "" << "10" << "0" << "0" << "20,00"
                               << "La Qt caricata deve almeno essere 1";
    // In a Load panel the typed unloading of 3 changes nothing: the figures match the "load 5 on
    // 10" row.
    QTest::newRow("unloading ignored in a load") << load << "10" << "5" << "3" << "15" << "10,00" << "0" << "30,00" << "";
    QTest::newRow("new record counts both") << none << "" << "4" << "1" << "3" << "8,00" << "2,00" << "6,00" << "";
    QTest::newRow("everything unloaded") << unload << "10" << "" << "10" << "0" << "0" << "20,00" << "0" << "";
}

// Every event shows the same figures however often it runs.
void TestStock::panelDerivation()
{
    QFETCH(int, direction);
    QFETCH(QString, stored);
    QFETCH(QString, load);
    QFETCH(QString, unload);
    QFETCH(QString, qty);
    QFETCH(QString, loadValue);
    QFETCH(QString, unloadValue);
    QFETCH(QString, stockValue);
    QFETCH(QString, message);

    test::Fixture f;
    StockPanel p(movementPanelSettings());
    p.begin({stored, "4", "8,00", "1", "2,00"}, Direction(direction));
    // An empty cell becomes "0", so fromTexts always gets a number; the cost "2" prices every
    // value in the table.
    const StockInput in = StockInput::fromTexts(load.isEmpty() ? "0" : load, unload.isEmpty() ? "0" : unload, "2");
    // Only the boxes the row fills are marked as keyed, which tells the panel which movement the
    // user typed.
    if (!load.isEmpty())
        p.loadKeyed();
    if (!unload.isEmpty())
        p.unloadKeyed();

    // Two rounds show that nothing accumulates: if the load were added again, "load 5 on 10" would
    // show 20 in the second round instead of 15.
    for (int round = 0; round < 2; ++round) {
        // A braced initializer list is evaluated left to right, so the four events run in the
        // order a user triggers them.
        const StockStep steps[] = {p.loadConfirmed(in), p.unloadEntered(in), p.unloadConfirmed(in), p.loadLeft(in)};
        for (const StockStep& s : steps) {
            QCOMPARE(s.figures.shown.qtPresente, qty);
            QCOMPARE(s.figures.shown.valQtCaricato, loadValue);
            QCOMPARE(s.figures.shown.valQtScaricato, unloadValue);
            QCOMPARE(s.figures.shown.valQtIniziale, stockValue);
            QVERIFY(!s.annulla);
        }
        // Confirming a load always moves the focus on to the unloading box.
        QCOMPARE(steps[0].focus, StockFocus::Scarico);
        // steps[1] comes from unloadEntered. Only the "load of 0" row carries a notice, and only
        // that row sends the focus back to the load box.
        QCOMPARE(steps[1].focus, message.isEmpty() ? StockFocus::None : StockFocus::Carico);
        QCOMPARE(steps[1].notice.text, message);
        // The rule returns its notice instead of showing it, so the fixture's recorder stays
        // empty.
        QVERIFY(f.messages().shown.isEmpty());
    }
}

// Unload 3 confirmed twice, then a load of 5, then an unloading of 2: each line tells only its
// own movement, and the stock record keeps the last load and the last unloading.
void TestStock::movementsNeverRepeatOrAccumulate()
{
    test::Fixture f;
    addStockRecord(f.db());
    // A plain QObject serves as the window argument that saveMovement takes.
    QObject window;
    RecordSet ds(&f.db());
    ds.setRecordSource("SELECT * FROM MAGAZZINO_EURO");
    QVERIFY(ds.refresh());
    StockPanel p(movementPanelSettings());

    struct Movement {
        const char* reason;
        const char* load;
        const char* unload;
        const char* qty;
        const char* moltiplico;
    };
    // Traced quantities: 10 − 3 = 7, 7 + 5 = 12, 12 − 2 = 10. MOLTIPLICO holds the loaded quantity
    // on a load line and 0 on the unloading lines.
    const Movement moves[] = {
        {"Scarico manuale in Magazzino", nullptr, "3", "7", "0"},
        {"Carico manuale in Magazzino", "5", nullptr, "12", "5"},
        {"Scarico per reso a Fornitore", nullptr, "2", "10", "0"},
    };
    for (const Movement& m : moves) {
        QVERIFY(ds.edit());
        // startOf reads the record again on each pass, so the panel starts from the quantity the
        // previous save stored.
        p.begin(startOf(ds), directionOfReason(m.reason, Direction::Load));
        MovementForm form = formOf(ds, m.reason);
        if (m.load) {
            form.carico = m.load;
            p.loadKeyed();
        }
        if (m.unload) {
            form.scarico = m.unload;
            p.unloadKeyed();
        }
        // Confirming the unloading twice must still subtract it once: 10 − 3 stays 7.
        p.unloadConfirmed(form.input());
        p.unloadConfirmed(form.input());
        const MovementResult r = saveMovement(ds, &window, form, p);
        QCOMPARE(r.outcome, MovementOutcome::Saved);
        // A saved movement ends the panel session.
        QVERIFY(!p.active());

        QCOMPARE(stockField(f.db(), "QT_PRESENTE"), QString(m.qty));
        QCOMPARE(lastLine(f.db(), "QT_PRESENTE").toString(), QString(m.qty));
        QCOMPARE(lastLine(f.db(), "MOLTIPLICO").toString(), QString(m.moltiplico));
        // Each line records only its own movement. The load line has 5 loaded and 0 unloaded, not
        // running totals.
        QCOMPARE(lastLine(f.db(), "TOT_QT_CARICATA").toString(), QString(m.load ? m.load : "0"));
        QCOMPARE(lastLine(f.db(), "TOT_QT_SCARICATA").toString(), QString(m.unload ? m.unload : "0"));
        QCOMPARE(lastLine(f.db(), "CAUSALE_MOV").toString(), QString(m.reason));
        QCOMPARE(lastLine(f.db(), "DATA_ULTIMO_MOV").toString(), QString("2024-03-05"));
    }
    // Three saves give three lines; the repeated confirmations add none.
    QCOMPARE(historyCount(f.db()), 3);
    // the load line: value of the load at cost 2, value of the stock
    QCOMPARE(f.db().scalar("SELECT VAL_QT_CARICATO || '|' || VAL_QT_INIZIALE FROM STORICO_MAG_EURO "
                           "WHERE MOLTIPLICO = '5'").toString(), QString("10,00|24,00"));
    // The record keeps the last load (5, worth 10,00) and the last unloading (2, worth 4,00). The
    // stock value is 10 × 2 = 20,00.
    QCOMPARE(stockField(f.db(), "TOT_QT_CARICATA"), QString("5"));
    QCOMPARE(stockField(f.db(), "VAL_QT_CARICATO"), QString("10,00"));
    QCOMPARE(stockField(f.db(), "TOT_QT_SCARICATA"), QString("2"));
    QCOMPARE(stockField(f.db(), "VAL_QT_SCARICATO"), QString("4,00"));
    QCOMPARE(stockField(f.db(), "VAL_QT_INIZIALE"), QString("20,00"));
}

void TestStock::negativeStockCancelsTheMovement()
{
    test::Fixture f;
    addStockRecord(f.db());
    QObject window;
    RecordSet ds(&f.db());
    ds.setRecordSource("SELECT * FROM MAGAZZINO_EURO");
    QVERIFY(ds.refresh());
    QVERIFY(ds.edit());
    StockPanel p(movementPanelSettings());
    p.begin(startOf(ds), Direction::Unload);
    MovementForm form = formOf(ds, "Scarico manuale in Magazzino");
    // With 10 in stock, unloading 12 would leave −2.
    form.scarico = "12";
    p.unloadKeyed();

    const StockStep step = p.unloadConfirmed(form.input());
    QVERIFY(step.annulla);
    QCOMPARE(step.notice.text, QString::fromUtf8(kMsgGiacenzaNegativa));
    // "Salva" pressed anyway (the unloading typed, Enter never pressed) stores nothing
    const MovementResult r = saveMovement(ds, &window, form, p);
    QCOMPARE(r.outcome, MovementOutcome::Cancelled);
    QCOMPARE(r.notice.text, QString::fromUtf8(kMsgGiacenzaNegativa));
    QVERIFY(f.messages().shown.isEmpty());
    QCOMPARE(historyCount(f.db()), 0);
    QCOMPARE(stockField(f.db(), "QT_PRESENTE"), QString("10"));
}

void TestStock::saveChecks_data()
{
    QTest::addColumn<bool>("isNew");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");

    // Focus values are stored as int for the column type. A single blank in the description counts
    // as missing. "art1 " hits the existing ART1, so codes are compared trimmed and without regard
    // to case.
    QTest::newRow("no reason") << false << "causale" << "" << "Il campo Causale è obbligatorio!"
                               << int(MovementFocus::Causale);
    QTest::newRow("no description") << false << "descrizione" << " " << "Campo obbligatorio!"
                                    << int(MovementFocus::Descrizione);
    // the focus goes to the first field missing, not to the description
    QTest::newRow("new, no code") << true << "codice" << "" << "Campo obbligatorio!" << int(MovementFocus::Codice);
    QTest::newRow("no price") << false << "prezzo" << "" << "Campo obbligatorio!" << int(MovementFocus::Prezzo);
    QTest::newRow("new, no quantity") << true << "carico" << "" << "Campo obbligatorio!" << int(MovementFocus::Carico);
    QTest::newRow("new, code taken") << true << "codice" << "art1 " << "Codice esistente: usarne un altro!"
                                     << int(MovementFocus::Codice);
}

void TestStock::saveChecks()
{
    QFETCH(bool, isNew);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(int, focus);

    test::Fixture f;
    addStockRecord(f.db());
    QObject window;
    RecordSet ds(&f.db());
    ds.setRecordSource("SELECT * FROM MAGAZZINO_EURO");
    QVERIFY(ds.refresh());
    StockPanel p(movementPanelSettings());
    MovementForm form;
    if (isNew) {
        QVERIFY(ds.addNew());
        p.begin({}, Direction::None);
        form = {"NEW1", "F1", "Dado", "Dado M4", "1", "2,00", "Carico manuale in Magazzino", kDay, "", "", "", "6", "0"};
        p.loadKeyed();
    } else {
        QVERIFY(ds.edit());
        p.begin(startOf(ds), Direction::Load);
        form = formOf(ds, "Carico manuale in Magazzino");
        form.carico = "1";
        p.loadKeyed();
    }
    // Each row changes one field of an otherwise complete form, so only the check under test can
    // stop the save.
    if (field == "causale") form.causale = value;
    if (field == "descrizione") form.descrizione = value;
    if (field == "prezzo") form.prezzoVendita = value;
    if (field == "carico") form.carico = value;
    if (field == "codice") form.codice = value;

    // A stopped save leaves both tables as they were and keeps the record set in edit or add mode,
    // so the user can correct the form and save again.
    const MovementResult r = saveMovement(ds, &window, form, p);
    QCOMPARE(r.outcome, MovementOutcome::Stopped);
    QCOMPARE(int(r.focus), focus);
    QCOMPARE(r.notice.text, message);
    QVERIFY(f.messages().shown.isEmpty());
    QCOMPARE(historyCount(f.db()), 0);
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM MAGAZZINO_EURO").toInt(), 1);
    QCOMPARE(stockField(f.db(), "QT_PRESENTE"), QString("10"));
    QVERIFY(ds.editMode() != RecordSet::EditMode::None);
}

// A sale of 3 pieces at cost 4 after the print engine lowered the stock to 7.
void TestStock::saleLineAndDeletingIt()
{
    test::Fixture f;
    // The doubled quote in the SQL literal stores the code D'A1. The figures are 7 present, 3
    // sold, and 10 loaded worth 40,00 at cost 4.
    QVERIFY(f.db().exec("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, TOTALE_IVATO, PREZZO_VENDITA, QT_PRESENTE, "
                        "TOT_QT_SCARICATA, TOT_QT_CARICATA, VAL_QT_CARICATO, QT_INIZIALE) "
                        "VALUES ('D''A1', 'Presa', '4', '6,10', '7', '3', '10', '40,00', '10')"));
    const QString reason = "Scarico per vendita Fatt. n.ro 12";

    // a code without a stock record writes nothing
    QVERIFY(scaricoVendita(f.db(), "NOSTOCK", reason, kDay));
    QCOMPARE(historyCount(f.db()), 0);

    // The typed code is trimmed and matched without regard to case. The line keeps it as typed, so
    // CODICE is d'a1.
    QVERIFY(scaricoVendita(f.db(), " d'a1", reason, kDay));
    QCOMPARE(historyCount(f.db()), 1);
    const SqlRows line = f.db().query("SELECT * FROM STORICO_MAG_EURO");
    // Stock value 7 × 4 = 28,00 and sold value 3 × 4 = 12,00. The load value 40,00 and QT_INIZIALE
    // 10 are copied from the record. A sale has no load, so TOT_QT_CARICATA and MOLTIPLICO are 0.
    const QStringList expected{"CODICE=d'a1", "CAUSALE_MOV=" + reason, "QT_PRESENTE=7", "TOT_QT_SCARICATA=3",
                               "TOT_QT_CARICATA=0", "MOLTIPLICO=0", "VAL_QT_INIZIALE=28,00",
                               "VAL_QT_SCARICATO=12,00", "VAL_QT_CARICATO=40,00", "QT_INIZIALE=10",
                               "PREZZO_VENDITA=6,10", "DATA_ULTIMO_MOV=2024-03-05", "UBICAZIONE= "};
    // Each comparison has the form name=value, so a failure names the column.
    for (const QString& e : expected) {
        const QString name = e.section('=', 0, 0);
        QCOMPARE(name + "=" + line.value(0, name).toString(), e);
    }
    QCOMPARE(stockField(f.db(), "VAL_QT_INIZIALE", "D'A1"), QString("28,00"));
    QCOMPARE(stockField(f.db(), "VAL_QT_SCARICATO", "D'A1"), QString("12,00"));

    // "Elimina" in the history window takes the line only
    RecordSet history(&f.db());
    history.setRecordSource("SELECT * FROM STORICO_MAG_EURO");
    QVERIFY(history.refresh());
    // Clearing the recorder leaves only the deletion's own question to compare.
    f.messages().clear();
    QCOMPARE(deleteHistoryLine(history).outcome, DeleteOutcome::Deleted);
    QCOMPARE(f.messages().texts(), QStringList{"Confermi cancellazione del movimento dell'articolo d'a1?"});
    QCOMPARE(historyCount(f.db()), 0);
    // Deleting a history line does not restore the stock: the quantity stays 7.
    QCOMPARE(stockField(f.db(), "QT_PRESENTE", "D'A1"), QString("7"));
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM MAGAZZINO_EURO").toInt(), 1);
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, without a GUI application.
QTEST_GUILESS_MAIN(TestStock)
#include "test_stock.moc"
