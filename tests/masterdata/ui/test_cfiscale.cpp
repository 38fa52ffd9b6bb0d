// The fiscal-code window driven as a user drives it, opened by a registry-like caller.

#include "masterdata/ui/cfiscale.h"
#include "masterdata/fiscalcode/codechecks.h"
#include "masterdata/towns/towns.h"
#include "masterdata/ui/clienti.h"
#include "frame/ui/mainwindow.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

using namespace qv;
using qv::test::child;
using qv::test::type;

namespace {

// The part of a registry window the fiscal-code window talks to: the defaults of the
// interface find its boxes by name.
class Caller : public QWidget, public FiscalCodeCaller {
public:
    Caller()
    {
        auto* l = new QVBoxLayout(this);
        for (const char* name : {"cognome", "nome", "cf", "piva"}) {
            auto* e = new QLineEdit(this);
            e->setObjectName(QLatin1String(name));
            l->addWidget(e);
        }
        connect(box("cf"), &QLineEdit::textChanged, this, [this](const QString& t) { received << t; });
    }
    QLineEdit* box(const char* name) { return findChild<QLineEdit*>(QLatin1String(name)); }
    void fiscalCodeWindowClosed(bool assigned) override
    {
        closings << assigned;
        FiscalCodeCaller::fiscalCodeWindowClosed(assigned);
    }
    QStringList received;
    QList<bool> closings;
};

QString code(QWidget* w) { return child<QLabel>(w, "Label6")->text(); }

} // namespace

class TestCFiscale : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { closeTownArchives(); }
    void buildAndAssign();
    void dateBoxAndAnnulla();
    void creaOfTheCustomersWindow();
    void placesOfBirth();
    void tabFollowsReadingOrder();
};

void TestCFiscale::buildAndAssign()
{
    test::Fixture f;
    Caller caller;
    caller.box("cognome")->setText(QStringLiteral("Rossi"));
    caller.box("nome")->setText(QStringLiteral("Mario"));
    caller.show();

    QPointer<CFiscale> w = openCFiscale(&caller);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(w->windowTitle(), QStringLiteral("Codice Fiscale"));
    QCOMPARE(child<QLabel>(w, "titolo")->text(), QStringLiteral("Creazione codice fiscale"));
    QCOMPARE(child<QLineEdit>(w, "Text2")->text(), QStringLiteral("Rossi"));
    QCOMPARE(child<QLineEdit>(w, "Text3")->text(), QStringLiteral("Mario"));
    QVERIFY(child<QRadioButton>(w, "masc")->isChecked());
    QCOMPARE(code(w).left(6), QStringLiteral("RSSMRA"));
    QCOMPARE(code(w).size(), 16);

    // Six digits and Enter: the date is rewritten and the focus goes to the town.
    type(w, "DATAN", QStringLiteral("190371"));
    QTest::keyClick(child<QLineEdit>(w, "DATAN"), Qt::Key_Return);
    QCOMPARE(child<QLineEdit>(w, "DATAN")->text(), QStringLiteral("19/03/71"));
    QCOMPARE(code(w).mid(6, 5), QStringLiteral("71C19"));
    QTRY_COMPARE(QApplication::focusWidget(), child<QWidget>(w, "Text4"));

    // Sex: a woman's day is 40 more; back to "Maschio" restores the day as typed.
    QTest::mouseClick(child<QRadioButton>(w, "fem"), Qt::LeftButton);
    QCOMPARE(code(w).mid(9, 2), QStringLiteral("59"));
    QCOMPARE(child<QLabel>(w, "ssex")->text(), QStringLiteral("F"));
    QTest::mouseClick(child<QRadioButton>(w, "masc"), Qt::LeftButton);
    QCOMPARE(code(w).mid(9, 2), QStringLiteral("19"));
    QCOMPARE(child<QLabel>(w, "ssex")->text(), QStringLiteral("M"));

    // A town unknown to the archive, then a real one typed in capitals with its accent.
    type(w, "Text4", QStringLiteral("Atlantide"));
    QCOMPARE(code(w).mid(11, 4), QStringLiteral("XXXX"));
    type(w, "Text4", QStringLiteral("FORLÌ"));
    QCOMPARE(code(w), QStringLiteral("RSSMRA71C19D704") + fiscal::checkCharacter(QStringLiteral("RSSMRA71C19D704 ")));
    type(w, "Text4", QStringLiteral("Roma"));
    QCOMPARE(code(w), QStringLiteral("RSSMRA71C19H501T"));
    QCOMPARE(child<QLabel>(w, "codicefiscale")->text(), QStringLiteral("RSSMRA71C19H501T"));
    QCOMPARE(child<QLabel>(w, "lluogo")->text(), QStringLiteral("Roma"));
    // Enter leaves the town for "Assegna": the card shows the province.
    QTest::keyClick(child<QLineEdit>(w, "Text4"), Qt::Key_Return);
    QTRY_COMPARE(child<QLabel>(w, "pprov")->text(), QStringLiteral("RM"));
    QVERIFY(f.messages().shown.isEmpty());

    QTest::mouseClick(child<QPushButton>(w, "command2"), Qt::LeftButton);
    QTRY_VERIFY(!w);
    QCOMPARE(caller.box("cf")->text(), QStringLiteral("RSSMRA71C19H501T"));
    QCOMPARE(caller.received, QStringList{QStringLiteral("RSSMRA71C19H501T")});
    QTRY_COMPARE(caller.closings, QList<bool>{true});
    QCOMPARE(caller.focusWidget(), caller.box("piva"));
    QVERIFY(f.messages().shown.isEmpty());
}

