// The article history: the search read through its indexes finds exactly the lines of the
// plain LIKE statement, on awkward values and on an older archive; the window shows the lines,
// searches once per pause in the typing, pages through a long history, deletes one line and
// remembers its column widths.

#include "frame/editing/navigation.h"
#include "frame/schema/archive.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "platform/inifile.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"
#include "warehouse/historysearch.h"
#include "warehouse/ui/storico.h"
#include "warehouse/ui/storicomodel.h"
#include "warehouse/warehousesearch.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <sqlite3.h>

namespace qv {
void registerWarehouseWindows();
}

using namespace qv;
using test::child;

namespace {

const QString kInsert = QStringLiteral(
    "INSERT INTO STORICO_MAG_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, PREZZO_VENDITA, CODICE_FORNITORE, UBICAZIONE,"
    " CAUSALE_MOV, DATA_ULTIMO_MOV, QT_MINIMA, QT_INIZIALE, TOTALE_IVATO) VALUES (?,?,?,?,?,?,?,?,?,?,?)");

// Lines full of what a search trips on: accents in both cases, capitals, "%", "_", "\",
// blanks, empty texts and NULLs, dates stored with a time or not as dates, amounts and
// quantities as Italian text, characters on either side of the capitals ("@", "[", "`"),
// and a character beyond the basic plane.
const QVariantList kLines[] = {
    {"CAV01", "Cavo HDMI", "Cavo 2 m", "3,05", "F001", "A1", "Carico per acquisto", "2024-03-12", "1", "0", "2"},
    {"cav02", "CAFFÈ macinato", "caffè", "1.234,50", "f001", " ", "Scarico per vendita Fatt. n.ro 7", "2024-04-02", "10", "0", "2"},
    {"ALI_2", "Alimentatore", QVariant(), "100%", "F_2", "B%", "Carico manuale in Magazzino", "2024-05-20 10:30:00",
     "0,5", QVariant(), "9"},
    {"ALIX2", "Àncora", "àncora", "100", "F%2", "B_", "Variazione Costo articolo", "2024-12-31T23:59", "", "1", "1"},
    {"AB\\C", "@home", "[parentesi", "`apice", "Zeta", "zeta", "Éclair", "12/03/2024", " 5", "5 ", "0"},
    {"", QVariant(), "  due blank", "0", "ÈLITE", "élite", "È finito", QVariant(), "-1", "1,0", ""},
    {"Ω01", "Ωmega", QString::fromUcs4(U"\U0001F600 faccina"), "9.999,99", "ÿ", "Ÿ", "carico", "2023-01-09",
     "1.000", "01", "3"},
    {"CA%01", "CA_", "ca%", "3,5", "f_01", "a%1", "C", "2015-10-01", "2", "3", "4"},
};

QList<qint64> referenceIds(Database& db, const QString& text)
{
    const RecordSource r = historySearch(text);
    QString sql = r.sql;
    sql.replace(QStringLiteral("SELECT *"), QStringLiteral("SELECT rowid"));
    QList<qint64> ids;
    const SqlRows rows = db.query(sql, r.params);
    if (!rows.ok)
        qFatal("%s", qPrintable(rows.error));
    for (const auto& row : rows.rows)
        ids << row.at(0).toLongLong();
    return ids;
}

QList<qint64> foundIds(Database& db, const QString& text, size_t listLimit)
{
    const HistoryMatches m = findHistoryLines(db, text, listLimit);
    if (!m.ok)
        qFatal("%s", qPrintable(m.error));
    if (m.all)
        return referenceIds(db, QString());
    if (!m.dense)
        return QList<qint64>(m.ids.begin(), m.ids.end());
    // A common text: its lines read in stretches of three row ids.
    std::vector<qint64> ids;
    for (qint64 after = 0, last = historyMaxRowId(db); after < last; after += 3)
        if (!historyScan(db, text, after, after + 3, &ids))
            qFatal("%s", qPrintable(db.lastError()));
    return QList<qint64>(ids.begin(), ids.end());
}

// Every beginning of every stored value, as stored, in capitals and in small letters, and a
// few texts that must find nothing or everything.
QStringList searchTexts(Database& db)
{
    QSet<QString> texts{QString(), QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("\\"), QStringLiteral(" "),
                        QStringLiteral("@"), QStringLiteral("["), QStringLiteral("`"), QStringLiteral("A"),
                        QStringLiteral("12/03"), QStringLiteral("20/05/2024"), QStringLiteral("31/12"),
                        QStringLiteral("2024-05-20 1"), QStringLiteral("2024-12-31t"), QStringLiteral("09/01/2023"),
                        QStringLiteral("1,"), QStringLiteral("1.2"), QStringLiteral("100%"), QStringLiteral("100_"),
                        QStringLiteral("zz"), QString::fromUcs4(U"\U0010FFFF"), QStringLiteral("ca%0"),
                        QStringLiteral("CA_0")};
    const SqlRows rows = db.query(QStringLiteral(
        "SELECT CODICE, DESCRIZIONE, DESCR_ESTESA, PREZZO_VENDITA, CODICE_FORNITORE, UBICAZIONE, CAUSALE_MOV,"
        " DATA_ULTIMO_MOV, strftime('%d/%m/%Y', DATA_ULTIMO_MOV), QT_MINIMA, QT_INIZIALE FROM STORICO_MAG_EURO"));
    for (const auto& row : rows.rows) {
        for (const QVariant& v : row) {
            const QString s = v.toString();
            for (int n = 1; n <= s.size(); ++n) {
                texts << s.left(n) << s.left(n).toUpper() << s.left(n).toLower();
            }
        }
    }
    QStringList out(texts.begin(), texts.end());
    out.sort();
    return out;
}

void compareWithLike(Database& db)
{
    const QStringList texts = searchTexts(db);
    QVERIFY(texts.size() > 300);
    int common = 0;
    for (const QString& t : texts) {
        const QList<qint64> expected = referenceIds(db, t);
        // Listed whole, and read in stretches as a common text is.
        QCOMPARE_EQ(foundIds(db, t, 0), expected);
        QCOMPARE_EQ(foundIds(db, t, 1), expected);
        common += findHistoryLines(db, t, 1).dense ? 1 : 0;
    }
    QVERIFY(common > 50); // the stretches were read for many texts, not only listed
}

// The statements a piece of work runs, values written in.
struct Trace {
    explicit Trace(sqlite3* h)
        : handle(h)
    {
        sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, &Trace::callback, this);
    }
    ~Trace() { sqlite3_trace_v2(handle, 0, nullptr, nullptr); }
    static int callback(unsigned, void* self, void* stmt, void*)
    {
        char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(stmt));
        static_cast<Trace*>(self)->statements << QString::fromUtf8(sql);
        sqlite3_free(sql);
        return 0;
    }
    int count(const QString& part) const
    {
        int n = 0;
        for (const QString& s : statements)
            n += s.contains(part) ? 1 : 0;
        return n;
    }
    sqlite3* handle;
    QStringList statements;
};

