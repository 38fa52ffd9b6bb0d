// The procedure parameters and company windows driven as a user drives them, and the Tab
// order of every frame window.

#include "frame/programstate.h"
#include "frame/schema/archive.h"
#include "frame/startup/password.h"
#include "frame/ui/azienda.h"
#include "frame/ui/cambiopasw.h"
#include "frame/ui/primofrm.h"
#include "frame/ui/parametri.h"
#include "frame/ui/windowregistry.h"
#include "platform/datafolder.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"
#include "support/tabchain.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace qv {
// Declared here so that initTestCase can register the parameter windows by name before any test
// opens them.
void registerParameterWindows();
}

using namespace qv;
using test::child;
using test::click;
using test::open;
using test::type;

namespace {

// A window counts as open only while the QPointer still holds it and it is visible, so a window
// the code has deleted reads as closed instead of dangling.
bool isOpen(const QPointer<WorkWindow>& w) { return w && w->isVisible(); }

} // namespace

class TestParametriAzienda : public QObject {
    Q_OBJECT
private slots:
    // Runs once before every test: the windows must be registered under their names before open()
    // can build them.
    void initTestCase()
    {
        registerParameterWindows();
        // CAMBIOPASW gets its own factory because tabFollowsReadingOrder opens it by name like the
        // other windows.
        registerWindow(QStringLiteral("CAMBIOPASW"), [] { return new CambioPasw(); });
    }

    void applicaStoresColoursAndZeroVat_data();
    void applicaStoresColoursAndZeroVat();
    void hourlyRateKeepsTwoDecimals();
    void requiredFields_data();
    void requiredFields();
    void failedStoreKeepsWindow();

    void aziendaSalvaFillsBlanksAndFlags();
    void aziendaFailedStoreKeepsInput();
    void aziendaCloseGuard();

    void tabFollowsReadingOrder_data();
    void tabFollowsReadingOrder();
};

// Colours not chosen in this opening are stored as the defaults, whatever was stored before.
void TestParametriAzienda::applicaStoresColoursAndZeroVat_data()
{
    // The swatch is the object name of the colour label to click (empty for none), and testo is
    // the COLORE_TESTO value expected once the store is done.
    QTest::addColumn<QString>("swatch");
    QTest::addColumn<qint64>("testo");
    // No swatch is clicked, so the text colour is expected at 0 even though the row seeded below
    // holds 255.
    QTest::newRow("untouched") << QString() << qint64(0);
    QTest::newRow("text colour chosen") << QStringLiteral("collor(4)") << qint64(192);   // RGB(192,0,0)
}

