// The import window driven as a user drives it: a thousand customers from a dBase file with two
// refused rows reported before "Conferma", "Avvia" waiting for the code, the window that will not
// close mid-run, "Stop" that leaves nothing, and the whole-archive import into a new folder.

#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "maintenance/importsource.h"
#include "maintenance/ui/importana.h"
#include "platform/datafolder.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>
#include <shapefil.h>

namespace qv {
// Declared here and called once in initTestCase, before any test opens the "importana" window by
// name.
void registerImportWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

// 1000 customers; the 500th has no code and the 700th repeats the first one's.
QString writeThousandCustomers(const QString& dir)
{
    // The "LDID/87" argument gives the file a declared code page, so these tests read the file
    // without the warning that aDbaseFileWithoutCodePageSaysHowItIsRead checks.
    const QString path = dir + QStringLiteral("/vecchi.dbf");
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/87");
    DBFAddField(h, "CODICE", FTString, 10, 0);
    DBFAddField(h, "COGNOME", FTString, 25, 0);
    for (int i = 0; i < 1000; ++i) {
        // Index 499 gets an empty code and index 699 gets "K0", the same code as index 0; every
        // other index i gets "K" followed by i, so i=42 gives "K42". The report counts rows from
        // 1, so these become rows 500 and 700.
        const QByteArray code = i == 499 ? QByteArray() : i == 699 ? QByteArray("K0") : "K" + QByteArray::number(i);
        DBFWriteStringAttribute(h, i, 0, code.constData());
        DBFWriteStringAttribute(h, i, 1, ("Cliente " + QByteArray::number(i)).constData());
    }
    DBFClose(h);
    return path;
}

// Clicks (or double-clicks) the item of a list that reads `text`.
void clickItem(QWidget* w, const QString& list, const QString& text, bool twice = false)
{
    auto* l = child<QListWidget>(w, list);
    // MatchFixedString compares the whole text without regard to case.
    const auto found = l->findItems(text, Qt::MatchFixedString);
    QVERIFY2(!found.isEmpty(), qPrintable(text));
    // Item views take mouse input on their viewport, so the click goes to the centre of the item's
    // rectangle there.
    const QPoint at = l->visualItemRect(found.first()).center();
    QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
    // A double click follows the single click; it is used to pick the Access table in List4.
    if (twice)
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
    settle();
}

// Counts the rows in the fixture's own database, the archive in use, not the imported file.
int customers(test::Fixture& f) { return f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTI")).toInt(); }

// Writes the thousand-row file into the fixture folder and picks the dBase kind with selez_1 (the
// Access test uses selez_0). It then hands the file straight to scegliFile. Returns nullptr if the
// file is refused, so the caller's QVERIFY(imp) fails.
Importana* openDbase(test::Fixture& f, QPointer<WorkWindow>& w)
{
    const QString file = writeThousandCustomers(f.dir());
    w = open(QStringLiteral("importana"));
    auto* imp = qobject_cast<Importana*>(w.data());
    click(w, QStringLiteral("selez_1"));
    if (!imp->scegliFile(file))
        return nullptr;
    return imp;
}

} // namespace

class TestImportana : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerImportWindows(); }
    void thousandCustomersWithTwoRefused();
    void stopLeavesNothing();
    void wholeArchiveIntoANewFolder();
    void anAccessTableIntoTheCustomers();
    void aDbaseFileWithoutCodePageSaysHowItIsRead();
};