QTableView* grid(QWidget* w)
{
    return child<QTableView>(w, QStringLiteral("MOV_ARTICOLO_MAG"));
}

int rows(QWidget* w)
{
    return grid(w)->model()->rowCount();
}

QString cell(QWidget* w, int row, int col)
{
    QAbstractItemModel* m = grid(w)->model();
    return m->data(m->index(row, col)).toString();
}

int g_beeps = 0;
void countBeep()
{
    ++g_beeps;
}

} // namespace

class TestStorico : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerWarehouseWindows();
        setBeepFunction(&countBeep);
    }
    void cercaTrovaCioCheTrovaLike();
    void archivioConCampiSenzaNocase();
    void ogniCampoLettoDalSuoIndice();
    void storicoDiUnArticolo();
    void unaRicercaPerPausa();
    void storicoLungoLettoAPagine();
};

void TestStorico::cercaTrovaCioCheTrovaLike()
{
    test::Fixture f;
    for (const QVariantList& line : kLines)
        QVERIFY2(f.db().exec(kInsert, line), qPrintable(f.db().lastError()));
    // A deleted line leaves a hole in the row ids.
    QVERIFY(f.db().exec(QStringLiteral("DELETE FROM STORICO_MAG_EURO WHERE CODICE = 'ALIX2'")));
    QVERIFY(f.db().exec(kInsert, kLines[3]));
    compareWithLike(f.db());
}