void TestParametriAzienda::applicaStoresColoursAndZeroVat()
{
    QFETCH(QString, swatch);
    QFETCH(qint64, testo);
    test::Fixture f;
    // The seeded row lets the test check both sides: the window loads the stored values ("20",
    // "10"), and the store replaces them.
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO PREFERENZE_EURO (TARIFFA_ORARIA, ALIQUOTA_IVA, IVA3, CODICE_MANODOPERA, FLAG_ARTICOLI,"
        " COLORE_TESTO, COLORE_CAMPO, COLORE_LABEL) VALUES ('20', 20, 10, 'MAN', 1, 255, 255, 255)")));

    QPointer<WorkWindow> w = open(QStringLiteral("parametri"));
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("europa"))->text(), QStringLiteral("20"));
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("I3"))->text(), QStringLiteral("10"));
    if (!swatch.isEmpty())
        QTest::mouseClick(child<QLabel>(w, swatch), Qt::LeftButton);
    // I1 is typed and I3 is cleared, while IVA2 and IVA4 are never touched; the check at the end
    // expects all three empty ones stored as 0, not NULL.
    type(w, QStringLiteral("I1"), QStringLiteral("22"));
    type(w, QStringLiteral("I3"), QString());
    child<QCheckBox>(w, QStringLiteral("SCARICO_AUTO"))->setChecked(true);
    click(w, QStringLiteral("sav"));

    // On failure the texts of every shown message, joined by '|', become the failure text.
    QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(QLatin1Char('|'))));
    // A successful "Applica" closes the window.
    QVERIFY(!isOpen(w));
    const SqlRows r = f.db().query(QStringLiteral(
        "SELECT COLORE_TESTO, COLORE_CAMPO, COLORE_LABEL, ALIQUOTA_IVA, IVA2, IVA3, IVA4, FLAG_SCARICO, FLAG_ARTICOLI"
        " FROM PREFERENZE_EURO"));
    // Exactly one row: the store replaces the seeded preference row instead of adding a second
    // one.
    QCOMPARE(r.rows.size(), size_t(1));
    const QVariantList& row = r.rows.front();
    QCOMPARE(row.at(0).toLongLong(), testo);
    // The field colour is expected as 192 in each of the three bytes: 192 + 49152 + 12582912 =
    // 12632256.
    QCOMPARE(row.at(1).toLongLong(), 192 + 256 * 192 + 65536 * 192);
    QCOMPARE(row.at(2).toLongLong(), qint64(0));
    QCOMPARE(row.at(3).toInt(), 22);
    for (int i : {4, 5, 6}) {
        QVERIFY(!row.at(i).isNull());
        QCOMPARE(row.at(i).toInt(), 0);
    }
    // FLAG_SCARICO follows the SCARICO_AUTO box checked above, and FLAG_ARTICOLI keeps the 1 it
    // was seeded with.
    QCOMPARE(row.at(7).toInt(), 1);
    QCOMPARE(row.at(8).toInt(), 1);
    delete w;
}

void TestParametriAzienda::hourlyRateKeepsTwoDecimals()
{
    test::Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("parametri"));
    auto* europa = child<QLineEdit>(w, QStringLiteral("europa"));
    // Typing "12,345" keeps only two digits after the comma, giving "12,34", and leaves the cursor
    // at its end (position 5).
    type(w, QStringLiteral("europa"), QStringLiteral("12,345"));
    QCOMPARE(europa->text(), QStringLiteral("12,34"));
    QCOMPARE(europa->cursorPosition(), 5);
    // Without a comma the text is left as typed, so three digits before the decimals are not cut.
    type(w, QStringLiteral("europa"), QStringLiteral("125"));
    QCOMPARE(europa->text(), QStringLiteral("125"));
    delete w;
}

void TestParametriAzienda::requiredFields_data()
{
    QTest::addColumn<QString>("tariffa");
    QTest::addColumn<QString>("iva1");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row leaves exactly one required field blank and gives the Italian message and the
    // object name of the field that must take the focus.
    QTest::newRow("hourly rate") << "" << "22" << "MAN" << "Il dato relativo alla Tariffa oraria è obbligatorio" << "europa";
    QTest::newRow("VAT rate 1") << "30" << "" << "MAN" << "Il dato relativo all'aliquota Iva 1 è obbligatorio" << "I1";
    QTest::newRow("labour code") << "30" << "22" << "" << "Indicare obbligatoriamente il Codice Manodopera" << "cm";
}

// A missing required field shows its message with the error icon, stores nothing and keeps
// the window open with the focus on the field.
void TestParametriAzienda::requiredFields()
{
    QFETCH(QString, tariffa);
    QFETCH(QString, iva1);
    QFETCH(QString, codice);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    test::Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("parametri"));
    type(w, QStringLiteral("europa"), tariffa);
    type(w, QStringLiteral("I1"), iva1);
    type(w, QStringLiteral("cm"), codice);
    click(w, QStringLiteral("sav"));

    // Exactly one message, so only the first missing field in the row is reported.
    QCOMPARE(f.messages().shown.size(), 1);
    QCOMPARE(f.messages().lastText(), message);
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Error);
    QVERIFY(isOpen(w));
    // The button stays enabled so that the user can press it again once the field is filled.
    QVERIFY(child<QPushButton>(w, QStringLiteral("sav"))->isEnabled());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, focus));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM PREFERENZE_EURO")).toInt(), 0);
    delete w;
}

