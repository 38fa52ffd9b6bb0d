// The articles window driven as a user drives it: an article with a cost, mark-ups and a rounded
// total; put into stock with "+/Mag"; modified with the change carried into its history; a
// duplicate code refused; the search box; the article deleted with its stock and history. Then
// how the window leads the user: the focus on what is missing, why "Salva" waits, where the
// focus goes after "Salva", and Tab in reading order.

#include "frame/editing/navigation.h"
#include "frame/programstate.h"
#include "frame/ui/windowregistry.h"
#include "platform/barcode.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"
#include "warehouse/ui/articoli.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <sqlite3.h>

namespace qv {
void registerWarehouseWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

int g_beeps = 0;
void countBeep()
{
    ++g_beeps;
}


void withParameters(test::Fixture& f, bool flagArticoli)
{
    QVERIFY(f.db().exec(
        "INSERT INTO PREFERENZE_EURO (TARIFFA_ORARIA, ALIQUOTA_IVA, IVA2, IVA3, IVA4, CODICE_MANODOPERA, FLAG_ARTICOLI)"
        " VALUES ('30', 22, 10, 4, 0, 'MAN', ?)",
        {flagArticoli ? 1 : 0}));
}

QVariant scalar(test::Fixture& f, const QString& sql)
{
    return f.db().scalar(sql);
}

int count(test::Fixture& f, const char* table)
{
    return f.db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
}

} // namespace

class TestArticoli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerWarehouseWindows();
        setBeepFunction(&countBeep);
    }
    void articoloDallInserimentoAllaCancellazione();
    void laFinestraGuidaLUtente();
    void tabNellOrdineDiLettura();
    void ricercaTroppoLunga();
};

