// Saving an article: the checks of "Salva", its history line, its stock record, the
// propagation into stock and history and a changed code, all in one transaction; "+/Mag";
// one rounding for every stored value; the bound, literal searches. The rules return their
// messages and questions: the fixture's scripted messages must stay empty.

#include "frame/programstate.h"
#include "platform/recordset.h"
#include "support/testsupport.h"
#include "warehouse/articlestore.h"
#include "warehouse/stock.h"
#include "warehouse/warehousesearch.h"

#include <QtTest>

using namespace qv;

namespace {

const QDate kDay(2024, 3, 5);

// An article at cost 2 and 22 % with a stock of 3 and two history lines (a load of 5, then an
// unloading of 2).
void addArticleWithHistory(Database& db, const QString& code = "ART1")
{
    QVERIFY(db.exec("INSERT INTO ARTICOLI_EURO (CODICE, DESCRIZIONE, MODELLO, CODICE_FORNITORE, COSTO_ARTICOLO, "
                    "ALIQUOTA_IVA, IMPONIBILE, IMPORTO_IVA, TOTALE_IVATO, PREZZO_VENDITA) "
                    "VALUES (?, 'Vite', 'M4', 'F1', '2', '22', '2,00', '0,44', '2,44', '2,44')",
                    {code}));
    QVERIFY(db.exec("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, TOTALE_IVATO, PREZZO_VENDITA, QT_PRESENTE, "
                    "TOT_QT_CARICATA, TOT_QT_SCARICATA, UBICAZIONE) VALUES (?, 'Vite', '2', '2,44', '3', '5', '2', 'A1')",
                    {code}));
    QVERIFY(db.exec("INSERT INTO STORICO_MAG_EURO (CODICE, DESCRIZIONE, TOTALE_IVATO, QT_PRESENTE, TOT_QT_CARICATA, "
                    "TOT_QT_SCARICATA, MOLTIPLICO) VALUES (?, 'Vite', '2', '5', '5', '0', '5'), "
                    "(?, 'Vite', '2', '3', '0', '2', '0')",
                    {code, code}));
}

// The stock panel showing the article's stock record.
StockBoxes boxesOf(Database& db, const QString& code)
{
    const SqlRows r = db.query("SELECT * FROM MAGAZZINO_EURO WHERE CODICE = ?", {code});
    StockBoxes b;
    if (r.isEmpty())
        return b;
    auto v = [&r](const char* f) { return r.value(0, f).toString(); };
    b = {v("CODICE"), v("UBICAZIONE"), v("QT_PRESENTE"), v("TOT_QT_CARICATA"), v("TOT_QT_SCARICATA"),
         v("QT_MINIMA"), v("COSTO_PRECEDENTE"), v("VAL_QT_INIZIALE"), v("VAL_QT_CARICATO"), v("VAL_QT_SCARICATO")};
    return b;
}

// Every row of the three tables, to show that nothing changed.
QStringList dump(Database& db)
{
    QStringList out;
    for (const char* table : {"ARTICOLI_EURO", "MAGAZZINO_EURO", "STORICO_MAG_EURO"}) {
        const SqlRows r = db.query(QString("SELECT * FROM %1 ORDER BY rowid").arg(table));
        for (const QVariantList& row : r.rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << v.toString();
            out << QString(table) + ": " + cells.join('|');
        }
    }
    return out;
}

QStringList column(Database& db, const QString& sql, const QVariantList& params = {})
{
    QStringList out;
    for (const QVariantList& row : db.query(sql, params).rows)
        out << row.at(0).toString();
    return out;
}

// "Salva" as the window runs it: a question is answered and the checks run again with the
// answer; the question asked is kept in *asked.
ArticleCheck prepare(Database& db, const ArticleRecord& a, const StockBoxes& b, const ArticleSession& s,
                     std::optional<bool> answer = std::nullopt, QString* asked = nullptr)
{
    ArticleCheck c = prepareArticleSave(db, a, b, s, kDay);
    if (c.question) {
        if (asked)
            *asked = c.question->text;
        if (!answer)
            qFatal("unexpected question: %s", qPrintable(c.question->text));
        c = prepareArticleSave(db, a, b, s, kDay, *answer);
    }
    return c;
}

// The articles window on one stored article, modifying it.
struct Editing {
    RecordSet ds;
    ArticleSession session;
    ArticleRecord article;

