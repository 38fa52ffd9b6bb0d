// The payment panel driven as a user does: each option gives its payment and shows its date in
// the right box, three instalments of 100,00 show 33,33 and three dates, a number that cannot be
// chosen gives no payment and empty boxes, an option after instalments (and back) leaves nothing
// of the other behind, the dates follow their pickers, and a new document starts clean.

#include "printing/ui/paymentpanel.h"
#include "support/tabchain.h"
#include "support/windowdriver.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// The document date and today given to every panel through prepara; the deferred options count
// from kDocumento (30 gg from 31/01/2026 is expected as 28/02/2026, 60 gg as 31/03/2026, 90 gg as
// 30/04/2026).
const QDate kDocumento(2026, 1, 31);
const QDate kOggi(2026, 2, 10);

// Dates are compared as text in the form the panel shows them, so the expected strings below are
// written dd/MM/yyyy.
QString d(const QDate& date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

// Every box the panel fills by itself, in reading order, an empty one as "-".
QString caselle(QWidget* panel)
{
    QStringList out;
    // The order is three single-date boxes, the instalment amount, then six instalment dates: ten
    // fields in all, which is why kVuote has ten dashes and each expected string has ten words.
    for (const char* name : {"rata1", "rata2", "rata3", "importo_rata", "rata_1", "rata_2", "rata_3", "rata_4", "rata_5", "rata_6"}) {
        const QString t = text(panel, QString::fromLatin1(name));
        out << (t.isEmpty() ? QStringLiteral("-") : t);
    }
    return out.join(QLatin1Char(' '));
}

// What caselle returns when the panel has filled no box at all.
const QString kVuote = QStringLiteral("- - - - - - - - - -");

// The six due dates of a payment, an empty one as "-".
QString scadenze(const Payment& p)
{
    // The expected strings all have six words, so a payment with a different number of due dates
    // fails the comparison just as a wrong date does.
    QStringList out;
    for (const QDate& date : p.dueDates)
        out << (date.isValid() ? d(date) : QStringLiteral("-"));
    return out.join(QLatin1Char(' '));
}

QString opzioniScelte(QWidget* panel)
{
    // The object names of the checked radio buttons, space-joined; an empty result is how the
    // tests prove that no option is still chosen after instalments were typed.
    QStringList out;
    for (QRadioButton* b : panel->findChildren<QRadioButton*>())
        if (b->isChecked())
            out << b->objectName();
    return out.join(QLatin1Char(' '));
}

void setDate(QWidget* panel, const char* picker, const QDate& date)
{
    child<QDateEdit>(panel, QString::fromLatin1(picker))->setDate(date);
}

Decimal importo(const char* italian)
{
    // Dereferenced unchecked, so only for well-formed Italian literals such as "100,00" or
    // "1.250,00" (dot for thousands, comma for decimals).
    return *Decimal::parse(QString::fromUtf8(italian));
}

// A panel shown and active, prepared for an invoice of 100,00 dated 31/01/2026, today 10/02/2026.
struct Pannello {
    PaymentPanel panel;
    Pannello()
    {
        // prepara runs before show, so the panel is first displayed already holding the amount and
        // dates.
        panel.prepara(importo("100,00"), kDocumento, kOggi);
        panel.resize(panel.sizeHint());
        panel.show();
        // Clicks and typed keys go to the active window; if activation fails the test only warns
        // and carries on, and later comparisons show the failure.
        if (!QTest::qWaitForWindowActive(&panel))
            qWarning("payment panel not active");
    }
    QWidget* operator->() { return &panel; }
    // Lets a Pannello be passed straight to click, type, text and the other helpers that take a
    // QWidget*.
    operator QWidget*() { return &panel; }
};

} // namespace

class TestPaymentPanel : public QObject {
    Q_OBJECT
private slots:
    void options_data();
    void options();
    void threeInstalmentsOfAHundred();
    void countsThatCannotBeChosen_data();
    void countsThatCannotBeChosen();
    void switchingLeavesNothingBehind();
    void datesFollowTheirPickers();
    void newDocumentStartsClean();
    void tabFollowsReadingOrder();
};

void TestPaymentPanel::options_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("dueDates");
    QTest::addColumn<QString>("boxes");
    // POS is paid on 20/02 and the card on 21/02, so that a swapped picker shows.
    QTest::newRow("Contanti") << "Option1" << "CONTANTI" << "- - - - - -" << kVuote;
    // The due date comes from the picker set in options(), not from kOggi, which shows the picker
    // belongs to the option.
    QTest::newRow("POS") << "Option2" << "POS" << "20/02/2026 - - - - -" << kVuote;
    QTest::newRow("Carta di credito") << "Option3" << "CARTA CRED" << "21/02/2026 - - - - -" << kVuote;
    QTest::newRow("30 gg: end of February") << "Option4" << "30 gg da f" << "28/02/2026 - - - - -"
                                            << "28/02/2026 - - - - - - - - -";
    // Each deferred option writes its date into its own box: 60 gg uses the second of the three,
    // 90 gg the third.
    QTest::newRow("60 gg") << "Option5" << "60 gg da f" << "- 31/03/2026 - - - -"
                           << "- 31/03/2026 - - - - - - - -";
    QTest::newRow("90 gg") << "Option6" << "90 gg da f" << "- - 30/04/2026 - - -"
                           << "- - 30/04/2026 - - - - - - -";
}

