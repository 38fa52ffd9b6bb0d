// The books driven from the CONTABILITA' menu as a user does: accounts and reasons with their
// code check (new and modified records, case ignored) and the movement-type buttons; cash-book
// entries built from the lists, with a five-digit document number and an exact amount; and the
// summary of a period and account with its lists printed, previewed and saved as PDF.

#include "accounting/cashsummary.h"
#include "accounting/duedates.h"
#include "accounting/ui/bilancio.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "platform/ui/printpreviewpage.h"
#include "printing/ui/anteprima.h"
#include "printing/ui/printdestination.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableView>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// The main window signed in, with the CONTABILITA' menu open.
struct Contabilita {
    MainWindow main;
    explicit Contabilita(Fixture& f)
    {
        // A workshop with its parameters set, so that signing in asks nothing.
        QVERIFY(f.db().exec(QStringLiteral("INSERT INTO PREFERENZE_EURO (TARIFFA_ORARIA, ALIQUOTA_IVA) VALUES ('30', 22)")));
        main.setPausesEnabled(false);
        main.resize(1280, 900);
        main.show();
        main.enableMenus(true);
        settle();
        main.clickTopMenu(7);
        settle();
    }
    WorkWindow* entry(int e, const QString& caption)
    {
        if (main.panelCaption(e) != caption)
            qFatal("entry %d is \"%s\"", e, qPrintable(main.panelCaption(e)));
        main.clickPanel(e);
        settle();
        return main.activeWorkWindow();
    }
};

// The books of an archive whose accounts and reasons were emptied (a new archive has a
// starting set of them).
Fixture& emptyBooks(Fixture& f)
{
    if (!f.db().exec(QStringLiteral("DELETE FROM TABELLA_CONTI")) || !f.db().exec(QStringLiteral("DELETE FROM CAUSALI")))
        qFatal("the books could not be emptied");
    return f;
}

int count(Fixture& f, const char* table)
{
    return f.db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
}

int gridRows(QWidget* w, const char* grid)
{
    return child<QTableView>(w, QString::fromLatin1(grid))->model()->rowCount();
}

QWidget* focus()
{
    return QApplication::focusWidget();
}

void choose(QWidget* w, const char* combo, int index)
{
    auto* c = child<QComboBox>(w, QString::fromLatin1(combo));
    QVERIFY(c->isEnabled());
    c->setCurrentIndex(index);
    emit c->activated(index);
    settle();
}

void addEntry(Database& db, const QDate& date, const QString& code, const QString& type, const QString& amount)
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO PRIMA_NOTA (DATA, CONTO, CAUSALE, CODICE_CONTO, TIPO_MOVIMENTO,"
                                   " NRO_DOCUMENTO, DATA_DOCUMENTO, IMPORTO_MOVIMENTO, CODICE_CASUALE)"
                                   " VALUES (?, 'Conto ' || ?, 'Movimento', ?, ?, 7, ?, ?, 'M')"),
                    {date.toString(Qt::ISODate), code, code, type, date.toString(Qt::ISODate), amount}));
}

QStringList allTexts(const QList<RecordedPage>& pages)
{
    QStringList out;
    for (const RecordedPage& p : pages)
        out += p.texts();
    return out;
}

} // namespace

class TestBooksWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    void accounts();
    void reasons();
    void cashBook();
    void newArchiveBooks();
    void receiptMarksInstalmentCollected();
    void summaryAndItsLists();
};