    Editing(Database& db, const QString& code)
        : ds(&db)
    {
        ds.setRecordSource("SELECT * FROM ARTICOLI_EURO");
        ds.refresh();
        ds.findFirst("CODICE", code);
        session.recordShown(ds.text("CODICE"), ds.currentRowId());
        ds.edit();
        session.modifica();
        article = ArticleRecord::fromRecord(ds);
    }
};

// A new article typed in the window: cost 2 at 22 %, into stock with a load of 5.
struct Adding {
    RecordSet ds;
    ArticleSession session;
    ArticleRecord article;
    StockBoxes boxes;

    Adding(Database& db, const QString& code)
        : ds(&db)
    {
        ds.setRecordSource("SELECT * FROM ARTICOLI_EURO");
        ds.refresh();
        ds.addNew();
        session.nuovo(true);
        article.codice = code;
        article.descrizione = "Vite";
        article.modello = "M4";
        article.codiceFornitore = "F1";
        article.prezzi.aliquota = "22";
        article.prezzi.costo = "2";
        costKeyed(article.prezzi);
        boxes.codMag = code;
        boxes.ubicazione = "A1";
        boxes.totQtCaricata = "5";
        session.panel.loadKeyed();
    }
};

} // namespace

class TestArticleStore : public QObject {
    Q_OBJECT
private slots:
    void newArticleThenModificationRepeatsNoLoad();
    void saveChecks_data();
    void saveChecks();
    void propagation_data();
    void propagation();
    void codeFollowsWhateverTheAnswer();
    void storedValuesRoundOneWay();
    void renameTargets_data();
    void renameTargets();
    void failedWriteRollsBackEverything();
    void searchesTakeTextLiterally();
};

void TestArticleStore::newArticleThenModificationRepeatsNoLoad()
{
    test::Fixture f;
    QObject window;
    Adding add(f.db(), "ART1");
    const ArticleCheck c = prepare(f.db(), add.article, add.boxes, add.session);
    QVERIFY(c.plan);
    QVERIFY(storeArticle(add.ds, &window, *c.plan).ok);
    add.session.saved();
    QVERIFY(f.messages().shown.isEmpty());

    QCOMPARE(column(f.db(), "SELECT IMPONIBILE || '|' || PREZZO_VENDITA || '|' || RICARICO || '|' || SCONTO4 "
                            "FROM ARTICOLI_EURO"),
             QStringList{"2,00|2,44|0|0"});
    QCOMPARE(column(f.db(), "SELECT QT_PRESENTE || '|' || TOT_QT_CARICATA || '|' || VAL_QT_CARICATO || '|' || "
                            "VAL_QT_INIZIALE || '|' || TOTALE_IVATO || '|' || PREZZO_VENDITA || '|' || CAUSALE_MOV "
                            "FROM MAGAZZINO_EURO"),
             QStringList{"5|5|10,00|10,00|2|2,44|Carico per acquisto"});

    // Modified without touching anything: the reason left over is still "Carico per acquisto"
    // and the panel still shows the load of 5, yet the new line loads nothing.
    Editing edit(f.db(), "ART1");
    edit.session.reason = "Carico per acquisto";
    const ArticleCheck m = prepare(f.db(), edit.article, boxesOf(f.db(), "ART1"), edit.session, false);
    QVERIFY(m.plan);
    QVERIFY(storeArticle(edit.ds, &window, *m.plan).ok);

    QCOMPARE(column(f.db(), "SELECT TOT_QT_CARICATA || '|' || MOLTIPLICO || '|' || VAL_QT_CARICATO || '|' || "
                            "QT_PRESENTE FROM STORICO_MAG_EURO ORDER BY rowid"),
             (QStringList{"5|5|10,00|5", "0|0|0|5"}));
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM MAGAZZINO_EURO").toInt(), 1);
}