void TestCFiscale::dateBoxAndAnnulla()
{
    test::Fixture f;
    Caller caller;
    caller.box("cognome")->setText(QStringLiteral("Bianchi"));
    caller.box("nome")->setText(QStringLiteral("Niccolò"));   // one accented letter: one warning
    caller.box("cf")->setText(QStringLiteral("PRIMA"));
    caller.received.clear();
    caller.show();

    QPointer<CFiscale> w = openCFiscale(&caller);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(f.messages().texts(),
             QStringList{QStringLiteral("Attenzione! Per un corretto calcolo del Codice Fiscale, non si devono usare lettere accentate")});
    QCOMPARE(f.messages().shown.first().icon, MsgIcon::Warning);
    f.messages().clear();

    // A seventh digit empties the box.
    type(w, "DATAN", QStringLiteral("1903711"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Il formato della data deve essere es: 190371")});
    QCOMPARE(f.messages().shown.first().icon, MsgIcon::Information);
    QCOMPARE(child<QLineEdit>(w, "DATAN")->text(), QString());
    f.messages().clear();

    // A woman born on the fifth: day 45. Letters never reach the box.
    child<QRadioButton>(w, "fem")->setChecked(true);
    type(w, "DATAN", QStringLiteral("05a0371"));
    QCOMPARE(child<QLineEdit>(w, "DATAN")->text(), QStringLiteral("050371"));
    QTest::keyClick(child<QLineEdit>(w, "DATAN"), Qt::Key_Return);
    QCOMPARE(code(w).mid(6, 5), QStringLiteral("71C45"));
    QCOMPARE(child<QLabel>(w, "ddnascita")->text(), QStringLiteral("05/03/71"));

    // An impossible date cannot be left: error, emptied, focus back in the box.
    auto* datan = child<QLineEdit>(w, "DATAN");
    datan->clear();
    type(w, "DATAN", QStringLiteral("310271"));
    child<QLineEdit>(w, "Text4")->setFocus();
    QTRY_COMPARE(f.messages().texts(), QStringList{QStringLiteral("Formato della data errato!")});
    QCOMPARE(f.messages().shown.first().icon, MsgIcon::Error);
    QCOMPARE(datan->text(), QString());
    QTRY_COMPARE(QApplication::focusWidget(), datan);
    f.messages().clear();

    // "Annulla" can be reached from the empty box, and writes nothing.
    QTest::mouseClick(child<QPushButton>(w, "Command1"), Qt::LeftButton);
    QTRY_VERIFY(!w);
    QVERIFY(f.messages().shown.isEmpty());
    QCOMPARE(caller.box("cf")->text(), QStringLiteral("PRIMA"));
    QVERIFY(caller.received.isEmpty());
    QTRY_COMPARE(caller.closings, QList<bool>{false});
}

// "Crea" of a registry window opens the window on it, and "Assegna" fills its `cf`.
void TestCFiscale::creaOfTheCustomersWindow()
{
    test::Fixture f;
    registerFiscalCodeWindow();
    QPointer<Clienti> clienti = new Clienti;
    clienti->resize(1100, 720);
    clienti->show();
    QVERIFY(QTest::qWaitForWindowActive(clienti));
    clienti->activate();
    QTest::mouseClick(child<QPushButton>(clienti, "nw"), Qt::LeftButton);
    clienti->cognome()->setText(QStringLiteral("Verdi"));
    clienti->nome()->setText(QStringLiteral("Luca"));
    QTest::mouseClick(child<QPushButton>(clienti, "crea"), Qt::LeftButton);

    QPointer<CFiscale> w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* c = qobject_cast<CFiscale*>(top))
            w = c;
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(child<QLineEdit>(w, "Text2")->text(), QStringLiteral("Verdi"));
    QTest::mouseClick(child<QRadioButton>(w, "fem"), Qt::LeftButton);
    type(w, "DATAN", QStringLiteral("050580"));
    QTest::keyClick(child<QLineEdit>(w, "DATAN"), Qt::Key_Return);
    type(w, "Text4", QStringLiteral("milano"));
    QTest::mouseClick(child<QPushButton>(w, "command2"), Qt::LeftButton);
    QTRY_VERIFY(!w);
    QCOMPARE(clienti->cf()->text(), QStringLiteral("VRDLCU80E45F205I"));
    QTRY_COMPARE(clienti->focusWidget(), clienti->piva());
    delete clienti;
}

// Places of birth beyond today's towns: a foreign state, a former municipality that the birth
// date picks, a name of two places that the date or else the user picks through the input box,
// a typed code.
void TestCFiscale::placesOfBirth()
{
    test::Fixture f;
    Caller caller;
    caller.box("cognome")->setText(QStringLiteral("Müller"));
    caller.box("nome")->setText(QStringLiteral("José"));
    caller.show();
    QPointer<CFiscale> w = openCFiscale(&caller);
    QVERIFY(QTest::qWaitForWindowActive(w));
    QCOMPARE(f.messages().shown.size(), 2);   // one accented letter each
    f.messages().clear();
    type(w, "DATAN", QStringLiteral("190371"));
    test::enter(w, "DATAN");
    QCOMPARE(code(w).left(11), QStringLiteral("MLLJSO71C19"));

    const struct {
        const char* typed;
        const char* answer;    // for the input box; null when none may be asked
        const char* code;
        const char* prov;
    } kCases[] = {
        {"FRANCIA", nullptr, "Z110", "EE"},
        {"Sovizzo", nullptr, "I879", "VI"},     // merged in 2024: born in 1971, the former one
        {"Bardello", nullptr, "A645", "VA"},    // merged away in 2023
        {"Castro", nullptr, "C337", "BG"},      // Castro (LE) exists since 1975
        {"Peglio", "2", "G416", "PU"},          // Peglio (CO) and Peglio (PU)
        {"H501 ", nullptr, "H501", ""},
    };
    for (const auto& c : kCases) {
        f.messages().clear();
        if (c.answer)
            f.messages().answerInput(QString::fromLatin1(c.answer));
        type(w, "Text4", QString::fromUtf8(c.typed));
        test::enter(w, "Text4");
        test::settle();
        QCOMPARE(code(w).mid(11, 4), QLatin1String(c.code));
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Z0-9]{16}$")).match(code(w)).hasMatch(), qPrintable(code(w)));
        QCOMPARE(fiscal::fiscalCodeFault(code(w)), QString());
        QCOMPARE(child<QLabel>(w, "pprov")->text(), QLatin1String(c.prov));
        if (c.answer) {
            QCOMPARE(f.messages().shown.size(), 1);
            QCOMPARE(f.messages().shown.first().title, QStringLiteral("Luogo di nascita"));
            QVERIFY(f.messages().lastText().contains(QStringLiteral("2 - Peglio (PU) G416")));
        } else {
            QVERIFY2(f.messages().shown.isEmpty(), qPrintable(f.messages().texts().join(u'|')));
        }
    }

    // The choice holds while the name stays; no answer leaves the place unknown.
    type(w, "Text4", QStringLiteral("Peglio"));
    test::enter(w, "Text4");
    test::settle();
    QCOMPARE(code(w).mid(11, 4), QStringLiteral("G416"));
    QVERIFY(f.messages().shown.isEmpty());

    // The birth date changed after the town: the date picks again.
    type(w, "Text4", QStringLiteral("Sovizzo"));
    QCOMPARE(code(w).mid(11, 4), QStringLiteral("I879"));
    type(w, "DATAN", QStringLiteral("010525"));
    test::enter(w, "DATAN");
    QCOMPARE(code(w).mid(6, 9), QStringLiteral("25E01M436"));

    // Calliano (TN), and Calliano Monferrato under its former name: no answer leaves "XXXX",
    // and "Assegna" asks once more before handing the code over.
    f.messages().clear();
    type(w, "Text4", QStringLiteral("Calliano"));
    test::enter(w, "Text4");
    test::settle();
    QCOMPARE(f.messages().shown.size(), 1);
    QCOMPARE(code(w).mid(11, 4), QStringLiteral("XXXX"));
    f.messages().answerInput(QStringLiteral("B418"));
    QTest::mouseClick(child<QPushButton>(w, "command2"), Qt::LeftButton);
    QTRY_VERIFY(!w);
    QCOMPARE(f.messages().shown.size(), 2);
    QCOMPARE(caller.box("cf")->text().left(15), QStringLiteral("MLLJSO25E01B418"));
}

// Tab walks the boxes as they read, top to bottom, then the sex, then the buttons, and comes back
// to the surname; the window opens on the surname. Inside the main window, as the user sees it.
void TestCFiscale::tabFollowsReadingOrder()
{
    test::Fixture f;
    MainWindow::setPrinterCountOverride(1);
    MainWindow::setQuitHandler([] {});
    MainWindow main;
    main.resize(1200, 800);
    main.show();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    QPointer<CFiscale> w = openCFiscale(nullptr);
    test::settle();
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(w, "Text2"));
    child<QLineEdit>(w, "DATAN")->setText(QStringLiteral("19/03/71"));   // a date box left empty keeps the focus
    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        test::settle();
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{"Text2", "Text3", "DATAN", "Text4", "masc", "command2", "Command1", "Text2"}));
    w->close();
}

QTEST_MAIN(TestCFiscale)
#include "test_cfiscale.moc"