void TestStorico::archivioConCampiSenzaNocase()
{
    // An older archive whose history fields compare letter case: the indexes are made under
    // NOCASE all the same, and capitals are still found by small letters.
    QTemporaryDir dir;
    QString error;
    auto db = Database::open(dir.filePath(QStringLiteral("vecchio.db")), Database::OpenMode::ReadWriteCreate, &error);
    QVERIFY2(db, qPrintable(error));
    QVERIFY(db->exec(QStringLiteral(
        "CREATE TABLE STORICO_MAG_EURO (CODICE TEXT, CODICE_FORNITORE TEXT, DESCRIZIONE TEXT, DESCR_ESTESA TEXT,"
        " CAUSALE_MOV TEXT, TOTALE_IVATO TEXT, PREZZO_VENDITA TEXT, DATA_ULTIMO_MOV TEXT, UBICAZIONE TEXT,"
        " QT_MINIMA TEXT, QT_INIZIALE TEXT)")));
    for (const QVariantList& line : kLines)
        QVERIFY(db->exec(kInsert, line));
    int writes = 0;
    const auto write = [&](const QString& sql) { ++writes; return db->exec(sql); };
    QCOMPARE(ensureHistorySearchIndexes(*db, write), 11);
    QCOMPARE(writes, 11);
    // Up to date: nothing more is created, nothing is written.
    writes = 0;
    QCOMPARE(ensureHistorySearchIndexes(*db, write), 0);
    QCOMPARE(writes, 0);
    compareWithLike(*db);
}

void TestStorico::ogniCampoLettoDalSuoIndice()
{
    // Every archive gets the indexes, and each statement of a search is a range of one of
    // them: none reads the whole history.
    test::Fixture f;
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='index' "
                                          "AND name LIKE 'IX_STORICO_CERCA_%'")).toInt(), 11);
    QVERIFY(f.db().exec(kInsert, kLines[0]));
    for (const QString& text : {QStringLiteral("cav"), QString::fromUcs4(U"\U0010FFFF")}) {
        Trace trace(f.db().handle());
        QVERIFY(findHistoryLines(f.db(), text).ok);
        QStringList searches;
        for (const QString& s : trace.statements)
            if (s.contains(QLatin1String("WHERE")))
                searches << s;
        QCOMPARE(searches.size(), 11);
        for (const QString& s : searches) {
            QStringList plan;
            for (const auto& row : f.db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + s).rows)
                plan << row.at(3).toString();
            QVERIFY2(plan.join(' ').contains(QLatin1String("USING")) && !plan.join(' ').contains(QLatin1String("SCAN")),
                     qPrintable(s + QStringLiteral(" -> ") + plan.join(QStringLiteral("; "))));
        }
    }
}