void TestArticleStore::saveChecks_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");

    QTest::newRow("no load") << "load empty" << "Il campo Qt. Caricata non può essere vuoto!" << int(ArticleFocus::QtCaricata);
    QTest::newRow("load of 0") << "load 0" << "Il campo Qt. Presente non può essere vuoto!" << int(ArticleFocus::QtPresente);
    QTest::newRow("no cost") << "cost" << "Il costo articolo non può essere omesso" << int(ArticleFocus::Costo);
    QTest::newRow("blank code") << "code blank" << "Il codice, non può essere uno spazio vuoto!" << int(ArticleFocus::Codice);
    // the focus goes to the first required field missing
    const char* required = "avvertenza: i campi Codice,Codice Fornitore, Descrizione, Modello e Imponibile, sono obbligatori!";
    QTest::newRow("no description, no model") << "description model" << required << int(ArticleFocus::Descrizione);
    QTest::newRow("no model") << "model" << required << int(ArticleFocus::Modello);
    QTest::newRow("no supplier code") << "supplier" << required << int(ArticleFocus::CodiceFornitore);
    QTest::newRow("code taken") << "code taken" << "Codice esistente: usarne un altro!" << int(ArticleFocus::Codice);
}

// A refused save writes nothing and shows one message.
void TestArticleStore::saveChecks()
{
    QFETCH(QString, change);
    QFETCH(QString, message);
    QFETCH(int, focus);

    test::Fixture f;
    addArticleWithHistory(f.db(), "OLD1");
    const QStringList before = dump(f.db());
    Adding add(f.db(), "NEW1");
    if (change == "load empty") add.boxes.totQtCaricata.clear();
    if (change == "load 0") add.boxes.totQtCaricata = "0";
    if (change == "cost") add.article.prezzi.costo.clear();
    if (change == "code blank") add.article.codice = " ";
    if (change.contains("model")) add.article.modello.clear();
    if (change.contains("description")) add.article.descrizione.clear();
    if (change == "supplier") add.article.codiceFornitore.clear();
    if (change == "code taken") add.article.codice = "old1";

    const ArticleCheck c = prepare(f.db(), add.article, add.boxes, add.session);
    QVERIFY(!c.plan);
    QCOMPARE(int(c.focus), focus);
    QCOMPARE(c.notice.text, message);
    QVERIFY(f.messages().shown.isEmpty());
    QCOMPARE(dump(f.db()), before);
}

void TestArticleStore::propagation_data()
{
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QStringList>("history");   // DESCRIZIONE|TOTALE_IVATO|VAL_QT_INIZIALE|VAL_QT_SCARICATO
    QTest::addColumn<QString>("stock");         // DESCRIZIONE|TOTALE_IVATO|PREZZO_VENDITA

    QTest::newRow("yes") << true << QStringList{"D'Amico|3|15,00|0", "D'Amico|3|9,00|6,00", "D'Amico|3|9,00|0"}
                         << "D'Amico|3|3,66";
    QTest::newRow("no") << false << QStringList{"Vite|2|10,00|0", "Vite|2|6,00|4,00", "D'Amico|3|9,00|0"}
                        << "Vite|3|3,66";
}

// Description and cost changed: with Yes they reach the stock record and every line; in every
// case the stock record takes the new cost and price and the lines' values are recomputed.
void TestArticleStore::propagation()
{
    QFETCH(bool, yes);
    QFETCH(QStringList, history);
    QFETCH(QString, stock);

    test::Fixture f;
    QObject window;
    addArticleWithHistory(f.db());
    Editing edit(f.db(), "ART1");
    edit.article.descrizione = "D'Amico";
    edit.session.edited(ArticleField::Descrizione);
    edit.article.prezzi.costo = "3";
    costKeyed(edit.article.prezzi);
    edit.session.edited(ArticleField::Costo);

    QString asked;
    const ArticleCheck c = prepare(f.db(), edit.article, boxesOf(f.db(), "ART1"), edit.session, yes, &asked);
    QVERIFY(c.plan);
    QCOMPARE(asked, QString("Salvo le modifiche attuali nelle movimentazioni precedenti?"));
    QVERIFY(storeArticle(edit.ds, &window, *c.plan).ok);

    QCOMPARE(column(f.db(), "SELECT DESCRIZIONE || '|' || TOTALE_IVATO || '|' || VAL_QT_INIZIALE || '|' || "
                            "VAL_QT_SCARICATO FROM STORICO_MAG_EURO ORDER BY rowid"),
             history);
    QCOMPARE(column(f.db(), "SELECT CAUSALE_MOV FROM STORICO_MAG_EURO ORDER BY rowid DESC LIMIT 1"),
             QStringList{"Variazione Costo articolo"});
    QCOMPARE(column(f.db(), "SELECT DESCRIZIONE || '|' || TOTALE_IVATO || '|' || PREZZO_VENDITA FROM MAGAZZINO_EURO"),
             QStringList{stock});

    // the apostrophe is found again
    RecordSource s = articleSearch("d'am");
    QCOMPARE(column(f.db(), s.sql.replace("SELECT *", "SELECT CODICE"), s.params), QStringList{"ART1"});
}

