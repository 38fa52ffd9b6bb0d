// The customer and registry rules without windows: the save checks in their order, the tree's
// groups, the surname's first letter and the monthly day, the picker's copy with the discount
// question, the contact addresses, the list print and the customer's documents.

#include "masterdata/customers/customerdocuments.h"
#include "masterdata/customers/customerpicker.h"
#include "masterdata/customers/maintenance.h"
#include "masterdata/registry/registrylist.h"
#include "masterdata/registry/registryrules.h"
#include "platform/drawing/recordingsurface.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;
using namespace qv::registry;
using namespace qv::customers;

class TestCustomers : public QObject {
    Q_OBJECT
private slots:
    void saveChecks_data();
    void saveChecks();
    void blankNamesAreTenBlanks();
    void treeListsEveryRecordOnce();
    void surnameAndMonthDay();
    void pickerCopy();
    void pickerDiscount_data();
    void pickerDiscount();
    void contactUrls();
    void operationsEntry();
    void listPrint();
    void documentsByCustomerCode();
};

// One row per check, in the order "Salva" runs them: each row breaks the check it names while
// also breaking every later one, so a check that ran out of order would show up.
void TestCustomers::saveChecks_data()
{
    QTest::addColumn<QStringList>("values");   // codice cognome nome ragsoc indirizzo citta prov piva cf
    QTest::addColumn<bool>("codeTaken");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("codeChecked");
    const auto row = [](const char* name, QStringList v, bool taken, const char* message, RegistryBox focus, bool checked) {
        QTest::newRow(name) << v << taken << QString::fromUtf8(message) << int(focus) << checked;
    };
    row("codice", {"", "", "", "", "", "", "", "1", "1"}, true, "Il campo Codice è OBBLIGATORIO", RegistryBox::Codice, false);
    row("blank code", {"   ", "Rossi", "Mario", "", "Via Po 1", "Roma", "RM", "", ""}, false,
        "Il campo Codice è OBBLIGATORIO", RegistryBox::Codice, false);
    row("cognome", {"C1", "", "", "", "", "", "", "1", "1"}, true, "Il campo Cognome è OBBLIGATORIO", RegistryBox::Cognome, false);
    row("nome", {"C1", "Rossi", "", "", "", "", "", "1", "1"}, true, "Il campo nome è OBBLIGATORIO", RegistryBox::Nome, false);
    row("indirizzo", {"C1", "Rossi", "Mario", "", "", "", "", "1", "1"}, true, "Il campo Indirizzo è OBBLIGATORIO",
        RegistryBox::Indirizzo, false);
    row("citta", {"C1", "Rossi", "Mario", "", "Via Po 1", "", "", "1", "1"}, true, "Il campo Città è OBBLIGATORIO",
        RegistryBox::Citta, false);
    row("prov", {"C1", "Rossi", "Mario", "", "Via Po 1", "Roma", "", "1", "1"}, true, "Il campo Provincia è OBBLIGATORIO",
        RegistryBox::Prov, false);
    row("code taken", {"C1", "Rossi", "Mario", "", "Via Po 1", "Roma", "RM", "1", "1"}, true, "", RegistryBox::Codice, true);
    row("piva 10", {"C1", "Rossi", "Mario", "", "Via Po 1", "Roma", "RM", "1234567890", "1"}, false, "Partita Iva incompleta",
        RegistryBox::Piva, true);
    row("cf 10", {"C1", "Rossi", "Mario", "", "Via Po 1", "Roma", "RM", "", "RSSMRA80A0"}, false, "Codice Fiscale incompleto",
        RegistryBox::Cf, true);
    row("company only", {"C1", "", "", "ACME SRL", "Via Po 1", "Roma", "RM", "12345678901", "12345678901"}, false, "",
        RegistryBox::None, true);
    row("cf 16", {"C1", "Rossi", "Mario", "", "Via Po 1", "Roma", "RM", "", "RSSMRA80A01H501U"}, false, "",
        RegistryBox::None, true);
}

