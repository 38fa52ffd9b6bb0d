// The stock-movement window driven as a user drives it: a load and an unloading of a stock
// record with their reasons, the checks of "Salva", a movement cancelled by a negative stock,
// and a new stock record; nothing moves when a sign appears, the reason list agrees with the
// reason shown, the focus never rests on "Elimina", and Tab follows the reading order.

#include "frame/programstate.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace qv {
void registerWarehouseWindows();
}

using namespace qv;
using namespace qv::test;

namespace {


SqlRows storico(test::Fixture& f)
{
    return f.db().query(QStringLiteral(
        "SELECT CAUSALE_MOV, QT_PRESENTE, TOT_QT_CARICATA, TOT_QT_SCARICATA, MOLTIPLICO, VAL_QT_CARICATO,"
        " VAL_QT_SCARICATO, VAL_QT_INIZIALE, DATA_ULTIMO_MOV FROM STORICO_MAG_EURO ORDER BY rowid"));
}

QString magazzino(test::Fixture& f, const char* field)
{
    return f.db()
        .scalar(QStringLiteral("SELECT %1 FROM MAGAZZINO_EURO WHERE CODICE = 'CAV01'").arg(QLatin1String(field)))
        .toString();
}

} // namespace

class TestMovimenti : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerWarehouseWindows(); }
    void caricoEScarico();
    void nuovoFromAnArticle();
};