// The code changed, then the description, and the answer is No: the descriptions stay, the
// stock record and the whole history move to the new code.
void TestArticleStore::codeFollowsWhateverTheAnswer()
{
    test::Fixture f;
    QObject window;
    addArticleWithHistory(f.db());
    Editing edit(f.db(), "ART1");
    edit.article.codice = "ART9";
    edit.session.edited(ArticleField::Codice);
    edit.article.descrizione = "Bullone";
    edit.session.edited(ArticleField::Descrizione);

    const ArticleCheck c = prepare(f.db(), edit.article, boxesOf(f.db(), "ART1"), edit.session, false);
    QVERIFY(c.plan);
    QVERIFY(storeArticle(edit.ds, &window, *c.plan).ok);

    QCOMPARE(column(f.db(), "SELECT CODICE || '|' || DESCRIZIONE FROM STORICO_MAG_EURO ORDER BY rowid"),
             (QStringList{"ART9|Vite", "ART9|Vite", "ART9|Bullone"}));
    QCOMPARE(column(f.db(), "SELECT CODICE || '|' || DESCRIZIONE FROM MAGAZZINO_EURO"), QStringList{"ART9|Vite"});
    QCOMPARE(column(f.db(), "SELECT CODICE FROM ARTICOLI_EURO"), QStringList{"ART9"});
}

// A value that ends in half a cent (5 x 0,025 = 0,125) is stored alike by the stock window and
// by the sale line, and an unrelated article save that recomputes the history keeps the text.
void TestArticleStore::storedValuesRoundOneWay()
{
    test::Fixture f;
    QObject window;
    QVERIFY(f.db().exec("INSERT INTO ARTICOLI_EURO (CODICE, DESCRIZIONE, MODELLO, CODICE_FORNITORE, COSTO_ARTICOLO, "
                        "ALIQUOTA_IVA, IMPONIBILE, PREZZO_VENDITA) "
                        "VALUES ('ART1', 'Vite', 'M4', 'F1', '0,025', '22', '0,03', '0,04')"));
    QVERIFY(f.db().exec("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, TOTALE_IVATO, PREZZO_VENDITA, QT_PRESENTE, "
                        "TOT_QT_CARICATA, TOT_QT_SCARICATA) VALUES ('ART1', 'Vite', '0,025', '0,04', '10', '10', '0')"));

    // the stock window unloads 5 of 10
    RecordSet stock(&f.db());
    stock.setRecordSource("SELECT * FROM MAGAZZINO_EURO");
    QVERIFY(stock.refresh() && stock.edit());
    StockPanel panel(movementPanelSettings());
    panel.begin({"10", "10", "", "0", ""}, Direction::Unload);
    panel.unloadKeyed();
    MovementForm form{"ART1", "", "Vite", "", "0,025", "0,04", "Scarico manuale in Magazzino", kDay, "", "", "",
                      "0", "5"};
    QCOMPARE(saveMovement(stock, &window, form, panel).outcome, MovementOutcome::Saved);
    // the sale line reads the stock record as the print engine leaves it: 5 in stock, 5 unloaded
    QVERIFY(scaricoVendita(f.db(), "ART1", "Scarico per vendita Fatt. n.ro 1", kDay));

    const QString lines = "SELECT VAL_QT_INIZIALE || '|' || VAL_QT_SCARICATO FROM STORICO_MAG_EURO ORDER BY rowid";
    QCOMPARE(column(f.db(), lines), (QStringList{"0,12|0,12", "0,12|0,12"}));
    QCOMPARE(column(f.db(), "SELECT VAL_QT_INIZIALE || '|' || VAL_QT_SCARICATO FROM MAGAZZINO_EURO"),
             QStringList{"0,12|0,12"});

    Editing edit(f.db(), "ART1");
    edit.article.modello = "M5";
    edit.session.edited(ArticleField::Modello);
    const ArticleCheck c = prepare(f.db(), edit.article, boxesOf(f.db(), "ART1"), edit.session, false);
    QVERIFY(c.plan);
    QVERIFY(storeArticle(edit.ds, &window, *c.plan).ok);
    QCOMPARE(column(f.db(), lines), (QStringList{"0,12|0,12", "0,12|0,12", "0,12|0"}));
}