void TestCustomers::saveChecks()
{
    QFETCH(QStringList, values);
    QFETCH(bool, codeTaken);
    QFETCH(QString, message);
    QFETCH(int, focus);
    QFETCH(bool, codeChecked);
    RegistryValues v{values[0], values[1], values[2], values[3], values[4], values[5], values[6], values[7], values[8]};
    fillBlankNames(v);
    bool asked = false;
    const RegistryCheck c = checkRegistry(v, [&] {
        asked = true;
        return codeTaken;
    });
    QCOMPARE(c.ok, focus == int(RegistryBox::None));
    QCOMPARE(c.message, message);
    QCOMPARE(int(c.focus), focus);
    QCOMPARE(asked, codeChecked);
    if (!message.isEmpty() && c.focus >= RegistryBox::Codice && c.focus <= RegistryBox::Prov)
        QCOMPARE(c.icon, MsgIcon::Warning);
    if (c.focus == RegistryBox::Piva || c.focus == RegistryBox::Cf)
        QCOMPARE(c.icon, MsgIcon::None);
}

void TestCustomers::blankNamesAreTenBlanks()
{
    // A surname without first name and company keeps the 10 blanks put in the two others.
    RegistryValues v{"C1", "Rossi", "", "  ", "Via Po", "Roma", "RM", "", ""};
    fillBlankNames(v);
    QCOMPARE(v.cognome, QStringLiteral("Rossi"));
    QCOMPARE(v.nome, QString(10, QLatin1Char(' ')));
    QCOMPARE(v.ragioneSociale, QString(10, QLatin1Char(' ')));
}

void TestCustomers::treeListsEveryRecordOnce()
{
    const QString blank10(10, QLatin1Char(' '));
    const QList<TreeRecord> records{
        {blank10, blank10, "AZ1", "ACME Srl "},   // a company
        {QString(), QString(), "NUL", QString()},   // surname missing
        {"", "", "EMP", ""},
        {"°Neil", "Tom", "DEG", ""},
        {"1Rossi", "", "DIG", ""},
        {"Àlvaro", "Mario", "ACC", ""},
        {"jones", "Bob", "J1", ""},
        {"Rossi", "Mario", "R1", ""},
        {"Zeta", "Anna", "Z1", ""},
    };
    const QList<TreeGroup> groups = buildTree(records);
    QCOMPARE(groups.size(), 27);
    QCOMPARE(groups.first().letter, QStringLiteral("A"));
    QCOMPARE(groups.at(25).letter, QStringLiteral("Z"));
    QCOMPARE(groups.last().letter, kOtherGroup);

    QHash<QString, QString> groupOf;
    int leaves = 0;
    for (const TreeGroup& g : groups)
        for (const TreeLeaf& l : g.leaves) {
            QVERIFY2(!groupOf.contains(l.codice), qPrintable(l.codice));
            groupOf.insert(l.codice, g.letter);
            ++leaves;
        }
    QCOMPARE(leaves, records.size());
    QCOMPARE(groupOf.value("AZ1"), QStringLiteral("A"));
    QCOMPARE(groupOf.value("NUL"), QStringLiteral("A"));
    QCOMPARE(groupOf.value("EMP"), QStringLiteral("A"));
    QCOMPARE(groupOf.value("J1"), QStringLiteral("J"));
    QCOMPARE(groupOf.value("R1"), QStringLiteral("R"));
    QCOMPARE(groupOf.value("Z1"), QStringLiteral("Z"));
    for (const char* other : {"DEG", "DIG", "ACC"})
        QCOMPARE(groupOf.value(other), kOtherGroup);
    // The node reads surname, first name and code; the code is kept apart, as stored.
    QCOMPARE(groups.at(17).leaves.first().text, QStringLiteral("Rossi, Mario, R1"));
    QCOMPARE(groups.first().leaves.first().text, QStringLiteral("ACME Srl, AZ1"));
    QCOMPARE(groups.first().leaves.at(1).text, QStringLiteral(", , NUL"));
}

void TestCustomers::surnameAndMonthDay()
{
    for (const char* ok : {"Rossi", "w", "x", "Y", "zeta", ""})
        QVERIFY2(surnameStartAccepted(QString::fromUtf8(ok)), ok);
    for (const char* no : {"jones", "K", "1", " a", "É", "°", "'"})
        QVERIFY2(!surnameStartAccepted(QString::fromUtf8(no)), no);
    for (const char* ok : {"1", "05", "31", ""})
        QVERIFY2(monthDayAccepted(QString::fromLatin1(ok)), ok);
    for (const char* no : {"0", "00", "32", "99", "a", "+1"})
        QVERIFY2(!monthDayAccepted(QString::fromLatin1(no)), no);
}

