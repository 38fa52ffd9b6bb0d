// The suppliers window offscreen: its controls, the payment calendar's due dates kept through
// showing, activation and the fiscal-code round trip, a new supplier, the code of a modified
// supplier, the monthly day, and a store the archive refuses.

#include "frame/editing/editmessages.h"
#include "frame/programstate.h"
#include "masterdata/ui/fornitori.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

void addSupplier(Database& db, const QString& code, const QString& surname, const QVariantList& dueDates)
{
    QVERIFY2(db.exec(QStringLiteral("INSERT INTO FORNITORI (CODICE, COGNOME, NOME, RAG_SOC, INDIRIZZO, CITTA, PROV, "
                                    "SCADE_1, SCADE_2, SCADE_3, SCADE_4, IMPORTO1) "
                                    "VALUES (?, ?, 'Mario', '          ', 'Via Roma 1', 'Torino', 'TO', ?, ?, ?, ?, '100,00')"),
                     QVariantList{code, surname} + dueDates),
             qPrintable(db.lastError()));
}

QVariantList storedDueDates(Database& db, const QString& code)
{
    const SqlRows r = db.query(QStringLiteral("SELECT SCADE_1, SCADE_2, SCADE_3, SCADE_4 FROM FORNITORI WHERE CODICE = ?"), {code});
    return r.rows.empty() ? QVariantList() : r.rows.front();
}

void show(Fornitori& w, const QString& code)
{
    QTreeWidgetItem* node = w.nodoDelCodice(code);
    QVERIFY(node);
    w.mostraDaAlbero(node);
    QCOMPARE(w.codice()->text(), code);
}

} // namespace

class TestFornitori : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void dueDatesKeptThroughTheFiscalCode();
    void newSupplierTakesThePickerDates();
    void codeOfAModifiedSupplier();
    void monthDay();
    void refusedStoreStaysEditing();
};

