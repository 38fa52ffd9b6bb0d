// The customers window driven as a user drives it: a company saved and listed under "A", the
// tree's extra node, a code changed to one in use, the town look-up with an apostrophe, the
// new customer asked for by a document window (stored, cancelled, refused by the archive), the
// picker with its discount question, and the prints and documents of a customer.

#include "frame/editing/operation.h"
#include "frame/programstate.h"
#include "masterdata/customers/newcustomerrequest.h"
#include "masterdata/towns/towns.h"
#include "masterdata/ui/cli_lista.h"
#include "masterdata/ui/clienti.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

using namespace qv;
using customers::RequestOrigin;
using test::child;
using test::click;
using test::leave;
using test::type;

namespace {

const QString kBlank10(10, QLatin1Char(' '));

// The required fields of a person, typed; town and province set without their look-up.
void fillPerson(QWidget* w, const QString& code, const QString& surname)
{
    type(w, "codice", code);
    type(w, "cognome", surname);
    type(w, "nome", "Mario");
    type(w, "indirizzo", "Via Po 1");
    child<QLineEdit>(w, "citta")->setText("Roma");
    child<QLineEdit>(w, "prov")->setText("RM");
}

std::unique_ptr<Clienti> openClienti()
{
    auto w = std::make_unique<Clienti>();
    w->resize(1200, 760);
    w->show();
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("window not active");
    w->activate();
    return w;
}

bool editing(Clienti& w)
{
    return operazioneInCorso(&w) && child<QPushButton>(&w, "sav")->isEnabled() && !child<QLineEdit>(&w, "codice")->isReadOnly();
}

} // namespace

class TestClienti : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        RegistryWindow::setFiscalCodeOpener({});
        RegistryWindow::setPreviewHandler({});
        closeTownArchives();
    }
    void companyListedUnderAAndOthersAfterZ();
    void codeChangedToOneInUse();
    void townLookUpWithApostrophe();
    void newCustomerRequestStored();
    void newCustomerRequestCancelledOrRefused();
    void pickerDiscountQuestion();
    void printsAndDocuments();
    void tabFollowsReadingOrder();
    void focusAfterSaveAndRefusal();
    void faultyCodeAskedBeforeSaving();
    void savedRecordStaysOnScreen();
};

void TestClienti::companyListedUnderAAndOthersAfterZ()
{
    test::Fixture f;
    auto w = openClienti();
    click(w.get(), "nw");
    type(w.get(), "codice", "az1");
    type(w.get(), "ragionesociale", "ACME SRL");
    type(w.get(), "indirizzo", "Via Roma 1");
    child<QLineEdit>(w.get(), "citta")->setText("Roma");
    child<QLineEdit>(w.get(), "prov")->setText("RM");
    click(w.get(), "sav");
    QCOMPARE(f.messages().texts(), QStringList());
    QVERIFY(!operazioneInCorso(w.get()));
    const SqlRows r = f.db().query("SELECT CODICE, COGNOME, NOME, RAG_SOC FROM CLIENTI");
    QCOMPARE(int(r.rows.size()), 1);
    QCOMPARE(r.rows[0].value(0).toString(), QStringLiteral("AZ1"));   // Serial: upper case
    QCOMPARE(r.rows[0].value(1).toString(), kBlank10);
    QCOMPARE(r.rows[0].value(2).toString(), kBlank10);
    QTreeWidgetItem* node = w->nodoDelCodice("AZ1");
    QVERIFY(node);
    QCOMPARE(node->parent()->text(0), QStringLiteral("A"));

    // Imported surnames that no letter takes are listed after "Z"; every customer is listed.
    QVERIFY(f.db().exec("INSERT INTO CLIENTI (CODICE, COGNOME, NOME) VALUES ('D1', '1Rossi', 'A'), ('E1', 'Ébano', 'B'),"
                        " ('G1', '°Neil', 'C'), ('N1', NULL, NULL), ('R1', 'rossi', 'D')"));
    w->ricaricaElenco();
    QTreeWidget* tree = child<QTreeWidget>(w.get(), "Outline1");
    QCOMPARE(tree->topLevelItemCount(), 27);
    QCOMPARE(tree->topLevelItem(26)->text(0), QStringLiteral("Altri"));
    for (const char* code : {"D1", "E1", "G1"})
        QCOMPARE(w->nodoDelCodice(code)->parent()->text(0), QStringLiteral("Altri"));
    QCOMPARE(w->nodoDelCodice("N1")->parent()->text(0), QStringLiteral("A"));
    QCOMPARE(w->nodoDelCodice("R1")->parent()->text(0), QStringLiteral("R"));
    // A group's customers are read when it is opened; every customer is listed once.
    w->ricaricaElenco();
    int leaves = 0;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QCOMPARE(tree->topLevelItem(i)->childCount(), 0);
        tree->topLevelItem(i)->setExpanded(true);
        leaves += tree->topLevelItem(i)->childCount();
    }
    QCOMPARE(leaves, 6);
    QCOMPARE(tree->topLevelItem(1)->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicatorWhenChildless);   // "B"
    w->ricaricaElenco();
    QCOMPARE(tree->topLevelItem(17)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);   // "R", not read yet

    // A click on a node shows that customer.
    w->mostraDaAlbero(w->nodoDelCodice("E1"));
    QCOMPARE(child<QLineEdit>(w.get(), "cognome")->text(), QStringLiteral("Ébano"));
}