void TestImportana::thousandCustomersWithTwoRefused()
{
    test::Fixture f;
    QPointer<WorkWindow> w;
    Importana* imp = openDbase(f, w);
    QVERIFY(imp);
    QCOMPARE(w->windowTitle(), QStringLiteral("Importazione dati"));
    QVERIFY(f.messages().texts().first().startsWith(QStringLiteral("Nota importante: per una corretta importazione")));
    // The two fields, CODICE and COGNOME, of the written file.
    QCOMPARE(child<QListWidget>(w, "List1")->count(), 2);

    // The surname alone does not let the import start: the code must be paired.
    clickItem(w, QStringLiteral("List1"), QStringLiteral("COGNOME"));
    // cca shows the first record's value of the field picked in List1.
    QCOMPARE(text(w, QStringLiteral("cca")), QStringLiteral("Cliente 0"));
    clickItem(w, QStringLiteral("List2"), QStringLiteral("COGNOME"));
    // Invia stays disabled until CODICE is paired.
    QVERIFY(!enabled(w, QStringLiteral("invia")));
    clickItem(w, QStringLiteral("List1"), QStringLiteral("CODICE"));
    // COGNOME already receives a field, so a second pairing onto it is refused with a message.
    clickItem(w, QStringLiteral("List2"), QStringLiteral("COGNOME"));   // already taken: refused
    QVERIFY(f.messages().lastText().contains(QStringLiteral("riceve già")));
    clickItem(w, QStringLiteral("List2"), QStringLiteral("CODICE"));
    // Pairings are listed in the order they were made: item 0 is COGNOME, item 1 is CODICE.
    QCOMPARE(child<QListWidget>(w, "List3")->item(1)->text(),
             QStringLiteral("CODICE               > CODICE                     0"));
    QVERIFY(enabled(w, QStringLiteral("invia")));

    // Fifty rows per chunk splits the thousand rows into twenty chunks, so the test can check the
    // window while the run is still going.
    imp->setChunkRows(50);
    click(w, QStringLiteral("invia"));
    QVERIFY(child<QPushButton>(w, "stoppa")->isVisible());
    QVERIFY(QApplication::focusWidget() != child<QWidget>(w, "stoppa"));
    QVERIFY(!w->closeWindow());   // not mid-run
    QVERIFY(f.messages().lastText().contains(QStringLiteral("Importazione in corso")));
    // QTRY_VERIFY polls until CONFERMA appears, that is, until every chunk has run.
    QTRY_VERIFY(child<QPushButton>(w, "CONFERMA")->isVisible());
    const QString report = child<QPlainTextEdit>(w, "esito")->toPlainText();
    // 1000 read minus the empty code at row 500 and the repeated K0 at row 700 gives 998 written.
    QVERIFY2(report.startsWith(QStringLiteral("Record letti: 1000\nRecord scritti: 998\nRecord rifiutati: 2\n"
                                              "riga 500 rifiutata: codice vuoto\n"
                                              "riga 700 rifiutata: codice «K0» già presente")),
             qPrintable(report));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "CONFERMA"));
    // The window cannot close until the user chooses CONFERMA or annulla.
    QVERIFY(!w->closeWindow());   // not before a decision either
    click(w, QStringLiteral("CONFERMA"));
    QCOMPARE(customers(f), 998);
    // After CONFERMA the rows are kept and no transaction is left open.
    QVERIFY(!f.db().inTransaction());
    QVERIFY(w->closeWindow());
}

void TestImportana::stopLeavesNothing()
{
    test::Fixture f;
    QPointer<WorkWindow> w;
    Importana* imp = openDbase(f, w);
    QVERIFY(imp);
    clickItem(w, QStringLiteral("List1"), QStringLiteral("CODICE"));
    clickItem(w, QStringLiteral("List2"), QStringLiteral("CODICE"));
    // Ten rows per chunk makes the run certain to be mid-way when stoppa is clicked. Stopping then
    // leaves no customers and no open transaction.
    imp->setChunkRows(10);
    click(w, QStringLiteral("invia"));
    settle();
    QVERIFY(child<QPushButton>(w, "stoppa")->isVisible());
    click(w, QStringLiteral("stoppa"));
    QCOMPARE(customers(f), 0);
    QVERIFY(!f.db().inTransaction());
    QVERIFY(!child<QPushButton>(w, "CONFERMA")->isVisible());
    QVERIFY(child<QPlainTextEdit>(w, "esito")->toPlainText().contains(QStringLiteral("nessun record")));
    // "Annulla" at the end drops the rows as well.
    imp->setChunkRows(5000);
    click(w, QStringLiteral("invia"));
    QTRY_VERIFY(child<QPushButton>(w, "CONFERMA")->isVisible());
    click(w, QStringLiteral("annulla"));
    QCOMPARE(customers(f), 0);
    QVERIFY(w->closeWindow());
}