void TestBooksWindows::accounts()
{
    Fixture f;
    emptyBooks(f);
    Contabilita m(f);
    QPointer<WorkWindow> w = m.entry(0, QStringLiteral("Tabella Conti"));
    QCOMPARE(w->objectName(), QStringLiteral("tabelle_conti"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Tabelle Conti"));
    QVERIFY(enabled(w, "nw"));
    for (const char* b : {"sav", "agg", "cancell", "anl", "prim", "ult"})
        QVERIFY2(!enabled(w, QString::fromLatin1(b)), b);

    // A new account: the code upper-cased as typed; a missing name refused with its message.
    QVERIFY(click(w, "nw"));
    QCOMPARE(focus(), child<QWidget>(w, "cod"));
    QVERIFY(!child<QTableView>(w, "DBGrid1_conti")->isEnabled());
    type(w, "cod", QStringLiteral("cassa"));
    QCOMPARE(text(w, "cod"), QStringLiteral("CASSA"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QString::fromUtf8(
                                       "Avvertenza: il salvataggio dei dati è possibile solo dopo il completamento di tutti i campi!")});
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Information);
    QCOMPARE(focus(), child<QWidget>(w, "denominazione"));
    QCOMPARE(count(f, "TABELLA_CONTI"), 0);
    type(w, "denominazione", QStringLiteral("Cassa contanti"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    for (const auto& [code, name] : {std::pair{"BANCA", "Banca di Parma"}, std::pair{"FORN", "Fornitori"}}) {
        QVERIFY(click(w, "nw"));
        type(w, "cod", QString::fromLatin1(code));
        type(w, "denominazione", QString::fromLatin1(name));
        QVERIFY(click(w, "sav"));
    }
    QCOMPARE(count(f, "TABELLA_CONTI"), 3);
    QCOMPARE(gridRows(w, "DBGrid1_conti"), 3);
    QVERIFY(f.messages().shown.isEmpty());

    // An older account stored in lower case and padded: the same code typed is refused.
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO TABELLA_CONTI VALUES ('iva       ', 'Erario IVA')")));
    QVERIFY(click(w, "nw"));
    type(w, "cod", QStringLiteral("IVA"));
    type(w, "denominazione", QStringLiteral("Altro"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Codice esistente: usarne un altro!")});
    QCOMPARE(focus(), child<QWidget>(w, "cod"));
    QVERIFY(click(w, "anl"));
    QCOMPARE(count(f, "TABELLA_CONTI"), 4);

    // Activated again, the grid is read anew: the older account shows, nothing twice.
    w->activate();
    QCOMPARE(gridRows(w, "DBGrid1_conti"), 4);

    // A click on the grid makes that account current; modified, it keeps its own code; taking
    // another account's code is refused.
    auto* grid = child<QTableView>(w, "DBGrid1_conti");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QCOMPARE(text(w, "cod"), QStringLiteral("BANCA"));
    QVERIFY(click(w, "agg"));
    type(w, "denominazione", QStringLiteral("Banca di Parma e Piacenza"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT DENOMINAZIONE FROM TABELLA_CONTI WHERE CODICE = 'BANCA'")).toString(),
             QStringLiteral("Banca di Parma e Piacenza"));
    QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("Banca di Parma e Piacenza"));
    QCOMPARE(grid->currentIndex().row(), 0);   // after "Salva" the first record is current
    QVERIFY(click(w, "agg"));
    type(w, "cod", QStringLiteral("FORN"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Codice esistente: usarne un altro!")});
    QVERIFY(click(w, "anl"));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM TABELLA_CONTI WHERE CODICE = 'CASSA'")).toInt(), 1);

    // Tab runs the boxes in reading order; closing while editing asks, and No keeps the window.
    const QString tab = tabOrderProblem(w, child<QWidget>(w, "cod"));
    QVERIFY2(tab.isEmpty(), qPrintable(tab));
    QVERIFY(click(w, "agg"));
    f.messages().answer(MsgAnswer::No);
    QVERIFY(!w->closeWindow());
    QVERIFY(w);
    QVERIFY(click(w, "anl"));
}

void TestBooksWindows::reasons()
{
    Fixture f;
    emptyBooks(f);
    Contabilita m(f);
    QPointer<WorkWindow> w = m.entry(1, QStringLiteral("Causali Contabili"));
    QCOMPARE(w->objectName(), QStringLiteral("causali"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Causali"));
    const QString incomplete = QString::fromUtf8("Avvertenza: il salvataggio dei dati è possibile solo dopo il "
                                                 "completamento di tutti i campi e la selezione di ENTRATA O USCITA!");
    QVERIFY(!enabled(w, "entr") && !enabled(w, "USC"));

    // Everything typed but no type clicked: refused; a click on ENTRATA and the reason is stored.
    QVERIFY(click(w, "nw"));
    QVERIFY(enabled(w, "entr") && enabled(w, "USC"));
    type(w, "cod", QStringLiteral("INC"));
    type(w, "denominazione", QStringLiteral("Incasso fattura"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{incomplete});
    QCOMPARE(count(f, "CAUSALI"), 0);
    QVERIFY(click(w, "entr"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QVERIFY(!enabled(w, "entr") && !enabled(w, "USC"));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT TIPO_MOVIMENTO FROM CAUSALI WHERE CODICE = 'INC'")).toString(),
             QStringLiteral("ENTRATA"));

    // A type clicked for a dropped record does not count for the next one.
    QVERIFY(click(w, "nw"));
    QVERIFY(click(w, "USC"));
    QVERIFY(click(w, "anl"));
    QVERIFY(click(w, "nw"));
    type(w, "cod", QStringLiteral("pag"));
    type(w, "denominazione", QStringLiteral("Pagamento"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{incomplete});
    // The code is checked without regard to case.
    QVERIFY(click(w, "USC"));
    type(w, "cod", QStringLiteral("inc"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Codice esistente: usarne un altro!")});
    type(w, "cod", QStringLiteral("PAG"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY(f.messages().shown.isEmpty());
    QCOMPARE(gridRows(w, "DBGrid1_causali"), 2);

    // A reason saved once and modified cannot be stored until its type is clicked again; it
    // keeps its own code.
    QVERIFY(click(w, "prim"));
    QVERIFY(click(w, "agg"));
    type(w, "denominazione", QStringLiteral("Incasso fattura cliente"));
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{incomplete});
    QVERIFY(click(w, "USC"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT TIPO_MOVIMENTO || '|' || DESCRIZIONE FROM CAUSALI WHERE CODICE = 'INC'"))
                 .toString(),
             QStringLiteral("USCITA|Incasso fattura cliente"));
    QCOMPARE(count(f, "CAUSALI"), 2);
}

void TestBooksWindows::cashBook()
{
    Fixture f;
    emptyBooks(f);
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO TABELLA_CONTI VALUES ('CASSA     ', 'Cassa contanti'), ('BANCA', 'Banca')")));
    const QString longReason = QStringLiteral("Incasso di fattura emessa a cliente con pagamento alla consegna");
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO CAUSALI VALUES ('INC', ?, 'ENTRATA'), ('PAG', 'Pagamento', 'USCITA')"),
                        {longReason.left(50)}));
    Contabilita m(f);
    QPointer<WorkWindow> w = m.entry(2, QStringLiteral("Prima Nota"));
    QCOMPARE(w->objectName(), QStringLiteral("p_nota"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Prima nota"));
    auto* conti = child<QComboBox>(w, "Combo_CONTI");
    QCOMPARE(conti->count(), 2);
    QCOMPARE(conti->itemText(0), QStringLiteral("CASSA      Cassa contanti"));
    QVERIFY(!conti->isEnabled());
    // The lists are made anew at every activation.
    w->activate();
    QCOMPARE(conti->count(), 2);
    QCOMPARE(child<QComboBox>(w, "Combo_CAUSALI")->count(), 2);

    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    QVERIFY(click(w, "nw"));
    QCOMPARE(text(w, "data_p_nota"), today);
    QCOMPARE(text(w, "data_riferimento"), today);
    QVERIFY(child<QLineEdit>(w, "data_p_nota")->isReadOnly());
    QVERIFY(!child<QTableView>(w, "DBGrid1_p_nota")->isEnabled());
    // Tab skips the boxes that only the lists and the pickers fill: the amount, the document
    // number and date, then the lists (a date picker keeps Tab for its day, month and year).
    const auto chainFrom = [&](const char* first) {
        QStringList chain;
        for (QWidget* x : tabChain(child<QWidget>(w, QString::fromLatin1(first))))
            chain << x->objectName();
        return chain.join(u',');
    };
    QCOMPARE(chainFrom("SOLDI"), QStringLiteral("SOLDI,cod,DATA_DOC"));
    QVERIFY2(chainFrom("t_m").startsWith(QStringLiteral("t_m,Combo_CONTI,Combo_CAUSALI,")), qPrintable(chainFrom("t_m")));
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QString::fromUtf8(
                                       "Avvertenza: il salvataggio è possibile solo dopo il completamento di tutti i campi!")});
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Information);

    // The lists fill the boxes: the code trimmed, the reason with its movement type.
    choose(w, "Combo_CONTI", 0);
    QCOMPARE(text(w, "cc"), QStringLiteral("CASSA"));
    QCOMPARE(text(w, "conto"), QStringLiteral("Cassa contanti"));
    choose(w, "Combo_CAUSALI", 0);
    QCOMPARE(text(w, "cs"), QStringLiteral("INC"));
    QCOMPARE(text(w, "causale"), longReason.left(50).trimmed());
    QCOMPARE(child<QComboBox>(w, "t_m")->currentText(), QStringLiteral("ENTRATA"));
    child<QDateEdit>(w, "DATA_DOC")->setDate(QDate(2026, 2, 28));
    QCOMPARE(text(w, "data_riferimento"), QStringLiteral("28/02/2026"));
    type(w, "cod", QStringLiteral("999999"));
    QCOMPARE(text(w, "cod"), QStringLiteral("99999"));   // five digits at most
    type(w, "SOLDI", QStringLiteral("100000.5"));
    QCOMPARE(text(w, "SOLDI"), QStringLiteral("100000,5"));

    // A pasted amount that is no number is refused and nothing is stored.
    child<QLineEdit>(w, "SOLDI")->setText(QStringLiteral("1,2,3"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Importo non valido: 1,2,3")});
    QCOMPARE(focus(), child<QWidget>(w, "SOLDI"));
    QCOMPARE(count(f, "PRIMA_NOTA"), 0);
    type(w, "SOLDI", QStringLiteral("100000,5"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));

    const SqlRows stored = f.db().query(QStringLiteral(
        "SELECT DATA, CONTO, CAUSALE, CODICE_CONTO, TIPO_MOVIMENTO, NRO_DOCUMENTO, DATA_DOCUMENTO, IMPORTO_MOVIMENTO,"
        " CODICE_CASUALE, typeof(NRO_DOCUMENTO) FROM PRIMA_NOTA"));
    QCOMPARE(stored.rows.size(), size_t(1));
    const QVariantList& r = stored.rows.front();
    QCOMPARE(r.at(0).toString(), QDate::currentDate().toString(Qt::ISODate));
    QCOMPARE(r.at(1).toString(), QStringLiteral("Cassa contanti"));
    QCOMPARE(r.at(3).toString(), QStringLiteral("CASSA"));
    QCOMPARE(r.at(4).toString(), QStringLiteral("ENTRATA"));
    QCOMPARE(r.at(5).toLongLong(), 99999LL);   // beyond the 16 bits the column is declared with
    QCOMPARE(r.at(9).toString(), QStringLiteral("integer"));
    QCOMPARE(r.at(6).toString(), QStringLiteral("2026-02-28"));
    QCOMPARE(r.at(7).toString(), QStringLiteral("100000,50"));
    QCOMPARE(r.at(8).toString(), QStringLiteral("INC"));
    // The window shows it back as stored, the grid holds it once.
    QCOMPARE(text(w, "cod"), QStringLiteral("99999"));
    QCOMPARE(text(w, "SOLDI"), QStringLiteral("100000,50"));
    QCOMPARE(gridRows(w, "DBGrid1_p_nota"), 1);
    QVERIFY(child<QTableView>(w, "DBGrid1_p_nota")->isEnabled());
    // Its columns carry Italian titles, not the archive's field names.
    const QAbstractItemModel* grid = child<QTableView>(w, "DBGrid1_p_nota")->model();
    QCOMPARE(grid->headerData(5, Qt::Horizontal).toString(), QStringLiteral("N.ro Documento"));
    QCOMPARE(grid->headerData(7, Qt::Horizontal).toString(), QStringLiteral("Importo"));
    QVERIFY(!conti->isEnabled());

    // Modifying the entry: the user may change the movement type the reason gave.
    QVERIFY(click(w, "agg"));
    child<QComboBox>(w, "t_m")->setCurrentIndex(1);
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT TIPO_MOVIMENTO FROM PRIMA_NOTA")).toString(), QStringLiteral("USCITA"));

    // A reason whose type changes later leaves the stored entries as they were.
    QVERIFY(f.db().exec(QStringLiteral("UPDATE CAUSALI SET TIPO_MOVIMENTO = 'ENTRATA' WHERE CODICE = 'PAG'")));
    QVERIFY(f.db().exec(QStringLiteral("UPDATE CAUSALI SET TIPO_MOVIMENTO = 'USCITA' WHERE CODICE = 'INC'")));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT TIPO_MOVIMENTO FROM PRIMA_NOTA")).toString(), QStringLiteral("USCITA"));

    // Deleted after the question (Enter answers No).
    f.messages().clear();
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "cancell"));
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(count(f, "PRIMA_NOTA"), 0);
    QCOMPARE(gridRows(w, "DBGrid1_p_nota"), 0);
    QVERIFY(!enabled(w, "agg"));
}

void TestBooksWindows::newArchiveBooks()
{
    // A new archive has accounts and reasons to choose from at once.
    Fixture f;
    Contabilita m(f);
    QPointer<WorkWindow> w = m.entry(2, QStringLiteral("Prima Nota"));
    auto* conti = child<QComboBox>(w, "Combo_CONTI");
    auto* causali = child<QComboBox>(w, "Combo_CAUSALI");
    QCOMPARE(conti->count(), 3);
    QCOMPARE(conti->itemText(2), QStringLiteral("POS        POS"));
    QCOMPARE(causali->count(), 2);
    QVERIFY(causali->itemText(0).startsWith(QStringLiteral("INC        Incasso")));
    QVERIFY(causali->itemText(1).endsWith(QStringLiteral("USCITA")));

    // Emptied since: "Salva" says which list is empty and opens its table on Yes; the entry waits
    // underneath and, back from the table, the account added there can be chosen.
    QVERIFY(f.db().exec(QStringLiteral("DELETE FROM TABELLA_CONTI")));
    w->activate();
    QCOMPARE(conti->count(), 0);
    QVERIFY(conti->placeholderText().contains(QStringLiteral("Tabella Conti")));
    QVERIFY(click(w, "nw"));
    choose(w, "Combo_CAUSALI", 0);
    f.messages().clear();
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "sav"));
    QCOMPARE(f.messages().shown.size(), 1);
    QVERIFY2(f.messages().lastText().contains(QStringLiteral("\"Tabella Conti\" è vuota")), qPrintable(f.messages().lastText()));
    QCOMPARE(f.messages().shown.last().buttons, MsgButtons::YesNo);
    QCOMPARE(m.main.activeWorkWindow(), w.data());
    QCOMPARE(focus(), static_cast<QWidget*>(conti));

    f.messages().clear();
    QVERIFY(click(w, "sav"));   // answered Yes
    settle();
    WorkWindow* table = m.main.activeWorkWindow();
    QVERIFY(table && table != w);
    QCOMPARE(table->objectName(), QStringLiteral("tabelle_conti"));
    QVERIFY(click(table, "nw"));
    type(table, "cod", QStringLiteral("CASSA"));
    type(table, "denominazione", QStringLiteral("Cassa"));
    QVERIFY(click(table, "sav"));
    QVERIFY(table->closeWindow());
    settle();
    QCOMPARE(m.main.activeWorkWindow(), w.data());
    QCOMPARE(conti->count(), 1);
    choose(w, "Combo_CONTI", 0);
    type(w, "cod", QStringLiteral("1"));
    type(w, "SOLDI", QStringLiteral("10"));
    f.messages().clear();
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(count(f, "PRIMA_NOTA"), 1);

    // The same for the reasons.
    QVERIFY(f.db().exec(QStringLiteral("DELETE FROM CAUSALI")));
    w->activate();
    QVERIFY(click(w, "nw"));
    choose(w, "Combo_CONTI", 0);
    f.messages().clear();
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "sav"));
    QVERIFY2(f.messages().lastText().contains(QStringLiteral("\"Causali Contabili\" sono vuote")),
             qPrintable(f.messages().lastText()));
    QCOMPARE(focus(), static_cast<QWidget*>(causali));
}

void TestBooksWindows::receiptMarksInstalmentCollected()
{
    // Invoice 42 of 31 January 2026 in three instalments of 100,00.
    Fixture f;
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ID_FATTURA (ID, TIPO_DOC, num_fat, DATA_EMISSIONE, stato_doc, PAGAMENTO, RATA, TOTALE_LIRE, "
        "SCAD1, SCAD2, SCAD3) VALUES ('FT42/2026', 'Fattura', 42, '2026-01-31', 'Emesso', 'RATE', '33,33', '100,00', "
        "'2026-02-28', '2026-03-31', '2026-04-30')")));
    Contabilita m(f);
    QPointer<WorkWindow> w = m.entry(2, QStringLiteral("Prima Nota"));
    const auto receipt = [&](const char* number, MsgAnswer answer) {
        QVERIFY(click(w, "nw"));
        choose(w, "Combo_CONTI", 0);
        choose(w, "Combo_CAUSALI", 0);   // Incasso, ENTRATA
        type(w, "cod", QString::fromLatin1(number));
        child<QDateEdit>(w, "DATA_DOC")->setDate(QDate(2026, 1, 31));
        type(w, "SOLDI", QStringLiteral("33,33"));
        f.messages().clear();
        f.messages().answer(answer);
        QVERIFY(click(w, "sav"));
        QVERIFY(!enabled(w, "sav"));   // stored whatever the answer
    };
    const auto collected = [&] {
        return f.db().scalar(QStringLiteral("SELECT group_concat(ID || ' ' || RATA || ' ' || DATA_INCASSO, '|') "
                                            "FROM RATE_INCASSATE")).toString();
    };

    // Yes records the first instalment with the entry; the calendar shows it paid.
    receipt("42", MsgAnswer::Yes);
    QCOMPARE(f.messages().shown.size(), 1);
    QVERIFY2(f.messages().lastText().contains(QStringLiteral("Fattura n. 42 del 31/01/2026 (FT42/2026)")),
             qPrintable(f.messages().lastText()));
    QVERIFY2(f.messages().lastText().contains(QStringLiteral("la rata 1 di 3 del 28/02/2026 (33,33)")),
             qPrintable(f.messages().lastText()));
    QCOMPARE(collected(), QStringLiteral("FT42/2026 1 ") + QDate::currentDate().toString(Qt::ISODate));
    const accounting::DayDues feb = accounting::DueDateStore(f.db()).day(QDate(2026, 2, 28));
    QCOMPARE(feb.customers.size(), size_t(1));
    QVERIFY(feb.customers.front().paid);

    // The next receipt offers the second; No records the entry alone.
    receipt("42", MsgAnswer::No);
    QVERIFY(f.messages().lastText().contains(QStringLiteral("la rata 2 di 3")));
    QCOMPARE(count(f, "PRIMA_NOTA"), 2);
    QCOMPARE(count(f, "RATE_INCASSATE"), 1);

    // A number no issued document carries asks nothing.
    receipt("43", MsgAnswer::Yes);
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
    QCOMPARE(count(f, "RATE_INCASSATE"), 1);
}

void TestBooksWindows::summaryAndItsLists()
{
    Fixture f;
    emptyBooks(f);
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO TABELLA_CONTI VALUES ('CASSA', 'Cassa'), ('BANCA', 'Banca')")));
    const QDate today = QDate::currentDate();
    const QDate newYear(today.year(), 1, 1);
    addEntry(f.db(), newYear, QStringLiteral("CASSA     "), QStringLiteral("ENTRATA"), QStringLiteral("100.000,00"));
    addEntry(f.db(), today, QStringLiteral("BANCA"), QStringLiteral("ENTRATA"), QStringLiteral("50000,01"));
    addEntry(f.db(), today, QStringLiteral("BANCA"), QStringLiteral("USCITA"), QStringLiteral("0,01"));
    addEntry(f.db(), newYear.addDays(-1), QStringLiteral("CASSA"), QStringLiteral("USCITA"), QStringLiteral("999,00"));

    Contabilita m(f);
    QPointer<WorkWindow> w = m.entry(3, QStringLiteral("Prospetto Entrate/Usc."));
    QCOMPARE(w->objectName(), QStringLiteral("bilancio"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Bilancio - Cassa -"));
    QCOMPARE(child<QDateEdit>(w, "PARTENZA")->date(), newYear);
    QCOMPARE(child<QDateEdit>(w, "ARRIVO")->date(), today);
    QCOMPARE(text(w, "ENTRATE"), QStringLiteral("150.000,01"));
    QCOMPARE(text(w, "USCITE"), QStringLiteral("0,01"));
    QCOMPARE(text(w, "cassa"), QStringLiteral("150.000,00"));
    // The grids list what the totals count: last year's expense is in neither.
    QCOMPARE(gridRows(w, "DBGrid1_bilancio"), 2);
    QCOMPARE(gridRows(w, "DBGrid2_bilancio"), 1);

    // One account: the padded stored code is found.
    auto* conti = child<QComboBox>(w, "Combo_CONTI");
    QCOMPARE(conti->count(), 3);
    choose(w, "Combo_CONTI", 1);
    QCOMPARE(text(w, "ENTRATE"), QStringLiteral("100.000,00"));
    QCOMPARE(text(w, "USCITE"), QStringLiteral("0,00"));
    QCOMPARE(text(w, "cassa"), QStringLiteral("100.000,00"));
    QCOMPARE(gridRows(w, "DBGrid1_bilancio"), 1);
    QCOMPARE(gridRows(w, "DBGrid2_bilancio"), 0);

    // Printing: refused with no printer; an empty list says so; the list is read again from
    // its first entry at every print, so printing twice gives the same paper.
    QList<QList<RecordedPage>> printed;
    setPrinterHandler([&](const QList<RecordedPage>& pages) {
        printed << pages;
        return true;
    });
    MainWindow::setPrinterCountOverride(0);
    f.messages().clear();
    QVERIFY(click(w, "stp"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Nessuna stampante installata!")});
    MainWindow::setPrinterCountOverride(1);
    f.messages().clear();
    QVERIFY(click(w, "SSCommand1"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Nessun record presente!")});
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Information);
    QVERIFY(click(w, "stp"));
    QVERIFY(click(w, "stp"));
    QCOMPARE(printed.size(), 2);
    const QString title = QStringLiteral("Bilancio da %1 a %2")
                              .arg(newYear.toString(QStringLiteral("dd/MM/yyyy")), today.toString(QStringLiteral("dd/MM/yyyy")));
    for (const auto& pages : printed) {
        const QStringList paper = allTexts(pages);
        QCOMPARE(paper.first(), title);
        QVERIFY(paper.contains(QStringLiteral("Conto CASSA")));
        QVERIFY(paper.contains(QStringLiteral("100.000,00")));
        QVERIFY(!paper.contains(QStringLiteral("Conto BANCA")));
        QCOMPARE(pages.first().size, QSizeF(297, 210));
    }
    setPrinterHandler({});

    // A new period is read at once: the totals, the grids and the print follow it.
    child<QDateEdit>(w, "PARTENZA")->setDate(newYear.addDays(-1));
    QCOMPARE(text(w, "USCITE"), QStringLiteral("999,00"));
    QCOMPARE(text(w, "cassa"), QStringLiteral("99.001,00"));
    QCOMPARE(gridRows(w, "DBGrid2_bilancio"), 1);

    // The preview shows the expense list; back from it the account and period stay chosen and
    // the list of accounts is not doubled.
    child<QRadioButton>(w, "su_anteprima")->setChecked(true);
    QVERIFY(click(w, "SSCommand1"));
    auto* preview = qobject_cast<AnteprimaStampa*>(m.main.activeWorkWindow());
    QVERIFY(preview);
    QCOMPARE(preview->objectName(), QStringLiteral("video"));
    const QStringList sheet = child<PrintPreviewPage>(preview, "antp")->page().texts();
    QVERIFY(sheet.contains(QStringLiteral("Importo Movimento")));
    QVERIFY(sheet.contains(QStringLiteral("999,00")));
    QVERIFY(click(preview, "chiudi"));
    settle();
    QCOMPARE(m.main.activeWorkWindow(), w);
    QCOMPARE(conti->count(), 3);
    QCOMPARE(conti->currentIndex(), 1);
    QCOMPARE(text(w, "USCITE"), QStringLiteral("999,00"));

    // Back to every account, and the income list saved as a PDF file.
    choose(w, "Combo_CONTI", 0);
    QCOMPARE(text(w, "ENTRATE"), QStringLiteral("150.000,01"));
    child<QRadioButton>(w, "su_pdf")->setChecked(true);
    const QString file = f.dir() + QStringLiteral("/bilancio.pdf");
    QString suggested;
    setPdfChooser([&](QWidget*, const QString& s) {
        suggested = s;
        return file;
    });
    f.messages().clear();
    QVERIFY(click(w, "stp"));
    setPdfChooser({});
    QVERIFY(suggested.endsWith(QStringLiteral("Bilancio entrate dal %1 al %2.pdf")
                                   .arg(newYear.addDays(-1).toString(QStringLiteral("dd-MM-yyyy")),
                                        today.toString(QStringLiteral("dd-MM-yyyy")))));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Elenco salvato in ") + file});
    QVERIFY(QFile::exists(file));
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(20000));
        const QString paper = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(paper.contains(QStringLiteral("150.000,01")), qPrintable(paper));
        QVERIFY(paper.contains(QStringLiteral("Importo Movimento")));
    }
}

QTEST_MAIN(TestBooksWindows)
#include "test_books_windows.moc"
