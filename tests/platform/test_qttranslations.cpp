// Qt's own dialogs speak Italian whatever the system locale (the tests run under C).

#include "frame/ui/application.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void dialogsSpeakItalian()
    {
        QVERIFY(qv::installQtItalian(*QCoreApplication::instance()));
        QFileDialog files(nullptr, QString(), QString());
        files.setOption(QFileDialog::DontUseNativeDialog);
        files.setAcceptMode(QFileDialog::AcceptSave);
        bool lookIn = false;
        for (const QLabel* l : files.findChildren<QLabel*>())
            lookIn = lookIn || l->text() == QStringLiteral("Cerca in:");
        QVERIFY(lookIn);
        QColorDialog colours;
        colours.setOption(QColorDialog::DontUseNativeDialog);
        bool basic = false;
        for (const QLabel* l : colours.findChildren<QLabel*>())
            basic = basic || l->text() == QStringLiteral("Colori di &base");
        QVERIFY(basic);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sì"));
    }
};

QTEST_MAIN(TestQtTranslations)
#include "test_qttranslations.moc"