void TestArticleStore::renameTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("holder");   // what already has the target code
    QTest::addColumn<bool>("refused");

    QTest::newRow("another article") << "ART2" << "article" << true;
    QTest::newRow("another article, other case") << " art2" << "article" << true;
    QTest::newRow("a stock record without article") << "ART3" << "stock" << true;
    QTest::newRow("history without article") << "ART4" << "history" << true;
    QTest::newRow("own code in another case") << "art1" << "" << false;
    QTest::newRow("free code") << "ART5" << "" << false;
}

void TestArticleStore::renameTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, holder);
    QFETCH(bool, refused);

    test::Fixture f;
    QObject window;
    addArticleWithHistory(f.db());
    if (holder == "article") addArticleWithHistory(f.db(), "ART2");
    if (holder == "stock") QVERIFY(f.db().exec("INSERT INTO MAGAZZINO_EURO (CODICE) VALUES ('ART3')"));
    if (holder == "history") QVERIFY(f.db().exec("INSERT INTO STORICO_MAG_EURO (CODICE) VALUES ('ART4')"));
    const QStringList before = dump(f.db());

    Editing edit(f.db(), "ART1");
    edit.article.codice = target;
    edit.session.edited(ArticleField::Codice);
    // a changed code asks nothing (prepare() would stop the test on a question) and propagates
    const ArticleCheck c = prepare(f.db(), edit.article, boxesOf(f.db(), "ART1"), edit.session);
    QCOMPARE(!c.plan, refused);
    if (refused) {
        QCOMPARE(c.notice.text, QString("Codice esistente: usarne un altro!"));
        QCOMPARE(c.focus, ArticleFocus::Codice);
        QVERIFY(c.duplicateCode);
        QCOMPARE(dump(f.db()), before);
        return;
    }
    QVERIFY(storeArticle(edit.ds, &window, *c.plan).ok);
    QCOMPARE(column(f.db(), "SELECT DISTINCT CODICE FROM STORICO_MAG_EURO"), QStringList{target});
    QCOMPARE(column(f.db(), "SELECT CODICE FROM MAGAZZINO_EURO"), QStringList{target});
}