void TestParametriAzienda::failedStoreKeepsWindow()
{
    test::Fixture f;
    // The trigger aborts every insert into PREFERENZE_EURO, so the store fails inside the archive
    // itself.
    QVERIFY(f.db().exec(QStringLiteral(
        "CREATE TRIGGER no_pref BEFORE INSERT ON PREFERENZE_EURO BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
    QPointer<WorkWindow> w = open(QStringLiteral("parametri"));
    type(w, QStringLiteral("europa"), QStringLiteral("30"));
    type(w, QStringLiteral("I1"), QStringLiteral("22"));
    type(w, QStringLiteral("cm"), QStringLiteral("MAN"));
    click(w, QStringLiteral("sav"));
    QCOMPARE(f.messages().shown.size(), 1);
    // The match leaves out the first letter, so it holds for "Impossibile" and for "impossibile"
    // alike.
    QVERIFY(f.messages().lastText().contains(QStringLiteral("mpossibile salvare")));
    QVERIFY(isOpen(w));
    // The typed text survives the failure, so nothing has to be typed again.
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("europa"))->text(), QStringLiteral("30"));

    // "Applica" again once the archive accepts it stores what was typed.
    QVERIFY(f.db().exec(QStringLiteral("DROP TRIGGER no_pref")));
    // The second press needs no fresh typing: it stores the same input and then closes the window.
    click(w, QStringLiteral("sav"));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT CODICE_MANODOPERA FROM PREFERENZE_EURO")).toString(), QStringLiteral("MAN"));
    QVERIFY(!isOpen(w));
    delete w;
}

// Edit from an empty company table: a blank for each empty item, all thirteen flags, the logo's
// bytes; a later start reads them all back.
void TestParametriAzienda::aziendaSalvaFillsBlanksAndFlags()
{
    test::Fixture f;
    // An 8×6 red PNG written in the fixture folder serves as the logo, so its bytes can be
    // compared after the reload.
    const QString logoPath = f.dir() + QStringLiteral("/logo.png");
    QImage img(8, 6, QImage::Format_RGB32);
    img.fill(Qt::red);
    QVERIFY(img.save(logoPath));

    {
        QPointer<WorkWindow> w = open(QStringLiteral("Azienda"));
        // With an empty company table there is nothing to delete and no logo yet, so both buttons
        // start disabled.
        QVERIFY(!child<QPushButton>(w, QStringLiteral("cancell"))->isEnabled());
        QVERIFY(!child<QPushButton>(w, QStringLiteral("immagine"))->isEnabled());
        click(w, QStringLiteral("edita"));
        QVERIFY(state().OPERAZIONE_ATTIVA);
        type(w, QStringLiteral("denominazione"), QStringLiteral("Officina Rossi"));
        // Typed in lower case; the province is expected stored as "MI".
        type(w, QStringLiteral("prov"), QStringLiteral("mi"));
        type(w, QStringLiteral("tel1"), QStringLiteral("02 123456"));
        click(w, QStringLiteral("att"));
        // The logo is loaded straight from the path.
        static_cast<Azienda*>(w.data())->caricaLogo(logoPath);
        click(w, QStringLiteral("sav"));

        // After a good "Salva" the window goes back to viewing: the operation flag is cleared, the
        // boxes are read-only, the check boxes are disabled, and only "edita" is enabled.
        QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(QLatin1Char('|'))));
        QVERIFY(!state().OPERAZIONE_ATTIVA);
        QVERIFY(child<QLineEdit>(w, QStringLiteral("fax"))->isReadOnly());
        QVERIFY(!child<QCheckBox>(w, QStringLiteral("SSCheck1"))->isEnabled());
        QVERIFY(child<QPushButton>(w, QStringLiteral("edita"))->isEnabled());
        QVERIFY(!child<QPushButton>(w, QStringLiteral("sav"))->isEnabled());
        delete w;
    }
    const SqlRows r = f.db().query(QStringLiteral(
        "SELECT FAX, DENOMINAZIONE, PROV, C_DEN + C_IND + C_LOCA + C_STATO + C_PROV + C_CAP + C_PIVA + C_CF"
        " + C_T1 + C_T2 + C_FAX + C_CCIA + C_NUM FROM DITTA"));
    QCOMPARE(r.rows.size(), size_t(1));
    // FAX was never typed, and it is stored as a single space, not as an empty string or NULL.
    QCOMPARE(r.rows.front().at(0).toString(), QStringLiteral(" "));
    QCOMPARE(r.rows.front().at(1).toString(), QStringLiteral("Officina Rossi"));
    QCOMPARE(r.rows.front().at(2).toString(), QStringLiteral("MI"));
    // The thirteen C_ flags add up to 13; the reload below checks each box on its own.
    QCOMPARE(r.rows.front().at(3).toInt(), 13);

    // A later start: the archive opened afresh (the first connection lets it go, as at the
    // end of the program), the window opened again.
    QVERIFY(f.db().shareForReading());
    // A second connection on the data folder's archive file stands in for a new start, and
    // DB_PRINCIPALE is pointed at it so that the window reads through it.
    ArchiveOpen again = openArchive(DataFolder::databaseFile());
    QVERIFY(again.db);
    state().DB_PRINCIPALE = again.db.get();
    QPointer<WorkWindow> w = open(QStringLiteral("Azienda"));
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("denominazione"))->text(), QStringLiteral("Officina Rossi"));
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("tel1"))->text(), QStringLiteral("02 123456"));
    for (int i = 1; i <= 13; ++i)
        QVERIFY(child<QCheckBox>(w, QStringLiteral("SSCheck%1").arg(i))->isChecked());
    QFile file(logoPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The stored logo is byte for byte the file that was loaded.
    QCOMPARE(static_cast<Azienda*>(w.data())->logoBytes(), file.readAll());
    QVERIFY(!child<QLabel>(w, QStringLiteral("logo"))->pixmap().isNull());
    QVERIFY(child<QPushButton>(w, QStringLiteral("cancell"))->isEnabled());
    delete w;
    // Points DB_PRINCIPALE back at the fixture's connection before `again` is destroyed at the end
    // of the function, so the state never holds a pointer to a closed connection.
    state().DB_PRINCIPALE = &f.db();
}