void TestImportana::wholeArchiveIntoANewFolder()
{
    test::Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("importana"));
    auto* imp = qobject_cast<Importana*>(w.data());
    QTemporaryDir target;
    QString folder = f.dir();   // first the current data folder: refused
    // The second chooser reads `folder` by reference, so changing it below changes the next
    // answer. The fixture's own folder already holds an archive, so the first attempt is refused.
    imp->setArchiveChoosers([] { return QStringLiteral("/vecchio/bancadati.mdb"); }, [&] { return folder; });
    // The opener ignores the path and returns two CLIENTI rows that share the code A1, so one row
    // is refused.
    imp->setAccessOpener([](const QString&, QString*) -> std::unique_ptr<TableSource> {
        using K = SourceField::Kind;
        MemorySource::Table clienti{QStringLiteral("CLIENTI"),
                                    {{QStringLiteral("CODICE"), K::Text, 10}, {QStringLiteral("COGNOME"), K::Text, 25}},
                                    {{QStringLiteral("A1"), QStringLiteral("Rossi")}, {QStringLiteral("A1"), QStringLiteral("Copia")}}};
        return std::make_unique<MemorySource>(QList<MemorySource::Table>{clienti});
    });
    click(w, QStringLiteral("archivio"));
    QVERIFY(f.messages().lastText().contains(QStringLiteral("esiste già")));

    folder = target.path();
    // The queued No answers the question about opening the new archive, so the archive in use
    // stays open.
    f.messages().answer(MsgAnswer::No);   // not opened now
    click(w, QStringLiteral("archivio"));
    QTRY_VERIFY(child<QPlainTextEdit>(w, "esito")->toPlainText().contains(QStringLiteral("Nuovo archivio creato")));
    QVERIFY2(child<QPlainTextEdit>(w, "esito")->toPlainText().contains(QStringLiteral("CLIENTI: letti 2, scritti 1, rifiutati 1")),
             qPrintable(child<QPlainTextEdit>(w, "esito")->toPlainText()));
    QVERIFY(f.messages().lastText().contains(QStringLiteral("Il nuovo archivio è pronto")));
    // The new archive sits at the path DataFolder gives for the chosen folder.
    QVERIFY(QFileInfo::exists(DataFolder::databaseFileOf(target.path())));
    QCOMPARE(customers(f), 0);   // the archive in use is untouched
    QVERIFY(w->closeWindow());
}