void TestCustomers::pickerCopy()
{
    PickedCustomer c;
    c.cognome = "Abbondanzieri Castellamare";   // 26 characters
    c.nome = "Giovanni Battista";
    c.indirizzo = "Via delle Cento Campane Antiche 12";
    c.cap = "";
    c.citta = "L'Aquila";
    c.prov = "AQ";
    c.ragioneSociale = QString(10, QLatin1Char(' '));   // a private person
    c.codice = "C7";
    DocumentCustomerBoxes before{"x", "y", "z", "00100", "OLDCF", "Roma", "RM", "OLDPIVA", "Vecchia Srl", "5"};
    const PickResult r = copyCustomer(c, before, false, {"10", "20", "30"});
    QCOMPARE(r.boxes.cli_cognome, c.cognome.left(23));
    QCOMPARE(r.boxes.cli_nome, QStringLiteral("Giovanni Batti"));
    QCOMPARE(r.boxes.indir_cli, c.indirizzo.left(25));
    QCOMPARE(r.boxes.cap, QStringLiteral("00100"));         // empty field: the box keeps its value
    QCOMPARE(r.boxes.citta, QStringLiteral("L'Aquila"));
    QCOMPARE(r.boxes.prov, QStringLiteral("AQ"));
    QCOMPARE(r.boxes.ragsoc, QStringLiteral("Vecchia Srl"));
    QCOMPARE(r.boxes.cf, QString());                         // always emptied first
    QCOMPARE(r.boxes.piva, QString());
    QCOMPARE(r.boxes.sconto_tot, QStringLiteral("5"));       // not a quote: untouched
    QVERIFY(r.discountQuestion.isEmpty());
}

void TestCustomers::pickerDiscount_data()
{
    QTest::addColumn<bool>("sc1");
    QTest::addColumn<bool>("sc2");
    QTest::addColumn<bool>("sc3");
    QTest::addColumn<QString>("sconto");
    QTest::addColumn<bool>("asks");
    QTest::newRow("none") << false << false << false << "" << false;
    QTest::newRow("sc1") << true << false << false << "5" << true;
    QTest::newRow("sc1+sc3: the later one") << true << false << true << "15" << true;
    QTest::newRow("sc2 at zero") << false << true << false << "0" << false;
}

void TestCustomers::pickerDiscount()
{
    QFETCH(bool, sc1);
    QFETCH(bool, sc2);
    QFETCH(bool, sc3);
    QFETCH(QString, sconto);
    QFETCH(bool, asks);
    PickedCustomer c;
    c.cognome = "Rossi";
    c.nome = "Mario";
    c.sc1 = sc1;
    c.sc2 = sc2;
    c.sc3 = sc3;
    DocumentCustomerBoxes boxes;
    boxes.sconto_tot = "7";
    const PickResult r = copyCustomer(c, boxes, true, {"5", "0", "15"});
    QCOMPARE(r.boxes.sconto_tot, sconto);
    QCOMPARE(!r.discountQuestion.isEmpty(), asks);
    if (asks)
        QCOMPARE(r.discountQuestion, QStringLiteral("Il Cliente Rossi Mario è impostato per uno sconto ") + sconto
                                         + QStringLiteral("% ad ogni voce di preventivo, si vuole mantenere questa opzione?"));
}

void TestCustomers::contactUrls()
{
    QCOMPARE(telUrl(" +39 333 1234567 ").toString(), QStringLiteral("tel:+393331234567"));
    QVERIFY(!telUrl("   ").isValid());
    QCOMPARE(mailUrl("mario.rossi@esempio.it").toString(), QStringLiteral("mailto:mario.rossi@esempio.it"));
    QCOMPARE(webUrl("www.esempio.it").toString(), QStringLiteral("http://www.esempio.it"));
    QCOMPARE(webUrl("https://esempio.it/a?b=1").toString(), QStringLiteral("https://esempio.it/a?b=1"));
    QVERIFY(!webUrl("/etc/passwd").isValid());
    QVERIFY(!webUrl("file:///etc/passwd").isValid());
}

void TestCustomers::operationsEntry()
{
    const QString entry = operationEntry("Controllo caldaia", "80,00");
    QCOMPARE(entry.size(), 65);
    const SlotFill f = slotFillOf(entry);
    QCOMPARE(f.descrizione, QStringLiteral("Controllo caldaia"));
    QCOMPARE(f.costo, QStringLiteral("80,00"));
}