// A store the archive refuses: an Italian message, nothing stored, the typed text and the
// editing state kept.
void TestParametriAzienda::aziendaFailedStoreKeepsInput()
{
    test::Fixture f;
    // Every insert into DITTA is aborted, and the first company store is an insert into an empty
    // table.
    QVERIFY(f.db().exec(QStringLiteral(
        "CREATE TRIGGER no_ditta BEFORE INSERT ON DITTA BEGIN SELECT RAISE(ABORT, 'disco pieno'); END")));
    QPointer<WorkWindow> w = open(QStringLiteral("Azienda"));
    click(w, QStringLiteral("edita"));
    type(w, QStringLiteral("denominazione"), QStringLiteral("Officina Rossi"));
    click(w, QStringLiteral("sav"));

    QCOMPARE(f.messages().shown.size(), 1);
    QVERIFY(f.messages().lastText().contains(QStringLiteral("mpossibile salvare")));
    QCOMPARE(f.messages().shown.last().icon, MsgIcon::Error);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM DITTA")).toInt(), 0);
    QCOMPARE(child<QLineEdit>(w, QStringLiteral("denominazione"))->text(), QStringLiteral("Officina Rossi"));
    // The field stays editable and "Salva" stays enabled, so the window is still in its editing
    // state.
    QVERIFY(!child<QLineEdit>(w, QStringLiteral("denominazione"))->isReadOnly());
    QVERIFY(child<QPushButton>(w, QStringLiteral("sav"))->isEnabled());
    QVERIFY(state().OPERAZIONE_ATTIVA);

    // Once the archive accepts it, the same "Salva" stores what was typed.
    QVERIFY(f.db().exec(QStringLiteral("DROP TRIGGER no_ditta")));
    // The same press now succeeds, with the text left over from the failed attempt.
    click(w, QStringLiteral("sav"));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT DENOMINAZIONE FROM DITTA")).toString(), QStringLiteral("Officina Rossi"));
    delete w;
}