void TestImportana::anAccessTableIntoTheCustomers()
{
    // A real Jet 4 file through the window: the table picked with a double click, its fields
    // paired, the names in Latin and Chinese letters stored as customer codes.
    test::Fixture f;
    const QString mdb = QFINDTESTDATA("../data/node-adodb.mdb");
    QVERIFY(!mdb.isEmpty());
    QPointer<WorkWindow> w = open(QStringLiteral("importana"));
    auto* imp = qobject_cast<Importana*>(w.data());
    click(w, QStringLiteral("selez_0"));
    // The encoding choice is disabled for an Access source.
    QVERIFY(!enabled(w, QStringLiteral("codifica")));
    QVERIFY(imp->scegliFile(mdb));
    QCOMPARE(child<QListWidget>(w, "List4")->count(), 1);
    // The double click opens the table, filling List1 with its five fields.
    clickItem(w, QStringLiteral("List4"), QStringLiteral("Users"), true);
    QCOMPARE(child<QListWidget>(w, "List1")->count(), 5);
    clickItem(w, QStringLiteral("List1"), QStringLiteral("UserName"));
    QCOMPARE(text(w, QStringLiteral("cca")), QStringLiteral("Nuintun"));
    clickItem(w, QStringLiteral("List2"), QStringLiteral("CODICE"));
    clickItem(w, QStringLiteral("List1"), QStringLiteral("UserSex"));
    // UserSex goes to NOTE, so each stored row pairs the name with the sex.
    clickItem(w, QStringLiteral("List2"), QStringLiteral("NOTE"));
    QVERIFY(enabled(w, QStringLiteral("invia")));
    click(w, QStringLiteral("invia"));
    QTRY_VERIFY(child<QPushButton>(w, "CONFERMA")->isVisible());
    QVERIFY2(child<QPlainTextEdit>(w, "esito")->toPlainText().startsWith(
                 QStringLiteral("Record letti: 3\nRecord scritti: 3\nRecord rifiutati: 0")),
             qPrintable(child<QPlainTextEdit>(w, "esito")->toPlainText()));
    click(w, QStringLiteral("CONFERMA"));
    QStringList stored;
    for (const QVariantList& r : f.db().query(QStringLiteral("SELECT CODICE, NOTE FROM CLIENTI ORDER BY rowid")).rows)
        stored << r.at(0).toString() + QLatin1Char('|') + r.at(1).toString();
    // Names are stored exactly as read, Chinese letters included.
    QCOMPARE(stored, QStringList({QStringLiteral("Nuintun|Male"), QStringLiteral("Angela|Female"), QStringLiteral("张三|男")}));
    QVERIFY(w->closeWindow());
}

void TestImportana::aDbaseFileWithoutCodePageSaysHowItIsRead()
{
    // Windows text in a file that declares no code page: read as Windows, "Automatica" says so,
    // and the user is warned, with the value shown both ways.
    test::Fixture f;
    const QString path = f.dir() + QStringLiteral("/senza.dbf");
    // An empty code page argument leaves the file with no declared code page. The single byte \xE9
    // below reads as é in Windows 1252 and as Ú in DOS 850, as the expected strings show.
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "");
    DBFAddField(h, "CODICE", FTString, 10, 0);
    DBFAddField(h, "NOTE", FTString, 30, 0);
    DBFWriteStringAttribute(h, 0, 0, "A1");
    DBFWriteStringAttribute(h, 0, 1, "Perch\xE9 no");
    DBFClose(h);
    QPointer<WorkWindow> w = open(QStringLiteral("importana"));
    auto* imp = qobject_cast<Importana*>(w.data());
    click(w, QStringLiteral("selez_1"));
    QVERIFY(imp->scegliFile(path));
    auto* codifica = child<QComboBox>(w, "codifica");
    // With no declared page the file is read as Windows 1252, and item 0 of the combo names that
    // page.
    QCOMPARE(codifica->currentText(), QStringLiteral("Automatica: Windows (1252)"));
    QVERIFY2(f.messages().lastText().contains(QStringLiteral("«Perché no», che in DOS (850) sarebbe «PerchÚ no»")),
             qPrintable(f.messages().lastText()));
    clickItem(w, QStringLiteral("List1"), QStringLiteral("NOTE"));
    QCOMPARE(text(w, QStringLiteral("cca")), QStringLiteral("Perché no"));
    // The user's choice reads the file again, and "Automatica" no longer claims a code page.
    codifica->setCurrentIndex(codifica->findData(int(DbfEncoding::Dos850)));
    settle();
    QCOMPARE(codifica->itemText(0), QStringLiteral("Automatica"));
    // The field is clicked again so cca shows the value read with the new encoding.
    clickItem(w, QStringLiteral("List1"), QStringLiteral("NOTE"));
    QCOMPARE(text(w, QStringLiteral("cca")), QStringLiteral("PerchÚ no"));
    QVERIFY(w->closeWindow());
}

QTEST_MAIN(TestImportana)
#include "test_importana.moc"