void TestClienti::codeChangedToOneInUse()
{
    test::Fixture f;
    QVERIFY(f.db().exec("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, INDIRIZZO, CITTA, PROV) VALUES"
                        " ('A1', 'Alfa', 'Anna', 'Via A', 'Roma', 'RM'), ('B1', 'Beta', 'Bruno', 'Via B', 'Roma', 'RM')"));
    auto w = openClienti();
    w->mostraDaAlbero(w->nodoDelCodice("B1"));
    click(w.get(), "agg");
    type(w.get(), "codice", "a1");
    click(w.get(), "sav");
    QCOMPARE(f.messages().lastText(), QStringLiteral("Codice esistente: usarne un altro!"));
    QVERIFY(editing(*w));
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM CLIENTI WHERE CODICE = 'B1'").toInt(), 1);
    // Keeping its own code saves.
    f.messages().clear();
    type(w.get(), "codice", "B1");
    type(w.get(), "indirizzo", "Via Nuova 2");
    click(w.get(), "sav");
    QCOMPARE(f.messages().texts(), QStringList());
    QVERIFY(!operazioneInCorso(w.get()));
    QCOMPARE(f.db().scalar("SELECT INDIRIZZO FROM CLIENTI WHERE CODICE = 'B1'").toString(), QStringLiteral("Via Nuova 2"));
}