void TestStorico::storicoDiUnArticolo()
{
    test::Fixture f;
    const QString insert = QStringLiteral(
        "INSERT INTO STORICO_MAG_EURO (CODICE, DESCRIZIONE, TOTALE_IVATO, PREZZO_VENDITA, CAUSALE_MOV, DATA_ULTIMO_MOV,"
        " QT_PRESENTE) VALUES (?, ?, ?, ?, ?, ?, ?)");
    QVERIFY(f.db().exec(insert, {"CAV01", "Cavo HDMI", "2", "3,05", "Carico per acquisto", "2024-03-12", "10"}));
    QVERIFY(f.db().exec(insert, {"CAV01", "Cavo HDMI", "2", "3,05", "Scarico per vendita Fatt. n.ro 7", "2024-04-02", "8"}));
    QVERIFY(f.db().exec(insert, {"ALI_2", "Alimentatore", "9", "15,00", "Carico manuale in Magazzino", "2024-05-20", "1"}));
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO MAGAZZINO_EURO (CODICE, QT_PRESENTE) VALUES ('CAV01', '8')")));

    QPointer<WorkWindow> w = test::open(QStringLiteral("storico"));
    QCOMPARE(rows(w), 3);
    QCOMPARE(grid(w)->model()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Prezzo_costo"));
    QCOMPARE(cell(w, 1, 4), QStringLiteral("Scarico per vendita Fatt. n.ro 7"));
    QCOMPARE(cell(w, 1, 5), QStringLiteral("02/04/2024"));
    // The search box has the focus; Tab goes on to the grid, then to the buttons in their row.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, QStringLiteral("trova")));
    QStringList chain;
    for (QWidget* c = child<QWidget>(w, QStringLiteral("trova")); chain.size() < 7; c = c->nextInFocusChain())
        if (c->focusPolicy() & Qt::TabFocus)
            chain << c->objectName();
    QCOMPARE(chain, (QStringList{"trova", "MOV_ARTICOLO_MAG", "prim", "indietro", "avanti", "ult", "cancell"}));

    // Enter searches at once: beginnings, the date as shown, "_" as a character.
    const std::pair<const char*, int> searches[] = {{"cav", 2}, {"20/05", 1}, {"ALI_", 1}, {"CA_", 0}, {"", 3}};
    for (const auto& [text, expected] : searches) {
        test::type(w, QStringLiteral("trova"), QString::fromUtf8(text));
        test::enter(w, QStringLiteral("trova"));
        QVERIFY2(rows(w) == expected, text);
        QCOMPARE(test::enabled(w, QStringLiteral("cancell")), expected > 0);
        QCOMPARE(grid(w)->currentIndex().row(), expected > 0 ? 0 : -1);
    }

    // "Elimina" removes the chosen line only; the stock record stays; the following line is
    // current.
    QVERIFY(test::click(w, QStringLiteral("avanti")));
    QCOMPARE(grid(w)->currentIndex().row(), 1);
    QVERIFY(test::click(w, QStringLiteral("cancell")));
    QCOMPARE(f.messages().lastText(), QStringLiteral("Confermi cancellazione del movimento dell'articolo CAV01?"));
    QCOMPARE(rows(w), 2);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM STORICO_MAG_EURO WHERE CAUSALE_MOV LIKE 'Scarico%'")).toInt(), 0);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT QT_PRESENTE FROM MAGAZZINO_EURO")).toString(), QStringLiteral("8"));
    QCOMPARE(grid(w)->currentIndex().row(), 1);
    QCOMPARE(cell(w, 1, 0), QStringLiteral("ALI_2"));
    // Deleting the last line makes the one before it current; the last one of all leaves the
    // buttons disabled.
    QVERIFY(test::click(w, QStringLiteral("cancell")));
    QCOMPARE(grid(w)->currentIndex().row(), 0);
    QCOMPARE(cell(w, 0, 0), QStringLiteral("CAV01"));
    QVERIFY(test::click(w, QStringLiteral("cancell")));
    QCOMPARE(rows(w), 0);
    QVERIFY(!test::enabled(w, QStringLiteral("cancell")));
    QVERIFY(!test::enabled(w, QStringLiteral("avanti")));

    // Column widths chosen by the user come back at the next opening; closing asks nothing.
    grid(w)->horizontalHeader()->resizeSection(4, 333);
    f.messages().clear();
    QVERIFY(w->closeWindow());
    QVERIFY(f.messages().shown.isEmpty());
    QCOMPARE(IniFile(IniFile::programIniPath()).value(QStringLiteral("MOV_ARTICOLO_MAG"), QStringLiteral("COL4")),
             QStringLiteral("333"));
    delete w;
    w = test::open(QStringLiteral("storico"));
    QCOMPARE(grid(w)->columnWidth(4), 333);
    delete w;
}