void TestFornitori::controls()
{
    test::Fixture f;
    Fornitori w;
    w.show();
    w.activate();
    QCOMPARE(w.objectName(), QStringLiteral("fornitori"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Fornitori"));
    QCOMPARE(child<QLabel>(w, "titolo")->text(), QStringLiteral("Anagrafica Fornitori"));
    QCOMPARE(state().tipo_anagrafica, QStringLiteral("F"));
    QCOMPARE(child<QGroupBox>(w, "calendario")->title(), QStringLiteral("Calendario delle scadenze"));
    for (const char* name : {"COGNOME", "NOME", "codice", "ragionesociale", "p1", "p2", "p3", "p4", "g", "CP", "pm"})
        QVERIFY2(child<QLineEdit>(w, name), name);
    for (const char* name : {"DTPicker1", "DTPicker2", "DTPicker3", "DTPicker4"})
        QVERIFY2(child<QDateEdit>(w, name), name);
    QCOMPARE(child<QLineEdit>(w, "COGNOME")->maxLength(), 40);
    QCOMPARE(child<QLineEdit>(w, "FAX")->maxLength(), 48);
    QCOMPARE(child<QLineEdit>(w, "CP")->maxLength(), 14);
    QCOMPARE(child<QLineEdit>(w, "g")->maxLength(), 2);
    // An empty table: only "Nuovo".
    QVERIFY(child<QPushButton>(w, "nw")->isEnabled());
    for (const char* name : {"sav", "agg", "cancell", "anl"})
        QVERIFY2(!child<QPushButton>(w, name)->isEnabled(), name);
}

void TestFornitori::dueDatesKeptThroughTheFiscalCode()
{
    test::Fixture f;
    addSupplier(f.db(), QStringLiteral("F1"), QStringLiteral("Rossi"), {"2021-01-10", "2021-02-20", "2021-03-30", QVariant()});
    addSupplier(f.db(), QStringLiteral("F2"), QStringLiteral("Verdi"), {"2022-05-01", "2022-06-01", "2022-07-01", "2022-08-01"});
    const QDate today = QDate::currentDate();

    Fornitori w;
    w.show();
    w.activate();
    show(w, QStringLiteral("F1"));
    // The stored dates, in the pickers of their fields (DTPicker3 holds SCADE_2); an empty
    // date shows today.
    QCOMPARE(child<QDateEdit>(w, "DTPicker1")->date(), QDate(2021, 1, 10));
    QCOMPARE(child<QDateEdit>(w, "DTPicker3")->date(), QDate(2021, 2, 20));
    QCOMPARE(child<QDateEdit>(w, "DTPicker2")->date(), QDate(2021, 3, 30));
    QCOMPARE(child<QDateEdit>(w, "DTPicker4")->date(), today);
    QVERIFY(child<QDateEdit>(w, "DTPicker1")->isReadOnly());

    // Modifica, "Crea", the fiscal-code window assigns the code and the window is active again,
    // "Salva": the due dates stay as stored.
    RegistryWindow::setFiscalCodeOpener([](RegistryWindow& r) {
        r.assegnaCodiceFiscale(QStringLiteral("RSSMRA80A01L219X"));
        r.activate();
    });
    click(w, "agg");
    QVERIFY(!child<QDateEdit>(w, "DTPicker1")->isReadOnly());
    click(w, "crea");
    w.activate();
    QCOMPARE(child<QDateEdit>(w, "DTPicker1")->date(), QDate(2021, 1, 10));
    click(w, "sav");
    RegistryWindow::setFiscalCodeOpener({});
    QVERIFY2(!w.operazioneInCorso(), qPrintable(f.messages().texts().join(QLatin1Char('|'))));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT C_FISCALE FROM FORNITORI WHERE CODICE = 'F1'")).toString(),
             QStringLiteral("RSSMRA80A01L219X"));
    QCOMPARE(storedDueDates(f.db(), QStringLiteral("F1")), (QVariantList{"2021-01-10", "2021-02-20", "2021-03-30", QVariant()}));

    // Showing another supplier and coming back changes nothing either.
    show(w, QStringLiteral("F2"));
    QCOMPARE(child<QDateEdit>(w, "DTPicker4")->date(), QDate(2022, 8, 1));
    w.activate();
    QCOMPARE(storedDueDates(f.db(), QStringLiteral("F2")), (QVariantList{"2022-05-01", "2022-06-01", "2022-07-01", "2022-08-01"}));

    // A date the user changes is stored with its amount: DTPicker2 and p2 are the third payment.
    show(w, QStringLiteral("F1"));
    click(w, "agg");
    child<QDateEdit>(w, "DTPicker2")->setDate(QDate(2021, 4, 15));
    child<QLineEdit>(w, "p2")->setText(QStringLiteral("250,00"));
    click(w, "sav");
    QVERIFY(!w.operazioneInCorso());
    QCOMPARE(storedDueDates(f.db(), QStringLiteral("F1")), (QVariantList{"2021-01-10", "2021-02-20", "2021-04-15", QVariant()}));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT IMPORTO3 FROM FORNITORI WHERE CODICE = 'F1'")).toString(), QStringLiteral("250,00"));
}

void TestFornitori::newSupplierTakesThePickerDates()
{
    test::Fixture f;
    addSupplier(f.db(), QStringLiteral("F1"), QStringLiteral("Rossi"), {"2021-01-10", "2021-02-20", "2021-03-30", "2021-04-01"});
    Fornitori w;
    w.show();
    w.activate();
    show(w, QStringLiteral("F1"));
    click(w, "nw");
    const QDate today = QDate::currentDate();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(w.picker(i)->date(), today);
    w.codice()->setText(QStringLiteral("AC01"));
    w.ragioneSociale()->setText(QStringLiteral("Acme Srl"));
    w.indirizzo()->setText(QStringLiteral("Via Po 3"));
    w.citta()->setText(QStringLiteral("Torino"));
    w.prov()->setText(QStringLiteral("TO"));
    w.picker(1)->setDate(QDate(2030, 1, 31));
    click(w, "sav");
    QVERIFY2(!w.operazioneInCorso(), qPrintable(f.messages().texts().join(QLatin1Char('|'))));

    const SqlRows r = f.db().query(QStringLiteral("SELECT COGNOME, NOME, SCADE_1, SCADE_2, SCADE_3, SCADE_4 FROM FORNITORI WHERE CODICE = 'AC01'"));
    QCOMPARE(r.rows.size(), size_t(1));
    const QString t = today.toString(Qt::ISODate);
    QCOMPARE(r.rows[0], (QVariantList{"          ", "          ", t, "2030-01-31", t, t}));
    // Listed under "A" with its blank surname.
    QTreeWidgetItem* node = w.nodoDelCodice(QStringLiteral("AC01"));
    QVERIFY(node);
    QCOMPARE(node->parent()->text(0), QStringLiteral("A"));
}

void TestFornitori::codeOfAModifiedSupplier()
{
    test::Fixture f;
    addSupplier(f.db(), QStringLiteral("F1"), QStringLiteral("Rossi"), {QVariant(), QVariant(), QVariant(), QVariant()});
    addSupplier(f.db(), QStringLiteral("F2"), QStringLiteral("Verdi"), {QVariant(), QVariant(), QVariant(), QVariant()});
    Fornitori w;
    w.show();
    w.activate();
    show(w, QStringLiteral("F2"));
    click(w, "agg");
    w.codice()->setText(QStringLiteral("f1"));
    click(w, "sav");
    QCOMPARE(f.messages().lastText(), QStringLiteral("Codice esistente: usarne un altro!"));
    QVERIFY(w.operazioneInCorso());

    // Its own code saves.
    f.messages().clear();
    w.codice()->setText(QStringLiteral("F2"));
    w.indirizzo()->setText(QStringLiteral("Via Nuova 9"));
    click(w, "sav");
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(QLatin1Char('|'))));
    QVERIFY(!w.operazioneInCorso());
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT INDIRIZZO FROM FORNITORI WHERE CODICE = 'F2'")).toString(),
             QStringLiteral("Via Nuova 9"));
}