void TestClienti::townLookUpWithApostrophe()
{
    test::Fixture f;
    auto w = openClienti();
    click(w.get(), "nw");
    // The name boxes keep their key rule: a typed apostrophe becomes "°".
    type(w.get(), "cognome", "O'Neil");
    QCOMPARE(child<QLineEdit>(w.get(), "cognome")->text(), QStringLiteral("O°Neil"));

    for (const auto& [town, cap, prov] : {std::tuple{"L'Aquila", "67100", "AQ"},
                                          std::tuple{"sant'agata de' goti", "82019", "BN"}}) {
        child<QLineEdit>(w.get(), "citta")->setText(QString::fromUtf8(town));
        leave(w.get(), "citta");
        QCOMPARE(f.messages().texts(), QStringList());
        QCOMPARE(child<QLineEdit>(w.get(), "cap")->text(), QString::fromLatin1(cap));
        QCOMPARE(child<QLineEdit>(w.get(), "prov")->text(), QString::fromLatin1(prov));
    }

    // A town not in the archive: postal code and province emptied, then offered for addition.
    child<QLineEdit>(w.get(), "citta")->setText("Borgo d'Ombra");
    leave(w.get(), "citta");
    QCOMPARE(f.messages().texts(), QStringList{"Località non presente in archivio"});
    QVERIFY(child<QLineEdit>(w.get(), "cap")->text().isEmpty() && child<QLineEdit>(w.get(), "prov")->text().isEmpty());
    child<QLineEdit>(w.get(), "cap")->setText("00010");
    child<QLineEdit>(w.get(), "prov")->setText("rm");
    f.messages().answer(MsgAnswer::Yes);
    leave(w.get(), "prov");
    QCOMPARE(f.messages().lastText(), QStringLiteral("Salvo la località ?"));
    QCOMPARE(child<QLineEdit>(w.get(), "prov")->text(), QStringLiteral("RM"));
    const std::optional<Town> added = findTown("Borgo d'Ombra");
    QVERIFY(added);
    QCOMPARE(added->cap, QStringLiteral("00010"));
    // Asked once: leaving the province again asks nothing more.
    f.messages().clear();
    leave(w.get(), "prov");
    QCOMPARE(f.messages().texts(), QStringList());
}

void TestClienti::newCustomerRequestStored()
{
    test::Fixture f;
    QWidget requester;                       // the quote window, in the middle of its own work
    iniziaOperazione(&requester);
    state().cliente_corrente = "OLD";
    customers::chiediNuovoCliente(RequestOrigin::Preventivi);

    auto w = openClienti();
    QVERIFY(w->serveRichiesta());
    QVERIFY(editing(*w));
    QVERIFY(!child<QPushButton>(w.get(), "nw")->isEnabled());
    fillPerson(w.get(), "N1", "Neri");
    leave(w.get(), "codice");
    QCOMPARE(state().cliente_corrente, QStringLiteral("OLD"));   // nothing handed back yet

    // "Crea" and back: nothing restarts, nothing typed is lost, the code stays.
    RegistryWindow::setFiscalCodeOpener([](RegistryWindow& r) {
        r.assegnaCodiceFiscale("NRENMR80A01H501X");
        r.activate();
    });
    click(w.get(), "crea");
    QVERIFY(editing(*w));
    QCOMPARE(child<QLineEdit>(w.get(), "codice")->text(), QStringLiteral("N1"));
    QCOMPARE(child<QLineEdit>(w.get(), "cognome")->text(), QStringLiteral("Neri"));
    QCOMPARE(child<QLineEdit>(w.get(), "cf")->text(), QStringLiteral("NRENMR80A01H501X"));

    QSignalSpy closed(w.get(), &WorkWindow::closed);
    click(w.get(), "sav");
    QTRY_COMPARE(closed.count(), 1);
    QCOMPARE(f.db().scalar("SELECT C_FISCALE FROM CLIENTI WHERE CODICE = 'N1'").toString(), QStringLiteral("NRENMR80A01H501X"));
    const std::optional<customers::NewCustomer> c = customers::ritiraNuovoCliente(RequestOrigin::Preventivi);
    QVERIFY(c);
    QCOMPARE(c->codice, QStringLiteral("N1"));
    QCOMPARE(c->cognome, QStringLiteral("Neri"));
    QCOMPARE(state().cliente_corrente, QStringLiteral("N1"));
    QCOMPARE(state().ultimo_indirizzo, QStringLiteral("Via Po 1"));
    QVERIFY(!state().nuovo_cli_da_preventivi);
    QVERIFY(operazioneInCorso(&requester));   // the quote's own operation survives
    terminaOperazione(&requester);
}