void TestMovimenti::caricoEScarico()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO MAGAZZINO_EURO (CODICE, DESCRIZIONE, CODICE_FORNITORE, UBICAZIONE, QT_PRESENTE, TOT_QT_CARICATA,"
        " TOT_QT_SCARICATA, TOTALE_IVATO, PREZZO_VENDITA, VAL_QT_INIZIALE, CAUSALE_MOV, DATA_ULTIMO_MOV)"
        " VALUES ('CAV01', 'Cavo HDMI', 'F001', 'A3', '10', '10', '0', '2', '3,05', '20,00', 'Carico per acquisto',"
        " '2024-03-12')")));
    QPointer<WorkWindow> w = open(QStringLiteral("movimenti"));
    QCOMPARE(text(w, "codice"), QStringLiteral("CAV01"));
    // the boxes top to bottom, the record's on the left, the movement's on the right; the check
    // boxes after them, the buttons last
    const QStringList order{"codice", "CODICE_FORNITORE", "DESCRIZIONE", "DESCR_ESTESA", "TOTALE_IVATO",
                            "PREZZO_VENDITA", "UBICAZIONE", "QT_MINIMA", "QT_MAX", "causamov", "causale",
                            "COSTO_PRECEDENTE", "TOT_QT_CARICATA", "TOT_QT_SCARICATA", "AVVISO_MINIMA",
                            "AVVISO_ORDINE", "nw", "sav", "agg", "cancell", "anl"};
    QCOMPARE(tabOrder(w, order), order);
    QCOMPARE(text(w, "QT_PRESENTE"), QStringLiteral("10"));
    settle();
    const QRect dataPrima = child<QWidget>(w, "DATA_ULTIMO_MOV")->geometry();

    // A load of 5 at cost 2: stock 15, load value 10,00; the line records the load only.
    QVERIFY(click(w, "agg"));
    settle();
    QCOMPARE(child<QWidget>(w, "DATA_ULTIMO_MOV")->geometry(), dataPrima);   // the sign took reserved room
    QCOMPARE(f.messages().lastText(), QStringLiteral("Selezionare la Causale movimento e digitare la Qt. di carico"
                                                     " o scarico (confermare con Invio)."));
    QCOMPARE(text(w, "causale"), QStringLiteral("Carico manuale in Magazzino"));
    QVERIFY(child<QLabel>(w, QStringLiteral("Picture2"))->isVisible());
    QVERIFY(!child<QLabel>(w, QStringLiteral("Picture1"))->isVisible());
    type(w, "TOT_QT_CARICATA", QStringLiteral("5"));
    enter(w, "TOT_QT_CARICATA");
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, QStringLiteral("TOT_QT_SCARICATA")));
    QCOMPARE(text(w, "QT_PRESENTE"), QStringLiteral("15"));
    QCOMPARE(text(w, "VAL_QT_CARICATO"), QStringLiteral("10,00"));
    // Coming back to the load and confirming again adds nothing more.
    enter(w, "TOT_QT_CARICATA");
    QCOMPARE(text(w, "QT_PRESENTE"), QStringLiteral("15"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "agg"));   // never "Elimina"
    QCOMPARE(magazzino(f, "QT_PRESENTE"), QStringLiteral("15"));
    SqlRows h = storico(f);
    QCOMPARE(h.rows.size(), size_t(1));
    QCOMPARE(h.rows[0].at(0).toString(), QStringLiteral("Carico manuale in Magazzino"));
    QCOMPARE(h.rows[0].at(2).toString(), QStringLiteral("5"));
    QCOMPARE(h.rows[0].at(3).toString(), QStringLiteral("0"));
    QCOMPARE(h.rows[0].at(4).toString(), QStringLiteral("5"));
    QCOMPARE(h.rows[0].at(8).toString(), QDate::currentDate().toString(Qt::ISODate));

    // An unloading needs no load. One that empties the stock below zero cancels the movement.
    auto* causamov = child<QComboBox>(w, QStringLiteral("causamov"));
    QVERIFY(click(w, "agg"));
    causamov->setCurrentIndex(causamov->findText(QStringLiteral("Scarico per reso a Fornitore")));
    QVERIFY(child<QLabel>(w, QStringLiteral("Picture1"))->isVisible());
    QVERIFY(!child<QLabel>(w, QStringLiteral("Picture2"))->isVisible());
    QCOMPARE(text(w, "causale"), QStringLiteral("Scarico per reso a Fornitore"));
    f.messages().clear();
    type(w, "TOT_QT_SCARICATA", QStringLiteral("20"));
    enter(w, "TOT_QT_SCARICATA");
    QCOMPARE(f.messages().texts(),
             QStringList{QStringLiteral("Attenzione: la Qt. presente non può essere un valore negativo; per salvaguardare"
                                        " il buon funzionamento del programma viene forzatamente annullato il movimento"
                                        " di magazzino.")});
    QVERIFY(!child<QPushButton>(w, QStringLiteral("sav"))->isEnabled());
    QVERIFY(child<QPushButton>(w, QStringLiteral("agg"))->isEnabled());
    QCOMPARE(text(w, "QT_PRESENTE"), QStringLiteral("15"));
    QCOMPARE(storico(f).rows.size(), size_t(1));

    QVERIFY(click(w, "agg"));
    causamov->setCurrentIndex(causamov->findText(QStringLiteral("Scarico per reso a Fornitore")));
    type(w, "TOT_QT_SCARICATA", QStringLiteral("3"));
    enter(w, "TOT_QT_SCARICATA");
    QCOMPARE(text(w, "QT_PRESENTE"), QStringLiteral("12"));
    QCOMPARE(text(w, "VAL_QT_SCARICATO"), QStringLiteral("6,00"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(magazzino(f, "QT_PRESENTE"), QStringLiteral("12"));
    QCOMPARE(magazzino(f, "TOT_QT_CARICATA"), QStringLiteral("5"));   // the last load stays
    // the list and the box below it show the same reason, the one stored
    QCOMPARE(text(w, "causale"), QStringLiteral("Scarico per reso a Fornitore"));
    QCOMPARE(causamov->currentText(), QStringLiteral("Scarico per reso a Fornitore"));
    h = storico(f);
    QCOMPARE(h.rows.size(), size_t(2));
    QCOMPARE(h.rows[1].at(0).toString(), QStringLiteral("Scarico per reso a Fornitore"));
    QCOMPARE(h.rows[1].at(1).toString(), QStringLiteral("12"));
    QCOMPARE(h.rows[1].at(2).toString(), QStringLiteral("0"));
    QCOMPARE(h.rows[1].at(3).toString(), QStringLiteral("3"));
    QCOMPARE(h.rows[1].at(6).toString(), QStringLiteral("6,00"));
    QCOMPARE(h.rows[1].at(7).toString(), QStringLiteral("24,00"));

    // Saving without a reason stops with its message; nothing is written.
    QVERIFY(click(w, "agg"));
    type(w, "causale", QString());
    type(w, "TOT_QT_CARICATA", QStringLiteral("1"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Il campo Causale è obbligatorio!")});
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, QStringLiteral("causale")));
    QVERIFY(click(w, "anl"));
    QCOMPARE(storico(f).rows.size(), size_t(2));

    // A new stock record cannot take a code that already has one.
    QVERIFY(click(w, "nw"));
    type(w, "codice", QStringLiteral("cav01"));
    QCOMPARE(text(w, "codice"), QStringLiteral("CAV01"));
    type(w, "DESCRIZIONE", QStringLiteral("Doppione"));
    type(w, "PREZZO_VENDITA", QStringLiteral("1"));
    type(w, "causale", QStringLiteral("Carico per inventario"));
    type(w, "TOT_QT_CARICATA", QStringLiteral("4"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Codice esistente: usarne un altro!")});
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM MAGAZZINO_EURO")).toInt(), 1);
    QCOMPARE(storico(f).rows.size(), size_t(2));

    // With a code of its own it is stored with its first line.
    type(w, "codice", QStringLiteral("ALI02"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT QT_PRESENTE FROM MAGAZZINO_EURO WHERE CODICE = 'ALI02'")).toString(),
             QStringLiteral("4"));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT UNITA_MISURA FROM MAGAZZINO_EURO WHERE CODICE = 'ALI02'")).toString(),
             QStringLiteral("Numero"));
    QCOMPARE(storico(f).rows.size(), size_t(3));

    delete w;
}

void TestMovimenti::nuovoFromAnArticle()
{
    // A new stock record for an article of the catalogue takes its descriptions, supplier code,
    // cost and price as the code is typed; a code of no article leaves the boxes to the user.
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ARTICOLI_EURO (CODICE, DESCRIZIONE, DESCR_ESTESA, CODICE_FORNITORE, COSTO_ARTICOLO, PREZZO_VENDITA)"
        " VALUES ('ALI02', 'Alimentatore', 'Alimentatore 12 V', 'F007', '12,5', '18,30')")));
    QPointer<WorkWindow> w = open(QStringLiteral("movimenti"));
    QVERIFY(w);
    QVERIFY(click(w, "nw"));
    type(w, "codice", QStringLiteral("XYZ"));
    leave(w, "codice");
    QCOMPARE(text(w, "DESCRIZIONE"), QString());
    type(w, "codice", QStringLiteral(" ali02"));
    leave(w, "codice");
    QCOMPARE(text(w, "DESCRIZIONE"), QStringLiteral("Alimentatore"));
    QCOMPARE(text(w, "DESCR_ESTESA"), QStringLiteral("Alimentatore 12 V"));
    QCOMPARE(text(w, "CODICE_FORNITORE"), QStringLiteral("F007"));
    QCOMPARE(text(w, "TOTALE_IVATO"), QStringLiteral("12,5"));
    QCOMPARE(text(w, "PREZZO_VENDITA"), QStringLiteral("18,30"));

    // The load is valued at the article's cost, and the record is stored with it.
    type(w, "causale", QStringLiteral("Carico per inventario"));
    type(w, "TOT_QT_CARICATA", QStringLiteral("4"));
    enter(w, "TOT_QT_CARICATA");
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    const SqlRows r = f.db().query(QStringLiteral(
        "SELECT DESCRIZIONE, TOTALE_IVATO, PREZZO_VENDITA, VAL_QT_INIZIALE FROM MAGAZZINO_EURO"));
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows[0].at(0).toString(), QStringLiteral("Alimentatore"));
    QCOMPARE(r.rows[0].at(1).toString(), QStringLiteral("12,5"));
    QCOMPARE(r.rows[0].at(2).toString(), QStringLiteral("18,30"));
    QCOMPARE(r.rows[0].at(3).toString(), QStringLiteral("50,00"));

    // Browsing, leaving the code box fills nothing.
    QVERIFY(f.db().exec(QStringLiteral("UPDATE ARTICOLI_EURO SET DESCRIZIONE = 'Altro'")));
    leave(w, "codice");
    QCOMPARE(text(w, "DESCRIZIONE"), QStringLiteral("Alimentatore"));
    delete w;
}

QTEST_MAIN(TestMovimenti)
#include "test_movimenti.moc"