// One failing write (a history line refused by the archive, or a code taken after the checks)
// leaves no trace: no article, no stock record, no line; the record stays pending.
void TestArticleStore::failedWriteRollsBackEverything()
{
    test::Fixture f;
    QObject window;
    addArticleWithHistory(f.db(), "OLD1");
    QVERIFY(f.db().exec("INSERT INTO ARTICOLI_EURO (CODICE, DESCRIZIONE) VALUES ('NOSTK', 'Dado')"));
    const QStringList before = dump(f.db());
    QVERIFY(f.db().exec("CREATE TRIGGER refuse BEFORE INSERT ON STORICO_MAG_EURO "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString failed = "Impossibile salvare il record: i dati non sono stati memorizzati.";

    Adding add(f.db(), "NEW1");
    const ArticleCheck c = prepare(f.db(), add.article, add.boxes, add.session);
    QVERIFY(c.plan);
    const ArticleStored refusedStore = storeArticle(add.ds, &window, *c.plan);
    QVERIFY(!refusedStore.ok);
    QVERIFY2(refusedStore.notice.text.contains(failed.mid(1)), qPrintable(refusedStore.notice.text));
    QVERIFY(refusedStore.error.contains("refused"));
    QCOMPARE(dump(f.db()), before);
    QCOMPARE(add.ds.editMode(), RecordSet::EditMode::AddNew);

    // "+/Mag" on an article without stock: no success message, no stock record
    f.messages().clear();
    ArticleSession plus;
    plus.aggiungiMagazzino();
    plus.panel.loadKeyed();
    ArticleRecord dado;
    dado.codice = "NOSTK";
    dado.descrizione = "Dado";
    dado.prezzi.costo = "1";
    StockBoxes boxes;
    boxes.totQtCaricata = "4";
    const ArticleCheck p = prepare(f.db(), dado, boxes, plus);
    QVERIFY(p.plan && p.plan->stock);
    const ArticleStored refusedAdd = addToStock(f.db(), *p.plan);
    QVERIFY(!refusedAdd.ok);
    QVERIFY2(refusedAdd.notice.text.contains(failed.mid(1)), qPrintable(refusedAdd.notice.text));
    QVERIFY(!hasStockRecord(f.db(), "NOSTK"));

    // with the archive accepting again, the same save stores everything once
    QVERIFY(f.db().exec("DROP TRIGGER refuse"));
    QVERIFY(storeArticle(add.ds, &window, *c.plan).ok);
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM ARTICOLI_EURO WHERE CODICE = 'NEW1'").toInt(), 1);
    QVERIFY(hasStockRecord(f.db(), "NEW1"));
    const ArticleStored added = addToStock(f.db(), *p.plan);
    QVERIFY(added.ok);
    QCOMPARE(added.notice.text, QString("L'Articolo Dado  è stato caricato in magazzino"));
    QVERIFY(f.messages().shown.isEmpty());

    // a code taken between the checks and the store
    Editing edit(f.db(), "OLD1");
    edit.article.codice = "LATE";
    edit.session.edited(ArticleField::Codice);
    const ArticleCheck r = prepare(f.db(), edit.article, boxesOf(f.db(), "OLD1"), edit.session);
    QVERIFY(r.plan);
    QVERIFY(f.db().exec("INSERT INTO ARTICOLI_EURO (CODICE) VALUES ('late')"));
    const QStringList beforeRename = dump(f.db());
    QVERIFY(!storeArticle(edit.ds, &window, *r.plan).ok);
    QCOMPARE(dump(f.db()), beforeRename);
}

void TestArticleStore::searchesTakeTextLiterally()
{
    test::Fixture f;
    QVERIFY(f.db().exec("INSERT INTO ARTICOLI_EURO (CODICE, DESCRIZIONE) VALUES "
                        "('AB%1', 'Vite'), ('ABX1', 'Dado'), ('A_1', 'Rondella'), ('AZ1', 'D''Amico'), ('X\\1', 'Chiodo')"));
    QVERIFY(f.db().exec("INSERT INTO STORICO_MAG_EURO (CODICE, CAUSALE_MOV, DATA_ULTIMO_MOV) VALUES "
                        "('AB%1', 'Carico 100%', '2024-03-05'), ('ABX1', 'Carico 1000', '2024-04-05')"));
    auto codes = [&f](RecordSource s) {
        RecordSet ds(&f.db());
        ds.setRecordSource(s.sql, s.params);
        ds.refresh();
        QStringList out;
        for (ds.moveFirst(); !ds.eof(); ds.moveNext())
            out << ds.text("CODICE");
        return out;
    };
    QCOMPARE(codes(articleSearch("ab%")), QStringList{"AB%1"});
    QCOMPARE(codes(articleSearch("A_")), QStringList{"A_1"});
    QCOMPARE(codes(articleSearch("ab")), (QStringList{"AB%1", "ABX1"}));
    QCOMPARE(codes(articleSearch("d'a")), QStringList{"AZ1"});
    QCOMPARE(codes(articleSearch("X\\")), QStringList{"X\\1"});
    QCOMPARE(codes(articleSearch("")).size(), 5);
    QCOMPARE(codes(historySearch("carico 100%")), QStringList{"AB%1"});
    QCOMPARE(codes(historySearch("05/03")), QStringList{"AB%1"});
}

QTEST_GUILESS_MAIN(TestArticleStore)
#include "test_articlestore.moc"