// Closing while editing asks; No keeps the window and holds back the next panel click, Yes
// clears the operation and closes.
void TestParametriAzienda::aziendaCloseGuard()
{
    test::Fixture f;
    QPointer<WorkWindow> w = open(QStringLiteral("Azienda"));
    click(w, QStringLiteral("edita"));
    // Sets the answer for the next question the window asks.
    f.messages().answer(MsgAnswer::No);
    // close() returns false because the window refused to close.
    QVERIFY(!w->close());
    QCOMPARE(f.messages().lastText(),
             QStringLiteral("Si tenta di chiudere una finestra nella quale risulta attiva un'operazione sui dati: Continuo?"));
    QVERIFY(isOpen(w));
    // SALTA_CLIC is set after No, and the operation stays active.
    QVERIFY(state().SALTA_CLIC);
    QVERIFY(state().OPERAZIONE_ATTIVA);

    // After Yes the close goes through and the active operation is cleared.
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(w->close());
    QVERIFY(!state().OPERAZIONE_ATTIVA);
    delete w;
}

void TestParametriAzienda::tabFollowsReadingOrder_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("clicks");     // what makes every box usable
    // enterIn names a box to type "x" into and confirm with Enter before the Tab chain is checked,
    // and first is the widget the chain must start from.
    QTest::addColumn<QString>("enterIn");
    QTest::addColumn<QString>("first");
    QTest::newRow("parametri") << "parametri" << "" << "" << "europa";
    QTest::newRow("Azienda, editing") << "Azienda" << "edita" << "" << "denominazione";
    QTest::newRow("PRIMOFRM") << "PRIMOFRM" << "" << "" << "PASWORD";
    // For CAMBIOPASW the chain is checked after MODIFICA and a confirmed entry in PASWORD, and it
    // must still start at PASWORD.
    QTest::newRow("CAMBIOPASW, confirming") << "CAMBIOPASW" << "MODIFICA" << "PASWORD" << "PASWORD";
}

// Text boxes first, in reading order, check boxes after: a space typed in the next text box
// must never land on a check box.
void TestParametriAzienda::tabFollowsReadingOrder()
{
    QFETCH(QString, window);
    QFETCH(QString, clicks);
    QFETCH(QString, enterIn);
    QFETCH(QString, first);
    test::Fixture f;
    QPointer<WorkWindow> w;
    // PRIMOFRM is not opened through the registry: a password is stored first, then the window is
    // built and shown active directly.
    if (window == QLatin1String("PRIMOFRM")) {
        QVERIFY(PasswordStore(f.db()).setPassword(QStringLiteral("Ab12")));
        w = new PrimoFrm();
        test::showActive(w);
    } else {
        w = open(window);
    }
    // The clicks are split on spaces, so an empty string clicks nothing.
    for (const QString& b : clicks.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        click(w, b);
    if (!enterIn.isEmpty()) {
        type(w, enterIn, QStringLiteral("x"));
        test::enter(w, enterIn);
    }
    // tabOrderProblem returns an empty string when the chain from `first` is right, and otherwise
    // a description that becomes the failure text.
    const QString problem = test::tabOrderProblem(w, child<QWidget>(w, first));
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    delete w;
}

QTEST_MAIN(TestParametriAzienda)
#include "test_parametri_azienda.moc"