void TestPaymentPanel::options()
{
    QFETCH(QString, option);
    QFETCH(QString, code);
    QFETCH(QString, dueDates);
    QFETCH(QString, boxes);
    Pannello p;
    // The pickers are set before the spy exists, so the single signal counted below comes from the
    // click alone.
    setDate(p, "DTPicker1", QDate(2026, 2, 20));
    setDate(p, "DTPicker2", QDate(2026, 2, 21));
    QVERIFY(!p.panel.pagamento());
    QSignalSpy scelta(&p.panel, &PaymentPanel::sceltaCambiata);

    click(p, option);
    QCOMPARE(scelta.count(), 1);
    const std::optional<Payment> pay = p.panel.pagamento();
    QVERIFY(pay);
    QCOMPARE(pay->code, code);
    QCOMPARE(scadenze(*pay), dueDates);
    QCOMPARE(pay->instalmentText, QString());
    QCOMPARE(caselle(p), boxes);
    QCOMPARE(text(p, QStringLiteral("importo")), QStringLiteral("100,00"));
}

void TestPaymentPanel::threeInstalmentsOfAHundred()
{
    Pannello p;
    // Instalments fall monthly from this start date: 15/01 gives 15/02, 15/03 and 15/04, and
    // 100,00 / 3 = 33,333 is shown as 33,33.
    setDate(p, "DTPicker3", QDate(2026, 1, 15));
    QSignalSpy scelta(&p.panel, &PaymentPanel::sceltaCambiata);

    type(p, QStringLiteral("nr"), QStringLiteral("3"));
    QCOMPARE(scelta.count(), 1);
    QCOMPARE(caselle(p), QStringLiteral("- - - 33,33 15/02/2026 15/03/2026 15/04/2026 - - -"));
    const std::optional<Payment> pay = p.panel.pagamento();
    QVERIFY(pay);
    QCOMPARE(pay->instalments, 3);
    QCOMPARE(pay->code, QStringLiteral("3 RATE"));
    QCOMPARE(pay->instalmentText, QStringLiteral("33,33"));
    QCOMPARE(scadenze(*pay), QStringLiteral("15/02/2026 15/03/2026 15/04/2026 - - -"));

    // The box takes one digit: a 6 typed after the 3 does not make 36, nor 6.
    type(p, QStringLiteral("nr"), QStringLiteral("36"));
    QCOMPARE(text(p, QStringLiteral("nr")), QStringLiteral("3"));
    QCOMPARE(p.panel.pagamento()->instalments, 3);
}

void TestPaymentPanel::countsThatCannotBeChosen_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("inBox");
    // The box keeps 7, 9 and 0 as typed, yet the panel offers no payment for them; a letter never
    // reaches the box at all.
    QTest::newRow("7") << "7" << "7";
    QTest::newRow("9") << "9" << "9";
    QTest::newRow("0") << "0" << "0";
    QTest::newRow("a letter is not taken") << "a" << "";
}

void TestPaymentPanel::countsThatCannotBeChosen()
{
    QFETCH(QString, typed);
    QFETCH(QString, inBox);
    Pannello p;
    click(p, QStringLiteral("Option4"));
    // A valid choice is made before the spy starts, so the one signal expected later reports
    // losing it.
    type(p, QStringLiteral("nr"), QStringLiteral("5"));
    QSignalSpy scelta(&p.panel, &PaymentPanel::sceltaCambiata);

    type(p, QStringLiteral("nr"), typed);
    QCOMPARE(text(p, QStringLiteral("nr")), inBox);
    QVERIFY(!p.panel.pagamento());
    QCOMPARE(caselle(p), kVuote);
    QCOMPARE(opzioniScelte(p), QString());
    QCOMPARE(scelta.count(), 1); // the print window learns that nothing is chosen any more
}