void TestClienti::newCustomerRequestCancelledOrRefused()
{
    test::Fixture f;
    state().cliente_corrente = "OLD";

    // Annulla: the request ends with no customer.
    customers::chiediNuovoCliente(RequestOrigin::Fatture);
    {
        auto w = openClienti();
        fillPerson(w.get(), "N2", "Neri");
        QSignalSpy closed(w.get(), &WorkWindow::closed);
        click(w.get(), "anl");
        QTRY_COMPARE(closed.count(), 1);
    }
    QVERIFY(!customers::ritiraNuovoCliente(RequestOrigin::Fatture));
    QCOMPARE(state().cliente_corrente, QStringLiteral("OLD"));
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM CLIENTI").toInt(), 0);

    // The archive refuses the record: shown, still editing, nothing handed back.
    QVERIFY(f.db().exec("CREATE TRIGGER rifiuta BEFORE INSERT ON CLIENTI BEGIN SELECT RAISE(ABORT, 'no'); END"));
    customers::chiediNuovoCliente(RequestOrigin::Ddt);
    auto w = openClienti();
    fillPerson(w.get(), "N3", "Neri");
    QSignalSpy closed(w.get(), &WorkWindow::closed);
    click(w.get(), "sav");
    QCoreApplication::processEvents();
    QVERIFY(f.messages().lastText().contains(QStringLiteral("mpossibile salvare il record: i dati non sono stati memorizzati.")));
    QCOMPARE(closed.count(), 0);
    QVERIFY(editing(*w));
    QCOMPARE(child<QLineEdit>(w.get(), "cognome")->text(), QStringLiteral("Neri"));
    QCOMPARE(state().cliente_corrente, QStringLiteral("OLD"));
    click(w.get(), "anl");
    QTRY_COMPARE(closed.count(), 1);
    QVERIFY(!customers::ritiraNuovoCliente(RequestOrigin::Ddt));
    QCOMPARE(state().cliente_corrente, QStringLiteral("OLD"));
}

// The picker hands the customer back as a value; the quote window applies it to its boxes.
void TestClienti::pickerDiscountQuestion()
{
    test::Fixture f;
    QVERIFY(f.db().exec("INSERT INTO PREFERENZE_EURO (SCONTO1, SCONTO2, SCONTO3) VALUES (5, 10, 15)"));
    QVERIFY(f.db().exec("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, RAG_SOC, CITTA, P_IVA, SC2) VALUES"
                        " ('S2', 'Verdi', 'Luca', '          ', 'Torino', '', 1)"));
    // What the quote window holds before the choice.
    customers::DocumentCustomerBoxes boxes;
    boxes.ragsoc = "Vecchia Srl";
    boxes.piva = "OLD";

    CliLista picker;
    QCOMPARE(picker.righe(), 1);
    QSignalSpy chosen(&picker, &CliLista::clienteScelto);
    connect(&picker, &CliLista::clienteScelto, &picker, [&](const customers::PickedCustomer& c) {
        customers::PickResult r = customers::copyCustomer(c, boxes, true, picker.sconti());
        if (!r.discountQuestion.isEmpty() && !msg().askYesNo(r.discountQuestion))
            r.boxes.sconto_tot.clear();
        boxes = r.boxes;
    });
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        f.messages().answer(answer);
        picker.scegli(0);
        QCOMPARE(f.messages().lastText(), QStringLiteral("Il Cliente Verdi Luca è impostato per uno sconto 10% ad ogni voce di "
                                                         "preventivo, si vuole mantenere questa opzione?"));
        QCOMPARE(boxes.sconto_tot, answer == MsgAnswer::No ? QString() : QStringLiteral("10"));
    }
    QCOMPARE(chosen.count(), 2);
    QCOMPARE(chosen.first().first().value<customers::PickedCustomer>().codice, QStringLiteral("S2"));
    QCOMPARE(boxes.cli_cognome, QStringLiteral("Verdi"));
    QCOMPARE(boxes.citta, QStringLiteral("Torino"));
    QCOMPARE(boxes.ragsoc, QStringLiteral("Vecchia Srl"));
    QCOMPARE(boxes.piva, QString());
    picker.scegli(5);   // no such row: nothing handed back
    QCOMPARE(chosen.count(), 2);
}

