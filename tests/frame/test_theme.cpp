// Theme colours: unset colours take the default theme, so a new archive is readable; colours
// the user chose, black included, are kept.

#include "frame/theme.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

class TestTheme : public QObject {
    Q_OBJECT
private slots:
    void colours_data()
    {
        QTest::addColumn<QString>("insert");   // empty: no parameters record
        QTest::addColumn<QColor>("testo");
        QTest::addColumn<QColor>("campo");
        QTest::addColumn<QColor>("label");
        // The defaults are black text and labels with grey fields.
        const QColor black(0, 0, 0), grey(192, 192, 192);
        QTest::newRow("no record") << QString() << black << grey << black;
        // The field colour is not inserted and takes the default grey. The stored integers pack
        // red in the low byte, green in the next and blue in the third, so 255 is red and 65280 is
        // green.
        QTest::newRow("field colour empty") << QStringLiteral("INSERT INTO PREFERENZE_EURO (COLORE_TESTO, COLORE_LABEL) VALUES (255, 65280)")
                                            << QColor(255, 0, 0) << grey << QColor(0, 255, 0);
        // A stored 0 is a chosen black and is kept. Only a colour with no value takes the default.
        QTest::newRow("black chosen") << QStringLiteral("INSERT INTO PREFERENZE_EURO (COLORE_TESTO, COLORE_CAMPO, COLORE_LABEL) VALUES (0, 0, 0)")
                                      << black << black << black;
        QTest::newRow("blue fields") << QStringLiteral("INSERT INTO PREFERENZE_EURO (COLORE_TESTO, COLORE_CAMPO, COLORE_LABEL) VALUES (16777215, 16711680, 0)")
                                     << QColor(255, 255, 255) << QColor(0, 0, 255) << black;
    }

    void colours()
    {
        QFETCH(QString, insert);
        QFETCH(QColor, testo);
        QFETCH(QColor, campo);
        QFETCH(QColor, label);
        test::Fixture f;
        if (!insert.isEmpty())
            QVERIFY(f.db().exec(insert));
        const ThemeColors t = loadTheme(f.db());
        QCOMPARE(t.testo, testo);
        QCOMPARE(t.campo, campo);
        QCOMPARE(t.label, label);
        // A colour read from an integer converts back to the same integer.
        QCOMPARE(longFromColor(colorFromLong(12632256)), qint64(12632256));
    }
};

QTEST_GUILESS_MAIN(TestTheme)
#include "test_theme.moc"