void TestCustomers::listPrint()
{
    RegistryListSnapshot list;
    list.heading = "**** Elenco Clienti ****";
    list.rows.append({"Rossi", "Mario", "Via Po 1", "00100", "Roma", "RM"});
    list.rows.append({"Castellammare di Stabia Longo", "Anna", "Via Lunga", "80053", "L'Aquila", "AQ"});
    for (int i = 0; i < 60; ++i)
        list.rows.append({QStringLiteral("Cliente %1").arg(i), "", "", "", "", ""});
    RecordingSurface s(landscapeA4());
    drawRegistryList(s, list);
    QCOMPARE(s.documentCount(), 1);
    QVERIFY(s.pages().size() >= 2);
    const RecordedPage& p = s.pages().first();
    QCOMPARE(p.size, QSizeF(297, 210));
    const DrawOp* heading = p.findText("**** Elenco Clienti ****");
    QVERIFY(heading);
    const DrawOp* cognome = p.findText("Cognome");
    const DrawOp* prov = p.findText("Prov");
    QVERIFY(cognome && prov);
    QCOMPARE(cognome->x(), 5.0);
    QCOMPARE(prov->x(), 259.0);
    QCOMPARE(prov->y(), cognome->y());
    QVERIFY(cognome->y() > heading->y() + 2 * (heading->p2.y() - heading->p1.y()));   // two empty lines
    const DrawOp* nome = p.findText("Mario");
    const DrawOp* citta = p.findText("Roma");
    QVERIFY(nome && citta);
    QCOMPARE(nome->x(), 56.0);
    QCOMPARE(citta->x(), 208.0);
    QVERIFY(nome->y() > cognome->y());
    QVERIFY(p.findText("Castellammare di Stabia Long"));   // cut to 28 characters
    QVERIFY(!p.findText("Castellammare di Stabia Longo"));
    // The next page repeats the header.
    QVERIFY(s.pages().at(1).findText("Cognome"));
}

void TestCustomers::documentsByCustomerCode()
{
    test::Fixture f;
    QVERIFY(f.db().exec(
        "INSERT INTO ID_FATTURA (ID, ID_CLIENTE, cogn_cli, nome_cli, TIPO_DOC, stato_doc, TOTALE_LIRE, DATA_EMISSIONE) VALUES"
        " ('F1', 'C1        ', 'Nome cambiato', 'Mario', 'Fattura', 'Emesso', '120,00', '2024-03-05'),"
        " ('F2', 'C2', 'Rossi', 'Mario', 'Fattura', 'Emesso', '50,00', '2024-03-06'),"
        " ('F3', 'c1', 'Rossi', 'Mario', 'RF', 'Non emesso', '10,00', NULL)"));
    // The grid: every document of the code, whatever names the documents carry.
    const DocumentsTable grid = customerInvoices(f.db(), "C1");
    QCOMPARE(grid.rows.size(), 2);
    QStringList ids;
    for (const QVariantList& row : grid.rows)
        ids << row.value(0).toString();
    ids.sort();
    QCOMPARE(ids, QStringList({"F1", "F3"}));
    // The print: the code and the state.
    const DocumentsPrintSnapshot snap = readDocumentsPrint(f.db(), DocumentPrint::FattureEmesse, "C1");
    QCOMPARE(snap.table.rows.size(), 1);
    QVERIFY(snap.table.columns.contains("Totale Euro"));
    RecordingSurface s;
    drawDocumentsPrint(s, snap);
    const RecordedPage& p = s.pages().first();
    QVERIFY(p.findText("   Documenti Fiscali emessi"));
    const DrawOp* label = p.findText("Totale Euro");
    const DrawOp* value = p.findText("120,00");
    QVERIFY(label && value);
    QCOMPARE(label->x(), 5.0);
    QCOMPARE(value->x(), 50.0);
    QCOMPARE(value->y(), label->y());
    QVERIFY(p.findText("05/03/2024"));
    QVERIFY(p.findText(QString(57, QLatin1Char('_'))));
    QCOMPARE(readDocumentsPrint(f.db(), DocumentPrint::FattureDaEmettere, "C1").table.rows.size(), 1);
    QCOMPARE(readDocumentsPrint(f.db(), DocumentPrint::DdtEmessi, "C1").table.rows.size(), 0);
}

// The print measures its fonts: a GUI application, offscreen.
QTEST_MAIN(TestCustomers)
#include "test_customers.moc"