void TestClienti::printsAndDocuments()
{
    test::Fixture f;
    QList<RecordedPage> printed;
    RegistryWindow::setPreviewHandler([&](const QList<RecordedPage>& pages) { printed = pages; });
    auto w = openClienti();
    click(w.get(), "stampi");
    QCOMPARE(f.messages().lastText(), QStringLiteral("Nessun record in archivio!"));
    QVERIFY(printed.isEmpty());

    QVERIFY(f.db().exec("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, INDIRIZZO, CITTA, PROV) VALUES"
                        " ('C1', 'Rossi', 'Mario', 'Via Po 1', 'Roma', 'RM'), ('C2', 'Rossi', 'Mario', 'Via Po 9', 'Roma', 'RM')"));
    QVERIFY(f.db().exec("INSERT INTO ID_FATTURA (ID, ID_CLIENTE, cogn_cli, nome_cli, stato_doc) VALUES"
                        " ('F1', 'C1', 'Altro', 'Nome', 'Emesso'), ('F2', 'C2', 'Rossi', 'Mario', 'Emesso')"));
    w->activate();   // reloads
    click(w.get(), "stampi");
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed.first().findText("**** Elenco Clienti ****"));
    QVERIFY(printed.first().findText("Via Po 9"));

    // The documents of the customer shown, by its code.
    w->mostraDaAlbero(w->nodoDelCodice("C1"));
    child<QTabBar>(w.get(), "STRIP")->setCurrentIndex(1);
    auto* grid = child<QTableWidget>(w.get(), "DBGrid_fatture");
    QCOMPARE(grid->rowCount(), 1);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("F1"));
    printed.clear();
    click(w.get(), "stp");
    QCOMPARE(printed.size(), 1);
    QVERIFY(printed.first().findText("F1") == nullptr);   // the print lists fields, not the document's ID
    QVERIFY(printed.first().findText("Altro"));
    f.messages().clear();
    click(w.get(), "sddt");
    QCOMPARE(f.messages().texts(), QStringList{"Non esistono record da stampare!"});
}

// Tab walks the text boxes as they read, row by row, then the check boxes, then the buttons.
void TestClienti::tabFollowsReadingOrder()
{
    test::Fixture f;
    auto w = openClienti();
    click(w.get(), "nw");
    child<QLineEdit>(w.get(), "codice")->setFocus();
    QStringList walked{QStringLiteral("codice")};
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // A date box takes Tab through its day, month and year first.
        if (walked.last() != QApplication::focusWidget()->objectName())
            walked << QApplication::focusWidget()->objectName();
    }
    const QStringList boxes{"codice", "cognome", "nome", "ragionesociale", "indirizzo", "citta", "cap", "prov", "tel",
                            "CELLULARE", "FAX", "EMAIL", "URL", "cf", "piva", "Text1",
                            "p1", "C1", "GG1", "DTPicker1", "p2", "C2", "GG2", "DTPicker2", "p3", "C3", "GG3", "DTPicker3",
                            "p4", "C4", "GG4", "DTPicker4", "pm", "CP", "g", "Combo1",
                            "UNO", "DUE", "TRE", "nessuno"};
    QCOMPARE(walked.mid(0, boxes.size()), boxes);
    // Then buttons and the tab strip only, until the walk comes round: nothing to type into
    // hides among them.
    const QStringList rest = walked.mid(boxes.size());
    QVERIFY(rest.contains("codice"));
    for (const QString& name : rest.mid(0, rest.indexOf("codice")))
        QVERIFY2(qobject_cast<QAbstractButton*>(w->findChild<QWidget*>(name)) || name == "STRIP", qPrintable(name));
}