void TestArticoli::articoloDallInserimentoAllaCancellazione()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO PREFERENZE_EURO (TARIFFA_ORARIA, ALIQUOTA_IVA, IVA2, IVA3, IVA4, CODICE_MANODOPERA, FLAG_ARTICOLI)"
        " VALUES ('30', 22, 10, 4, 0, 'MAN', 0)")));
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO FORNITORI (CODICE, RAG_SOC) VALUES ('F001', 'Elettroforniture Srl')")));
    const QString fotoPath = f.dir() + QStringLiteral("/foto.png");
    QImage foto(40, 30, QImage::Format_RGB32);
    foto.fill(Qt::darkCyan);
    QVERIFY(foto.save(fotoPath));

    QPointer<WorkWindow> w = open(QStringLiteral("articoli"));
    QCOMPARE(child<QPushButton>(w, QStringLiteral("a1"))->text(), QStringLiteral("22"));
    QCOMPARE(child<QPushButton>(w, QStringLiteral("a2"))->text(), QStringLiteral("10"));
    QVERIFY(enabled(w, "nw") && !enabled(w, "agg") && !enabled(w, "inmagazzino"));

    // ---- a new article, not put into stock at once
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "nw"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Carico il Nuovo articolo in magazzino?")});
    QCOMPARE(static_cast<Articoli*>(w.data())->sessione().reason, QStringLiteral("Aggiunto in Anagrafica Articoli"));
    QVERIFY(!enabled(w, "TOT_QT_CARICATA"));
    QCOMPARE(text(w, "ALIQUOTA_IVA"), QStringLiteral("22"));
    type(w, "codice", QStringLiteral("cav01"));
    QCOMPARE(text(w, "codice"), QStringLiteral("CAV01"));
    type(w, "DESCRIZIONE", QStringLiteral("Cavo HDMI 2 m"));
    type(w, "ESTESA", QStringLiteral("Cavo HDMI alta velocita"));
    type(w, "MODELLO", QStringLiteral("HS-200"));
    auto* fornitori = child<QComboBox>(w, QStringLiteral("Combo1"));
    fornitori->setFocus();
    QTest::keyClick(fornitori, Qt::Key_Down);
    QCOMPARE(text(w, "CODICE_FORNITORE"), QStringLiteral("F001"));
    type(w, "barcode", QStringLiteral("abc123"));
    // The picture shows the Code 128 symbol of the code typed, upper-cased: it opens with the
    // start character of code set B (bars of 2, 1 and 1 modules) and is drawn across the box.
    const QImage bars = child<QLabel>(w, QStringLiteral("imagebar"))->pixmap().toImage();
    QVERIFY(!bars.isNull());
    int dark = 0;
    for (int x = 0; x < bars.width(); ++x)
        dark += bars.pixelColor(x, bars.height() / 2).lightness() < 128;
    QVERIFY(dark > bars.width() / 5 && dark < bars.width() * 4 / 5);
    const std::optional<BarcodeBars> symbol = code128Bars(QStringLiteral("ABC123"));
    QVERIFY(symbol && symbol->bars.size() > 3);
    QCOMPARE(symbol->bars[0].x(), 0.0);
    QCOMPARE(symbol->bars[0].width(), 2.0);
    QCOMPARE(symbol->bars[1].x(), 3.0);
    QCOMPARE(symbol->bars[1].width(), 1.0);
    QCOMPARE(symbol->bars[2].x(), 6.0);

    // The cost becomes every row's taxable price; a mark-up and a discount, a rounded total.
    type(w, "COSTO_ARTICOLO", QStringLiteral("100"));
    QCOMPARE(text(w, "IMPONIBILE4"), QStringLiteral("100,00"));
    QCOMPARE(text(w, "TOTALE_IVATO4"), QStringLiteral("122,00"));
    type(w, "RICARICO", QStringLiteral("30"));
    type(w, "SCONTO", QStringLiteral("10"));
    QCOMPARE(text(w, "IMPONIBILE"), QStringLiteral("117,00"));
    QCOMPARE(text(w, "IMPORTO_IVA"), QStringLiteral("25,74"));
    QCOMPARE(text(w, "PREZZO_VENDITA"), QStringLiteral("142,74"));
    type(w, "ARROTONDAMENTO1", QStringLiteral("100"));
    QCOMPARE(text(w, "IMPONIBILE1"), QStringLiteral("81,97"));
    QCOMPARE(text(w, "IMPORTO_IVA1"), QStringLiteral("18,03"));
    QCOMPARE(text(w, "TOTALE_IVATO1"), QStringLiteral("100,00"));
    static_cast<Articoli*>(w.data())->caricaFoto(fotoPath);
    QVERIFY(!child<QLabel>(w, QStringLiteral("fotoANA"))->pixmap().isNull());

    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "agg"));   // never "Elimina"
    QCOMPARE(count(f, "ARTICOLI_EURO"), 1);
    const SqlRows a = f.db().query(QStringLiteral(
        "SELECT CODICE, CODICE_FORNITORE, IMPONIBILE, PREZZO_VENDITA, ARROTONDAMENTO1, RICARICO2, BARCODE, FOTO"
        " FROM ARTICOLI_EURO"));
    QCOMPARE(a.rows[0].at(0).toString(), QStringLiteral("CAV01"));
    QCOMPARE(a.rows[0].at(1).toString(), QStringLiteral("F001"));
    QCOMPARE(a.rows[0].at(2).toString(), QStringLiteral("117,00"));
    QCOMPARE(a.rows[0].at(3).toString(), QStringLiteral("142,74"));
    QCOMPARE(a.rows[0].at(4).toString(), QStringLiteral("100"));
    QCOMPARE(a.rows[0].at(5).toString(), QStringLiteral("0"));   // an empty mark-up is stored as 0
    QCOMPARE(a.rows[0].at(6).toString(), QStringLiteral("abc123"));
    QVERIFY(QImage::fromData(a.rows[0].at(7).toByteArray()).size() == QSize(40, 30));
    QCOMPARE(count(f, "MAGAZZINO_EURO"), 0);
    QCOMPARE(scalar(f, QStringLiteral("SELECT CAUSALE_MOV FROM STORICO_MAG_EURO")).toString(),
             QStringLiteral("Aggiunto in Anagrafica Articoli"));

    // ---- "+/Mag": into stock with a load of 10 at cost 100
    QVERIFY(enabled(w, "inmagazzino"));
    QVERIFY(click(w, "inmagazzino"));
    QCOMPARE(text(w, "cod_mag"), QStringLiteral("CAV01"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, QStringLiteral("ubicazione")));
    QVERIFY(!enabled(w, "nw") && enabled(w, "sav") && enabled(w, "anl"));
    type(w, "ubicazione", QStringLiteral("A3"));
    type(w, "TOT_QT_CARICATA", QStringLiteral("10"));
    QCOMPARE(text(w, "QT_PRESENTE"), QStringLiteral("10"));
    QCOMPARE(text(w, "VAL_QT_CARICATO"), QStringLiteral("1.000,00"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(),
             QStringList{QStringLiteral("L'Articolo Cavo HDMI 2 m  è stato caricato in magazzino")});
    QCOMPARE(scalar(f, QStringLiteral("SELECT QT_PRESENTE FROM MAGAZZINO_EURO WHERE CODICE = 'CAV01'")).toString(),
             QStringLiteral("10"));
    QCOMPARE(scalar(f, QStringLiteral("SELECT TOT_QT_CARICATA || '/' || MOLTIPLICO || '/' || VAL_QT_INIZIALE"
                                      " FROM STORICO_MAG_EURO WHERE CAUSALE_MOV = 'Carico per acquisto'"))
                 .toString(),
             QStringLiteral("10/10/1.000,00"));
    QVERIFY(!enabled(w, "inmagazzino") && enabled(w, "agg") && !enabled(w, "sav"));

    // ---- a modification carried into the stock record and the whole history
    QVERIFY(click(w, "agg"));
    QVERIFY(!child<QCheckBox>(w, QStringLiteral("carico"))->isEnabled());
    type(w, "DESCRIZIONE", QStringLiteral("Cavo HDMI 2 metri"));
    f.messages().clear();
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(),
             QStringList{QStringLiteral("Salvo le modifiche attuali nelle movimentazioni precedenti?")});
    QCOMPARE(count(f, "STORICO_MAG_EURO"), 3);
    QCOMPARE(scalar(f, QStringLiteral("SELECT count(*) FROM STORICO_MAG_EURO WHERE DESCRIZIONE = 'Cavo HDMI 2 metri'"))
                 .toInt(),
             3);
    QCOMPARE(scalar(f, QStringLiteral("SELECT CAUSALE_MOV FROM STORICO_MAG_EURO ORDER BY rowid DESC LIMIT 1")).toString(),
             QStringLiteral("Variazione Descrizione"));
    QCOMPARE(scalar(f, QStringLiteral("SELECT DESCRIZIONE FROM MAGAZZINO_EURO")).toString(),
             QStringLiteral("Cavo HDMI 2 metri"));

    // ---- a new article with a code already used: the red label, then the save refused
    g_beeps = 0;
    f.messages().clear();
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "nw"));
    type(w, "codice", QStringLiteral("CAV01"));
    type(w, "DESCRIZIONE", QStringLiteral("Doppione"));
    QVERIFY(child<QLabel>(w, QStringLiteral("BarC(0)"))->isVisible());
    QCOMPARE(g_beeps, 1);
    type(w, "MODELLO", QStringLiteral("X"));
    type(w, "CODICE_FORNITORE", QStringLiteral("F001"));
    type(w, "COSTO_ARTICOLO", QStringLiteral("5"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Codice esistente: usarne un altro!")});
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, QStringLiteral("codice")));
    QVERIFY(enabled(w, "sav"));
    QVERIFY(click(w, "anl"));
    QCOMPARE(count(f, "ARTICOLI_EURO"), 1);
    QCOMPARE(count(f, "STORICO_MAG_EURO"), 3);

    // ---- the search takes "%" as a character
    type(w, "trova", QStringLiteral("%"));
    QVERIFY(text(w, "codice").isEmpty());
    QVERIFY(!enabled(w, "agg"));
    type(w, "trova", QStringLiteral("cav"));
    QCOMPARE(text(w, "codice"), QStringLiteral("CAV01"));

    // ---- the article goes with its stock record and its history
    f.messages().clear();
    QVERIFY(click(w, "cancell"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Confermi cancellazione dell'articolo CAV01?")});
    QCOMPARE(count(f, "ARTICOLI_EURO"), 0);
    QCOMPARE(count(f, "MAGAZZINO_EURO"), 0);
    QCOMPARE(count(f, "STORICO_MAG_EURO"), 0);
    QVERIFY(enabled(w, "nw") && !enabled(w, "agg") && !enabled(w, "cancell"));
    delete w;
}

// A new article that goes into stock at once: the supplier list offers the suppliers and a pick
// fills the code; "Salva" says it waits for the load confirmed with Enter; a refused save puts
// the focus on the first field missing; after "Salva" the focus is on "Modifica".
void TestArticoli::laFinestraGuidaLUtente()
{
    test::Fixture f;
    withParameters(f, true);
    QVERIFY(f.db().exec("INSERT INTO FORNITORI (CODICE, RAG_SOC) VALUES ('F001', 'Elettroforniture Srl')"));
    QPointer<WorkWindow> w = open(QStringLiteral("articoli"));
    QVERIFY(child<QCheckBox>(w, "carico")->isChecked());
    // a supplier stored while the window is open is offered by "Nuovo"
    QVERIFY(f.db().exec("INSERT INTO FORNITORI (CODICE, RAG_SOC) VALUES ('F002', 'Ricambi Nord')"));

    QVERIFY(click(w, "nw"));
    QVERIFY(f.messages().shown.isEmpty());   // ticked: no question
    auto* fornitori = child<QComboBox>(w, "Combo1");
    QCOMPARE(fornitori->count(), 2);
    QCOMPARE(fornitori->itemText(1), QStringLiteral("F002       Ricambi Nord"));
    fornitori->setFocus();
    QTest::keyClick(fornitori, Qt::Key_Down);
    QTest::keyClick(fornitori, Qt::Key_Down);
    QCOMPARE(text(w, "CODICE_FORNITORE"), QStringLiteral("F002"));

    type(w, "codice", "VIT01");
    type(w, "DESCRIZIONE", "Vite M4");
    type(w, "COSTO_ARTICOLO", "2");
    const QString attesa = QStringLiteral("Confermare la Qt. caricata con Invio per poter salvare");
    QVERIFY(!enabled(w, "sav"));
    QCOMPARE(child<QLabel>(w, "attesaCarico")->text(), attesa);
    type(w, "TOT_QT_CARICATA", "3");
    QCOMPARE(text(w, "QT_PRESENTE"), QStringLiteral("3"));
    QVERIFY(!enabled(w, "sav"));
    QCOMPARE(child<QLabel>(w, "attesaCarico")->text(), attesa);
    enter(w, "TOT_QT_CARICATA");
    QVERIFY(enabled(w, "sav"));
    QVERIFY(child<QLabel>(w, "attesaCarico")->text().isEmpty());

    // the model is missing: the message keeps its words, the focus goes to the model
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("avvertenza: i campi Codice,Codice Fornitore, "
                                                             "Descrizione, Modello e Imponibile, sono obbligatori!")});
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "MODELLO"));
    QCOMPARE(count(f, "ARTICOLI_EURO"), 0);

    type(w, "MODELLO", "M4");
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(scalar(f, "SELECT QT_PRESENTE || '|' || VAL_QT_INIZIALE FROM MAGAZZINO_EURO").toString(),
             QStringLiteral("3|6,00"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "agg"));
    QVERIFY(child<QLabel>(w, "attesaCarico")->text().isEmpty());
    delete w;
}