void TestPaymentPanel::switchingLeavesNothingBehind()
{
    Pannello p;
    // The instalment start is whatever DTPicker3 holds after prepara; with today 10/02/2026, two
    // instalments fall on 10/03 and 10/04 at 50,00 each.
    const QDate start = child<QDateEdit>(p, QStringLiteral("DTPicker3"))->date();

    click(p, QStringLiteral("Option4"));
    type(p, QStringLiteral("nr"), QStringLiteral("2"));
    QCOMPARE(opzioniScelte(p), QString());
    QCOMPARE(caselle(p), QStringLiteral("- - - 50,00 10/03/2026 10/04/2026 - - - -"));
    QCOMPARE(p.panel.pagamento(), instalmentPayment(2, importo("100,00"), start));

    click(p, QStringLiteral("Option6"));
    // Choosing an option empties the instalment count, and the boxes keep only the option's own
    // date.
    QCOMPARE(text(p, QStringLiteral("nr")), QString());
    QCOMPARE(caselle(p), QStringLiteral("- - 30/04/2026 - - - - - - -"));
    // Deferred options take no picker date ({}), while POS below takes kOggi, the value its picker
    // holds after prepara.
    QCOMPARE(p.panel.pagamento(), optionPayment(PaymentOption::Giorni90, kDocumento, {}));

    click(p, QStringLiteral("Option2"));
    QCOMPARE(caselle(p), kVuote);
    QCOMPARE(p.panel.pagamento(), optionPayment(PaymentOption::Pos, kDocumento, kOggi));

    // The same option chosen again after instalments counts again.
    click(p, QStringLiteral("Option4"));
    type(p, QStringLiteral("nr"), QStringLiteral("4"));
    // Typing 4 had unchecked Option4, so clicking it again checks it once more and gives its
    // payment.
    click(p, QStringLiteral("Option4"));
    QCOMPARE(opzioniScelte(p), QStringLiteral("Option4"));
    QCOMPARE(caselle(p), QStringLiteral("28/02/2026 - - - - - - - - -"));
    QCOMPARE(p.panel.pagamento(), optionPayment(PaymentOption::Giorni30, kDocumento, {}));
}

void TestPaymentPanel::datesFollowTheirPickers()
{
    Pannello p;
    click(p, QStringLiteral("Option3"));
    QSignalSpy scelta(&p.panel, &PaymentPanel::sceltaCambiata);
    // While the card is chosen, moving POS's picker must not signal; only DTPicker2 feeds the
    // card's due date.
    setDate(p, "DTPicker1", QDate(2026, 3, 1)); // the POS date: not the card's
    QCOMPARE(scelta.count(), 0);
    setDate(p, "DTPicker2", QDate(2026, 3, 5));
    QCOMPARE(scelta.count(), 1);
    QCOMPARE(p.panel.pagamento()->dueDates[0], QDate(2026, 3, 5));

    type(p, QStringLiteral("nr"), QStringLiteral("2"));
    // A start of 31/01 clamps to the month's end: 28/02, then 31/03.
    setDate(p, "DTPicker3", QDate(2026, 1, 31));
    QCOMPARE(caselle(p), QStringLiteral("- - - 50,00 28/02/2026 31/03/2026 - - - -"));
    QCOMPARE(scadenze(*p.panel.pagamento()), QStringLiteral("28/02/2026 31/03/2026 - - - -"));
}

void TestPaymentPanel::newDocumentStartsClean()
{
    // The loop runs once from a chosen option and once from typed instalments, so both kinds of
    // choice are shown to be cleared by prepara.
    for (const QString& choice : {QStringLiteral("Option4"), QStringLiteral("3")}) {
        Pannello p;
        if (choice.startsWith(QLatin1String("Option")))
            click(p, choice);
        else
            type(p, QStringLiteral("nr"), choice);
        QVERIFY(p.panel.pagamento());
        QSignalSpy scelta(&p.panel, &PaymentPanel::sceltaCambiata);

        const QDate documento(2026, 3, 10), oggi(2026, 3, 12);
        // A second prepara stands for a new document: it emits one signal, clears the choice and
        // the boxes and moves all three pickers to the new today.
        p.panel.prepara(importo("1.250,00"), documento, oggi);
        QCOMPARE(scelta.count(), 1);
        QVERIFY(!p.panel.pagamento());
        QCOMPARE(opzioniScelte(p), QString());
        QCOMPARE(text(p, QStringLiteral("nr")), QString());
        QCOMPARE(caselle(p), kVuote);
        QCOMPARE(text(p, QStringLiteral("importo")), QStringLiteral("1.250,00"));
        for (const char* picker : {"DTPicker1", "DTPicker2", "DTPicker3"})
            QCOMPARE(child<QDateEdit>(p, QString::fromLatin1(picker))->date(), oggi);

        // The new document's date and total are the ones that count.
        click(p, QStringLiteral("Option4"));
        // 30 gg from the new document date 10/03/2026 gives 10/04/2026.
        QCOMPARE(caselle(p), QStringLiteral("10/04/2026 - - - - - - - - -"));
        type(p, QStringLiteral("nr"), QStringLiteral("2"));
        // 1.250,00 / 2 = 625,00, computed from the new total rather than the earlier 100,00.
        QCOMPARE(text(p, QStringLiteral("importo_rata")), QStringLiteral("625,00"));
    }
}

void TestPaymentPanel::tabFollowsReadingOrder()
{
    Pannello p;
    // An empty string means tabOrderProblem found nothing wrong in the tab chain starting at
    // DTPicker1.
    QCOMPARE(tabOrderProblem(p, child(p, QStringLiteral("DTPicker1"))), QString());
}

QTEST_MAIN(TestPaymentPanel)
#include "test_paymentpanel.moc"
