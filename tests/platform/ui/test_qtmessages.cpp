// The input box shows its whole title and prompt: a short title is not cut to "Nome …entivo" by
// a box sized for its one-line prompt, and a prompt of many lines is shown whole.

#include "platform/ui/qtmessages.h"

#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace qv;

class TestQtMessages : public QObject {
    Q_OBJECT
private slots:
    void inputShowsItsWholeTitleAndPrompt_data();
    void inputShowsItsWholeTitleAndPrompt();
};

void TestQtMessages::inputShowsItsWholeTitleAndPrompt_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::newRow("short title and prompt") << "Nome preventivo" << "Nome preventivo";
    QTest::newRow("long title") << "Luogo di nascita della persona a cui si intesta il codice fiscale" << "Numero:";
    QTest::newRow("prompt of many lines")
        << "Luogo di nascita"
        << "Più luoghi si chiamano \"Palau\". Scrivere il numero del luogo di nascita:\n"
           "1 - Palau (EE) Z734\n2 - Palau (SS) G258, dal 08/04/1959";
}

void TestQtMessages::inputShowsItsWholeTitleAndPrompt()
{
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QtMessages messages;
    int titleRoom = -1;
    bool promptWhole = false;
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // The title bar holds the icon and three buttons beside the title.
        const int titleWidth = QFontMetrics(QApplication::font()).horizontalAdvance(title);
        titleRoom = dlg->width() - titleWidth;
        for (QLabel* label : dlg->findChildren<QLabel*>())
            if (label->text() == prompt)
                promptWhole = label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                                : label->width() >= label->sizeHint().width();
        dlg->reject();
    });
    QCOMPARE(messages.input(prompt, title, QString()), std::nullopt);
    QVERIFY2(titleRoom >= 120, qPrintable(QString::number(titleRoom)));
    QVERIFY(promptWhole);
}

QTEST_MAIN(TestQtMessages)
#include "test_qtmessages.moc"