// After "Salva" the focus rests on "Modifica"; a refused save puts it on the first missing box.
void TestClienti::focusAfterSaveAndRefusal()
{
    test::Fixture f;
    auto w = openClienti();
    click(w.get(), "nw");
    fillPerson(w.get(), "F1", "Ferri");
    child<QLineEdit>(w.get(), "indirizzo")->clear();
    child<QLineEdit>(w.get(), "prov")->clear();
    click(w.get(), "sav");
    QCOMPARE(f.messages().lastText(), QStringLiteral("Il campo Indirizzo è OBBLIGATORIO"));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w.get(), "indirizzo"));
    type(w.get(), "indirizzo", "Via Po 1");
    child<QLineEdit>(w.get(), "prov")->setText("RM");
    click(w.get(), "sav");
    QVERIFY(!operazioneInCorso(w.get()));
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("agg"));
    click(w.get(), "agg");
    click(w.get(), "anl");
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("agg"));
}

// A fiscal code or VAT number with a fault is saved only when the user says so.
void TestClienti::faultyCodeAskedBeforeSaving()
{
    test::Fixture f;
    auto w = openClienti();
    w->setCodeCheckers({[](const QString& c) { return c.startsWith("ZZ") ? QStringLiteral("Il carattere di controllo è errato.") : QString(); },
                        [](const QString&) { return QString(); }});
    click(w.get(), "nw");
    fillPerson(w.get(), "K1", "Neri");
    child<QLineEdit>(w.get(), "cf")->setText("ZZZZZZ80A01H501Z");
    f.messages().answer(MsgAnswer::No);
    click(w.get(), "sav");
    const QString question = QStringLiteral("Il carattere di controllo è errato.\nSalvare comunque?");
    QCOMPARE(f.messages().lastText(), question);
    QCOMPARE(f.messages().shown.last().buttons, MsgButtons::YesNo);
    QVERIFY(editing(*w));
    QCOMPARE(QApplication::focusWidget(), child<QLineEdit>(w.get(), "cf"));
    QCOMPARE(f.db().scalar("SELECT COUNT(*) FROM CLIENTI").toInt(), 0);

    f.messages().answer(MsgAnswer::Yes);
    click(w.get(), "sav");
    QVERIFY(!operazioneInCorso(w.get()));
    QCOMPARE(f.db().scalar("SELECT C_FISCALE FROM CLIENTI WHERE CODICE = 'K1'").toString(), QStringLiteral("ZZZZZZ80A01H501Z"));
}

// After "Salva" the record just stored is the one shown, whether it was modified after a choice
// in the tree or new, within the whole list read again.
void TestClienti::savedRecordStaysOnScreen()
{
    test::Fixture f;
    QVERIFY(f.db().exec("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, INDIRIZZO, CITTA, PROV) VALUES "
                        "('CL002', 'Bianchi', 'Anna', 'Via Po 2', 'Roma', 'RM'),"
                        "('CL004', 'Verdi', 'Luca', 'Via Po 4', 'Roma', 'RM'),"
                        "('CL003', 'Neri', 'Ugo', 'Via Po 3', 'Roma', 'RM')"));
    auto w = openClienti();
    w->mostraRecord(QStringLiteral("CL004"));
    click(w.get(), "agg");
    type(w.get(), "nome", "Luca Maria");
    click(w.get(), "sav");
    QCOMPARE(f.messages().texts(), QStringList());
    QCOMPARE(child<QLineEdit>(w.get(), "codice")->text(), QStringLiteral("CL004"));
    QCOMPARE(child<QLineEdit>(w.get(), "nome")->text(), QStringLiteral("Luca Maria"));
    QCOMPARE(w->motoreDb().recordCount(), 3);

    click(w.get(), "nw");
    fillPerson(w.get(), "CL005", "Gialli");
    click(w.get(), "sav");
    QCOMPARE(f.messages().texts(), QStringList());
    QCOMPARE(child<QLineEdit>(w.get(), "codice")->text(), QStringLiteral("CL005"));
    QCOMPARE(w->motoreDb().recordCount(), 4);
    QCOMPARE(w->motoreDb().position(), 1);   // Bianchi, Gialli, Neri, Verdi
}

QTEST_MAIN(TestClienti)
#include "test_clienti.moc"
