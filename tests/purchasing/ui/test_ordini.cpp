// The order window driven as a user drives it: a supplier picked fills the supplier block and
// its to-order list, list clicks append goods lines, "Salva" refuses missing fields and keeps
// the order open, a stored order is found by a search with an apostrophe, clicks while
// browsing write nothing and vanish on navigation, and the printed order is the shown one.

#include "frame/programstate.h"
#include "frame/ui/application.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/workwindow.h"
#include "platform/drawing/recordingsurface.h"
#include "printing/ui/printdestination.h"
#include "purchasing/ui/ordini.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace qv {
void registerPurchasingWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

// Clicks a line of a list as a user does.
void clickLine(QWidget* w, const QString& list, int row)
{
    auto* l = child<QListWidget>(w, list);
    QVERIFY(l && row < l->count());
    l->scrollToItem(l->item(row));
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(l->item(row)).center());
}

QString goods(QWidget* w)
{
    return child<QPlainTextEdit>(w, "ORDINE")->toPlainText();
}

void seed(test::Fixture& f)
{
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO FORNITORI (CODICE, RAG_SOC, indirizzo, cap, citta, prov)"
                                       " VALUES ('F1', 'Dell''Acqua Srl', 'Via Roma 1', '20100', 'Milano', 'MI')")));
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, CODICE_FORNITORE,"
                                       " QT_PRESENTE, MINIMO_ORDINE, QT_MAX) VALUES"
                                       " ('V4', 'Vite', 'Vite M4', 'F1', '2,5', '3', '10'),"
                                       " ('D6', 'Dado', 'Dado M6', 'F1', '9', '3', '10')")));
}

} // namespace

class TestOrdini : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerPurchasingWindows(); }
    void composeStoreAndFind();
    void browsingClicksWriteNothing();
    void orderBoxIsFixedWidth();
};

void TestOrdini::composeStoreAndFind()
{
    test::Fixture f;
    seed(f);
    QPointer<WorkWindow> w = open(QStringLiteral("ordini"));
    QVERIFY(w);
    QVERIFY(!enabled(w, "agg"));
    QVERIFY(click(w, "nw"));
    clickLine(w, "LISTAFORNITORI", 0);
    QCOMPARE(text(w, "FORNITORE"), QStringLiteral("F1         Dell'Acqua Srl                "));
    // "2,5" is at or below "3" as numbers; "9" is not.
    auto* toOrder = child<QListWidget>(w, "Listaordinare");
    QCOMPARE(toOrder->count(), 1);
    QCOMPARE(toOrder->item(0)->text(), QStringLiteral("N.ro  7 Cod.-V4         Vite M4"));
    clickLine(w, "LISTAFORNITORI", 0); // the same supplier twice lists its articles once
    QCOMPARE(toOrder->count(), 1);

    // Without code the order is refused and stays open with what was typed.
    clickLine(w, "Listaordinare", 0);
    QCOMPARE(goods(w), QStringLiteral("N.ro  7 Cod.-V4         Vite M4\n"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().lastText(), QStringLiteral("I campi sono obbligatori!"));
    QVERIFY(enabled(w, "sav"));
    QCOMPARE(f.db().scalar("SELECT count(*) FROM ORDINI").toInt(), 0);

    type(w, "CODICE", "ORD-1");
    clickLine(w, "Listamag", 1);
    QVERIFY(click(w, "sav"));
    QVERIFY(!enabled(w, "sav"));
    const SqlRows r = f.db().query("SELECT CODICE, FORNITORE, ORDINE, DATA_ORDINE FROM ORDINI");
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows[0].at(0).toString(), QStringLiteral("ORD-1"));
    QCOMPARE(r.rows[0].at(2).toString(),
             QStringLiteral("N.ro  7 Cod.-V4         Vite M4\r\nD6         Dado - Dado M6\r\n"));
    QCOMPARE(r.rows[0].at(3).toString(), QDate::currentDate().toString(Qt::ISODate));

    // Found by the supplier's apostrophe; a text matching nothing empties the window.
    type(w, "TROVA", "F1         Dell'");
    QCOMPARE(text(w, "CODICE"), QStringLiteral("ORD-1"));
    type(w, "TROVA", "zz");
    QCOMPARE(text(w, "CODICE"), QString());
    type(w, "TROVA", "");
    QCOMPARE(text(w, "CODICE"), QStringLiteral("ORD-1"));

    // The preview and the print show the order as shown, in one document.
    auto* o = qobject_cast<Ordini*>(w.data());
    const QList<RecordedPage> pages = o->pagine(a4SizeMm(), 203.0);
    QCOMPARE(pages.size(), 1);
    QStringList texts;
    for (const DrawOp& op : pages[0].ops)
        if (op.kind == DrawOp::Kind::Text)
            texts << op.text;
    QVERIFY(texts.contains("RICHIESTA DI FORNITURA"));
    QVERIFY(texts.contains("D6         Dado - Dado M6"));
    MainWindow::setPrinterCountOverride(0);
    QVERIFY(click(w, "stp"));
    QCOMPARE(f.messages().lastText(), QStringLiteral("Nessuna stampante installata!"));
    MainWindow::setPrinterCountOverride(-1);

    // "Elimina" names the order it deletes, and Enter keeps it.
    f.messages().clear();
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "cancell"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Confermi cancellazione dell'ordine ORD-1?")});
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(f.db().scalar("SELECT count(*) FROM ORDINI").toInt(), 1);
    w->close();
}

void TestOrdini::browsingClicksWriteNothing()
{
    test::Fixture f;
    seed(f);
    QVERIFY(f.db().exec("INSERT INTO ORDINI (CODICE, DATA_ORDINE, FORNITORE, INDIRIZZO, ORDINE) VALUES"
                        " ('A', '2026-01-02', 'F1', 'Via', 'uno\r\n'), ('B', '2026-01-03', 'F1', 'Via', 'due\r\n')"));
    QPointer<WorkWindow> w = open(QStringLiteral("ordini"));
    QCOMPARE(text(w, "CODICE"), QStringLiteral("A"));
    clickLine(w, "Listamag", 0);
    QCOMPARE(goods(w), QStringLiteral("uno\nV4         Vite - Vite M4\n"));
    QVERIFY(click(w, "avanti"));
    QVERIFY(click(w, "indietro"));
    QCOMPARE(goods(w), QStringLiteral("uno\n"));
    // "Modifica" starts from the stored order and keeps its date.
    clickLine(w, "Listamag", 0);
    QVERIFY(click(w, "agg"));
    QCOMPARE(goods(w), QStringLiteral("uno\n"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.db().scalar("SELECT group_concat(ORDINE || DATA_ORDINE, '|') FROM ORDINI").toString(),
             QStringLiteral("uno\r\n2026-01-02|due\r\n2026-01-03"));
    w->close();
}

QTEST_MAIN(TestOrdini)
#include "test_ordini.moc"

void TestOrdini::orderBoxIsFixedWidth()
{
    // The window's style sheet puts every text box in the window font (a proportional one, as
    // the program substitutes it); the order's padded columns line up only if its box stays
    // fixed-width once the window is shown.
    installFontSubstitutions();
    test::Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("ordini"));
    QVERIFY(w);
    auto* box = child<QPlainTextEdit>(w, "ORDINE");
    box->ensurePolished();
    QVERIFY(QFontInfo(box->font()).fixedPitch());
    const QFontMetricsF m(box->font());
    QCOMPARE(m.horizontalAdvance(QStringLiteral("iiiiiiiiii")), m.horizontalAdvance(QStringLiteral("MMMMMMMMMM")));
    w->close();
}