void TestFornitori::monthDay()
{
    test::Fixture f;
    Fornitori w;
    w.show();
    w.activate();
    click(w, "nw");
    auto* g = child<QLineEdit>(w, "g");
    struct Case {
        const char* typed;
        const char* left;
    };
    for (const Case& c : {Case{"0", ""}, Case{"32", ""}, Case{"31", "31"}, Case{"7", "7"}, Case{"a", ""}}) {
        g->clear();
        g->setFocus();
        QTest::keyClicks(g, QString::fromLatin1(c.typed));
        QCOMPARE(g->text(), QString::fromLatin1(c.left));
    }
}

void TestFornitori::refusedStoreStaysEditing()
{
    test::Fixture f;
    addSupplier(f.db(), QStringLiteral("F1"), QStringLiteral("Rossi"), {"2021-01-10", QVariant(), QVariant(), QVariant()});
    QVERIFY(f.db().exec(QStringLiteral(
        "CREATE TRIGGER rifiuta BEFORE UPDATE ON FORNITORI BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
    Fornitori w;
    w.show();
    w.activate();
    show(w, QStringLiteral("F1"));
    click(w, "agg");
    w.indirizzo()->setText(QStringLiteral("Via Cambiata 2"));
    w.picker(0)->setDate(QDate(2025, 2, 2));
    click(w, "sav");
    QVERIFY(f.messages().lastText().contains(QString::fromUtf8(kMsgSalvataggioFallito).mid(1)));
    QVERIFY(w.operazioneInCorso());
    QVERIFY(child<QPushButton>(w, "sav")->isEnabled());
    QVERIFY(!w.indirizzo()->isReadOnly());
    QCOMPARE(w.indirizzo()->text(), QStringLiteral("Via Cambiata 2"));
    QCOMPARE(w.picker(0)->date(), QDate(2025, 2, 2));
    QCOMPARE(storedDueDates(f.db(), QStringLiteral("F1")).value(0), QVariant("2021-01-10"));

    // Once the archive takes it again, the same save goes through.
    QVERIFY(f.db().exec(QStringLiteral("DROP TRIGGER rifiuta")));
    click(w, "sav");
    QVERIFY(!w.operazioneInCorso());
    QCOMPARE(storedDueDates(f.db(), QStringLiteral("F1")).value(0), QVariant("2025-02-02"));
}

QTEST_MAIN(TestFornitori)
#include "test_fornitori.moc"
