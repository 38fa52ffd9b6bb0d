// An amount out of range that a window's handler let through is shown as "Importo troppo alto",
// and the program goes on.

#include "platform/decimal.h"
#include "platform/messages.h"
#include "platform/ui/guardedapplication.h"
#include "support/windowdriver.h"

#include <QPushButton>
#include <QtTest>

using namespace qv;

class TestGuardedApplication : public QObject {
    Q_OBJECT
private slots:
    void overflowInAHandlerIsShown();
};

void TestGuardedApplication::overflowInAHandlerIsShown()
{
    ScriptedMessages messages;
    Messages::setInstance(&messages);
    QWidget window;
    auto* total = new QPushButton(QStringLiteral("Totale"), &window);
    total->setObjectName(QStringLiteral("totale"));
    int clicks = 0;
    QObject::connect(total, &QPushButton::clicked, [&] {
        ++clicks;
        const Decimal row = Decimal::max();
        (void)(row + row); // the handler forgot to catch
    });
    window.show();

    QVERIFY(test::click(&window, QStringLiteral("totale")));
    QCOMPARE(clicks, 1);
    QCOMPARE(messages.shown.size(), 1);
    QCOMPARE(messages.shown[0].icon, MsgIcon::Error);
    QVERIFY2(messages.lastText().startsWith(QStringLiteral("Importo troppo alto\n")), qPrintable(messages.lastText()));
    // the program goes on: the next click is handled and reported again
    QVERIFY(test::click(&window, QStringLiteral("totale")));
    QCOMPARE(clicks, 2);
    QCOMPARE(messages.shown.size(), 2);
    Messages::setInstance(nullptr);
}

int main(int argc, char** argv)
{
    GuardedApplication app(argc, argv);
    TestGuardedApplication t;
    return QTest::qExec(&t, argc, argv);
}

#include "test_guardedapplication.moc"
