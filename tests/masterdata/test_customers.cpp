// The customer and registry rules without windows: the save checks in their order, the tree's
// groups, the surname's first letter and the monthly day, the picker's copy with the discount
// question, the contact addresses, the list print and the customer's documents.

#include "masterdata/customers/customerdocuments.h"
#include "masterdata/customers/customerpicker.h"
#include "masterdata/customers/maintenance.h"
#include "masterdata/registry/registrylist.h"
#include "masterdata/registry/registryrules.h"
#include "masterdata/registry/registrystore.h"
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
    void treeGroupsReadOneAtATime();
    void codeFaultQuestions_data();
    void codeFaultQuestions();
    void surnameAndMonthDay();
    void pickerCopy();
    void pickerDiscount_data();
    void pickerDiscount();
    void contactUrls();
    void operationsEntry();
    void listPrint();
    void listPrintReadsCompanyName();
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

// The tree reads a group when it is opened: each group read from the archive holds exactly
// what the whole list grouped in memory holds, in the same order, for surnames of every kind.
void TestCustomers::treeGroupsReadOneAtATime()
{
    test::Fixture f;
    const QString blank10(10, QLatin1Char(' '));
    const QVariantList surnames{blank10, QVariant(), "", "\tTab", "\x01Ctl", "°Neil", "1Rossi", "Àlvaro", "ébano",
                                "jones", "Rossi", "rossi", "Zeta", "zz", "[Bracket", "{Brace", "~Tilde", "_under",
                                "ſigma", "Bianchi", "b", "Ø"};
    int n = 0;
    for (const QVariant& s : surnames) {
        ++n;
        QVERIFY(f.db().exec("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, RAG_SOC) VALUES (?, ?, ?, ?)",
                            {QStringLiteral("C%1").arg(n), s, QStringLiteral("N%1").arg(n % 3), n == 1 ? "ACME" : ""}));
    }
    QList<TreeRecord> all;
    const SqlRows r = f.db().query("SELECT COGNOME, NOME, CODICE, RAG_SOC FROM CLIENTI ORDER BY cognome, nome, rowid");
    for (const QVariantList& row : r.rows)
        all.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString()});
    const QList<TreeGroup> whole = buildTree(all);
    const auto filled = groupsWithRecords(f.db(), "CLIENTI");
    int listed = 0;
    for (int g = 0; g < kTreeGroups; ++g) {
        QStringList expected, read;
        for (const TreeLeaf& l : whole.at(g).leaves)
            expected << l.text;
        for (const TreeRecord& rec : readTreeGroup(f.db(), "CLIENTI", g))
            read << treeLeafText(rec);
        QCOMPARE(read, expected);
        QCOMPARE(filled[size_t(g)], !expected.isEmpty());
        listed += read.size();
    }
    QCOMPARE(listed, surnames.size());
    QCOMPARE(groupOfCode(f.db(), "CLIENTI", "C11"), std::optional<int>(17));   // Rossi
    QCOMPARE(groupOfCode(f.db(), "CLIENTI", "C1"), std::optional<int>(0));     // the company
    QCOMPARE(groupOfCode(f.db(), "CLIENTI", "NONE"), std::nullopt);
}

void TestCustomers::codeFaultQuestions_data()
{
    QTest::addColumn<QString>("piva");
    QTest::addColumn<QString>("cf");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QList<int>>("focus");
    const QString vatQ = QStringLiteral("Partita IVA errata.\nSalvare comunque?");
    const QString cfQ = QStringLiteral("Codice fiscale errato.\nSalvare comunque?");
    QTest::newRow("both empty") << "" << "   " << QStringList{} << QList<int>{};
    QTest::newRow("both good") << "12345678903" << "RSSMRA80A01H501U" << QStringList{} << QList<int>{};
    QTest::newRow("bad VAT") << "BAD" << "" << QStringList{vatQ} << QList<int>{int(RegistryBox::Piva)};
    QTest::newRow("both bad, VAT first") << " BAD " << "BAD" << QStringList{vatQ, cfQ}
                                         << QList<int>{int(RegistryBox::Piva), int(RegistryBox::Cf)};
}

void TestCustomers::codeFaultQuestions()
{
    QFETCH(QString, piva);
    QFETCH(QString, cf);
    QFETCH(QStringList, questions);
    QFETCH(QList<int>, focus);
    QStringList checked;
    const CodeCheckers checkers{
        [&](const QString& c) { checked << c; return c == "BAD" ? QStringLiteral("Codice fiscale errato.") : QString(); },
        [&](const QString& v) { checked << v; return v == "BAD" ? QStringLiteral("Partita IVA errata.") : QString(); }};
    RegistryValues v;
    v.piva = piva;
    v.cf = cf;
    const QList<RegistryQuestion> asked = registry::codeFaultQuestions(v, checkers);
    QStringList texts;
    QList<int> boxes;
    for (const RegistryQuestion& q : asked) {
        texts << q.text;
        boxes << int(q.focus);
        QCOMPARE(q.defaultAnswer, MsgAnswer::No);
        QCOMPARE(q.icon, MsgIcon::Warning);
    }
    QCOMPARE(texts, questions);
    QCOMPARE(boxes, focus);
    QVERIFY(!checked.contains(QString()) && !checked.contains(QStringLiteral("   ")));   // empty values are not checked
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
    list.rows.append({"Castellammare di Stabia Longo", "Annamaria Benedetta Giusepp", "Via Vittorio Emanuele II 1234",
                      "80053", "San Giovanni in Persiceto BO", "AQ"});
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
    // Every value stays inside its column, whatever its length and the print font.
    for (const RecordedPage& page : s.pages())
        for (const DrawOp& op : page.ops) {
            if (op.kind != DrawOp::Kind::Text || op.text == list.heading)
                continue;
            const auto& cols = registryListColumns();
            const auto col = std::find(cols.begin(), cols.end(), op.x());
            QVERIFY2(col != cols.end(), qPrintable(op.text));
            const double limit = col + 1 == cols.end() ? page.size.width() : *(col + 1);
            QVERIFY2(op.p2.x() < limit, qPrintable(QStringLiteral("%1 ends at %2 mm").arg(op.text).arg(op.p2.x())));
        }
    const DrawOp* longName = nullptr;
    for (const DrawOp& op : p.ops)
        if (op.text.startsWith("Castellammare"))
            longName = &op;
    QVERIFY(longName);   // cut, not dropped
    QVERIFY(longName->text.size() < 28);
    // The next page repeats the header.
    QVERIFY(s.pages().at(1).findText("Cognome"));
}

// A company has no surname: its company name is printed in the surname's place.
void TestCustomers::listPrintReadsCompanyName()
{
    test::Fixture f;
    const QString blank10(10, QLatin1Char(' '));
    QVERIFY(f.db().exec("INSERT INTO FORNITORI (CODICE, COGNOME, NOME, RAG_SOC, INDIRIZZO) VALUES"
                        " ('F1', ?, ?, 'Ricambi Srl ', 'Via A'), ('F2', 'Rossi', 'Mario', ?, 'Via B')",
                        {blank10, blank10, blank10}));
    const RegistryListSnapshot list = readRegistryList(f.db(), "FORNITORI", "x");
    QCOMPARE(list.rows.size(), 2);
    QCOMPARE(list.rows.at(0)[0], QStringLiteral("Ricambi Srl"));
    QCOMPARE(list.rows.at(1)[0], QStringLiteral("Rossi"));
    QCOMPARE(list.rows.at(1)[1], QStringLiteral("Mario"));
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