void TestArticoli::tabNellOrdineDiLettura()
{
    test::Fixture f;
    withParameters(f, false);
    QPointer<WorkWindow> w = open(QStringLiteral("articoli"));
    // the article's boxes top to bottom, the price rows left to right, the stock panel, then
    // the check box; the buttons (the rates, the photo's, the record's) after every box
    const QStringList order{"codice", "DESCRIZIONE", "ESTESA", "MODELLO", "CODICE_FORNITORE", "barcode",
                            "COSTO_ARTICOLO", "ALIQUOTA_IVA", "RICARICO", "SCONTO", "ARROTONDAMENTO", "RICARICO1",
                            "ubicazione", "QT_MINIMA", "COSTO_PRECEDENTE", "TOT_QT_CARICATA", "carico", "a1",
                            "immagine", "nw", "sav", "agg", "cancell", "anl"};
    QCOMPARE(tabOrder(w, order), order);
    delete w;
}

// A text pasted into "Trova" keeps to what the searched fields can hold, and is searched; a text
// the archive cannot compare is not shown as "nothing found" but says why.
void TestArticoli::ricercaTroppoLunga()
{
    test::Fixture f;
    withParameters(f, false);
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO ARTICOLI_EURO (CODICE, DESCRIZIONE) VALUES ('VIT01', 'Vite')")));
    QPointer<WorkWindow> w = open(QStringLiteral("articoli"));
    auto* box = child<QLineEdit>(w, "trova");

    f.messages().clear();
    box->setFocus();
    box->insert(QStringLiteral("è").repeated(100000)); // what a paste does
    QCoreApplication::processEvents();
    QCOMPARE(box->text(), QStringLiteral("è").repeated(50));
    QVERIFY2(f.messages().texts().isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QVERIFY(text(w, "codice").isEmpty());
    type(w, "trova", QStringLiteral("vi"));
    QCOMPARE(text(w, "codice"), QStringLiteral("VIT01"));

    // An archive that compares shorter texts than the box takes.
    sqlite3_limit(f.db().handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 10);
    f.messages().clear();
    box->selectAll();
    box->insert(QStringLiteral("vite lunga oltre dieci"));
    QCoreApplication::processEvents();
    QCOMPARE(f.messages().shown.size(), 1);
    QVERIFY2(f.messages().lastText().startsWith(QStringLiteral("Testo da cercare troppo lungo")),
             qPrintable(f.messages().lastText()));
    QVERIFY(text(w, "codice").isEmpty());
    QVERIFY(!enabled(w, "agg") && !enabled(w, "cancell"));
    delete w;
}

QTEST_MAIN(TestArticoli)
#include "test_articoli.moc"