void TestStorico::unaRicercaPerPausa()
{
    test::Fixture f;
    for (const QVariantList& line : kLines)
        QVERIFY(f.db().exec(kInsert, line));
    // A search of a text reads the highest row id once; the lines of the empty text are read
    // a page of row ids at a time: those statements count the searches.
    const QString oneSearch = QStringLiteral("max(rowid)");
    QPointer<WorkWindow> w;
    {
        Trace trace(f.db().handle());
        w = test::open(QStringLiteral("storico"));
        test::settle();
        QCOMPARE(trace.count(QStringLiteral("WHERE rowid >")), 1); // opening reads its lines once
    }
    QCOMPARE(rows(w), int(std::size(kLines)));
    Trace trace(f.db().handle());
    // Keys typed in a row search nothing until the typing pauses; then the last text only.
    test::type(w, QStringLiteral("trova"), QStringLiteral("ca"));
    test::type(w, QStringLiteral("trova"), QStringLiteral("cav"));
    QCOMPARE(trace.count(oneSearch), 0);
    QCOMPARE(rows(w), int(std::size(kLines)));
    QTRY_COMPARE_WITH_TIMEOUT(rows(w), 2, 10 * Storico::kPausaRicercaMs);
    QCOMPARE(trace.count(oneSearch), 1);
    // Enter after the pause searches nothing again.
    test::enter(w, QStringLiteral("trova"));
    QCOMPARE(trace.count(oneSearch), 1);
    delete w;
}

void TestStorico::storicoLungoLettoAPagine()
{
    // 1 300 lines: the empty search reads the first page of row ids only; ">" past the page
    // reads the next one, ">>" reads them all; the grid shows the line each row stands for.
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral(
        "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 1300) "
        "INSERT INTO STORICO_MAG_EURO (CODICE, CAUSALE_MOV, DATA_ULTIMO_MOV) "
        "SELECT printf('A%04d', i), 'Carico', '2024-01-01' FROM k")));
    QVERIFY(f.db().exec(QStringLiteral("DELETE FROM STORICO_MAG_EURO WHERE CODICE = 'A0100'")));
    QPointer<WorkWindow> w = test::open(QStringLiteral("storico"));
    QVERIFY(rows(w) > 0 && rows(w) < 1299);
    const int page = rows(w);
    QCOMPARE(cell(w, 99, 0), QStringLiteral("A0101"));
    grid(w)->setCurrentIndex(grid(w)->model()->index(page - 1, 0));
    QVERIFY(test::click(w, QStringLiteral("avanti")));
    QCOMPARE(grid(w)->currentIndex().row(), page);
    QVERIFY(rows(w) > page);
    QCOMPARE(cell(w, page, 0), QStringLiteral("A%1").arg(page + 2, 4, 10, QLatin1Char('0')));
    g_beeps = 0;
    QVERIFY(test::click(w, QStringLiteral("ult")));
    QCOMPARE(rows(w), 1299);
    QCOMPARE(grid(w)->currentIndex().row(), 1298);
    QCOMPARE(cell(w, 1298, 0), QStringLiteral("A1300"));
    QVERIFY(test::click(w, QStringLiteral("avanti")));
    QCOMPARE(g_beeps, 1);
    QCOMPARE(grid(w)->currentIndex().row(), 1298);
    // The current line is the data source's: "Elimina" deletes the line shown.
    QVERIFY(test::click(w, QStringLiteral("cancell")));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM STORICO_MAG_EURO WHERE CODICE = 'A1300'")).toInt(), 0);
    QCOMPARE(cell(w, grid(w)->currentIndex().row(), 0), QStringLiteral("A1299"));
    QVERIFY(test::click(w, QStringLiteral("prim")));
    QCOMPARE(cell(w, grid(w)->currentIndex().row(), 0), QStringLiteral("A0001"));

    // A text too common to list (here beyond 10 index entries) is read in stretches of the
    // table, in order.
    qobject_cast<StoricoModel*>(grid(w)->model())->setListLimit(10);
    test::type(w, QStringLiteral("trova"), QStringLiteral("a1"));
    test::enter(w, QStringLiteral("trova"));
    QCOMPARE(rows(w), 300); // A1000-A1299: fewer than a page
    QCOMPARE(cell(w, 0, 0), QStringLiteral("A1000"));
    test::type(w, QStringLiteral("trova"), QStringLiteral("a"));
    test::enter(w, QStringLiteral("trova"));
    QVERIFY(rows(w) >= 100);
    QCOMPARE(cell(w, 99, 0), QStringLiteral("A0101"));
    QVERIFY(test::click(w, QStringLiteral("ult")));
    QCOMPARE(rows(w), 1298);
    QCOMPARE(cell(w, 1297, 0), QStringLiteral("A1299"));
    delete w;
}

QTEST_MAIN(TestStorico)
#include "test_storico.moc"
