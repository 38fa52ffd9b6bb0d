// The fiscal code, position by position and whole.

#include "masterdata/fiscalcode/fiscalcode.h"

#include <QtTest>

using namespace qv::fiscal;

namespace {

// Town look-up that knows two names, and says which names it was asked for.
struct FakeTowns {
    QStringList asked;
    QString operator()(const QString& name)
    {
        asked << name;
        if (name == QLatin1String("ROMA"))
            return QStringLiteral("H501");
        if (name == QLatin1String("H000"))
            return QStringLiteral("Z999");
        return {};
    }
};

} // namespace

class TestFiscalCode : public QObject {
    Q_OBJECT
private slots:
    void parts_data();
    void parts();
    void datePositionsFollowTheSex();
    void dateBox();
    void checkCharacterNeedsSixteen();
    void accentedLetters();
};

void TestFiscalCode::parts_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("female");
    QTest::addColumn<QString>("expected");

    // Surname: consonants, then vowels, then X; blanks and "°" skipped.
    QTest::newRow("ROSSI") << "surname" << "ROSSI" << false << "RSS";
    QTest::newRow("DE LUCA") << "surname" << "DE LUCA" << false << "DLC";
    QTest::newRow("D°ANGELO") << "surname" << "D°ANGELO" << false << "DNG";
    QTest::newRow("D'Angelo typed") << "surname" << "D'Angelo" << false << "DNG";
    QTest::newRow("FO") << "surname" << "FO" << false << "FOX";
    QTest::newRow("empty surname") << "surname" << "" << false << "XXX";
    QTest::newRow("lower case") << "surname" << "bianchi" << false << "BNC";
    // First name: 1st, 3rd and 4th consonant when there are four or more.
    QTest::newRow("GIANFRANCO") << "name" << "GIANFRANCO" << false << "GFR";
    QTest::newRow("MARCO") << "name" << "MARCO" << false << "MRC";
    QTest::newRow("LUCA") << "name" << "LUCA" << false << "LCU";
    QTest::newRow("EVA") << "name" << "EVA" << false << "VEA";
    QTest::newRow("ANNA MARIA") << "name" << "ANNA MARIA" << false << "NMR";
    QTest::newRow("empty name") << "name" << "" << false << "XXX";
    // Date: year, month letter, day (plus 40 for women).
    QTest::newRow("190371 male") << "date" << "19/03/71" << false << "71C19";
    QTest::newRow("190371 female") << "date" << "19/03/71" << true << "71C59";
    QTest::newRow("05/03/71 female") << "date" << "05/03/71" << true << "71C45";
    QTest::newRow("05/03/71 male") << "date" << "05/03/71" << false << "71C05";
    QTest::newRow("December") << "date" << "24/12/85" << false << "85T24";
    QTest::newRow("June, July") << "date" << "01/06/00" << false << "00H01";
    // Town: a typed code is used as it is; anything else is looked up.
    QTest::newRow("H501 typed") << "town" << "H501" << false << "H501";
    QTest::newRow("h501 typed") << "town" << "h501" << false << "H501";
    QTest::newRow("H000 is a name") << "town" << "H000" << false << "Z999";
    QTest::newRow("Roma") << "town" << "Roma" << false << "H501";
    QTest::newRow("unknown town") << "town" << "Atlantide" << false << "XXXX";
    QTest::newRow("ROMA is no code") << "town" << "ROMA" << false << "H501";
    // Whole codes: surname|name|birth date|town code.
    QTest::newRow("RSSMRA71C19H501T") << "code" << "ROSSI|MARIO|19/03/1971|H501" << false << "RSSMRA71C19H501T";
    QTest::newRow("Rossi Maria") << "code" << "Rossi|Maria|19/03/1971|H501" << true << "RSSMRA71C59H501X";
    QTest::newRow("Milano, woman") << "code" << "Bianchi|Giulia|24/12/1985|F205" << true << "BNCGLI85T64F205I";
    QTest::newRow("Milano, early day") << "code" << "Verdi|Luca|05/05/1980|F205" << true << "VRDLCU80E45F205I";
    QTest::newRow("Napoli, 2000") << "code" << "Esposito|Salvatore|01/01/2000|F839" << false << "SPSSVT00A01F839G";
    QTest::newRow("Torino, leap day") << "code" << "D°Amico|Anna Maria|29/02/1996|L219" << true << "DMCNMR96B69L219I";
    QTest::newRow("unknown town") << "code" << "Rossi|Mario|19/03/1971|XXXX" << false << "RSSMRA71C19XXXXR";
}

void TestFiscalCode::parts()
{
    QFETCH(QString, what);
    QFETCH(QString, input);
    QFETCH(bool, female);
    QFETCH(QString, expected);

    if (what == QLatin1String("surname")) {
        QCOMPARE(surnamePart(input), expected);
    } else if (what == QLatin1String("name")) {
        QCOMPARE(firstNamePart(input), expected);
    } else if (what == QLatin1String("date")) {
        const auto p = datePart(input, female);
        QVERIFY(p);
        QCOMPARE(p->year + p->month + p->day, expected);
    } else if (what == QLatin1String("town")) {
        FakeTowns towns;
        QCOMPARE(townPart(input, std::ref(towns)), expected);
        // A typed code is never looked up.
        QCOMPARE(towns.asked.isEmpty(), isTypedTownCode(input.toUpper()));
    } else {
        const QStringList f = input.split(u'|');
        const QDate birth = QDate::fromString(f.at(2), QStringLiteral("dd/MM/yyyy"));
        const QString code = fiscalCode(f.at(0), f.at(1), birth, female, f.at(3));
        QCOMPARE(code, expected);
        QCOMPARE(checkCharacter(code), expected.back());
    }
}

void TestFiscalCode::datePositionsFollowTheSex()
{
    FiscalCodeDraft d;
    QCOMPARE(d.text(), QString(16, u' '));
    // A text that is not DD/MM/YY writes nothing.
    QVERIFY(!d.setDate(QStringLiteral("190371"), false));
    QCOMPARE(d.text(), QString(16, u' '));

    QVERIFY(d.setDate(QStringLiteral("05/03/71"), false));
    QCOMPARE(d.text().mid(6, 5), QStringLiteral("71C05"));
    d.setDate(QStringLiteral("05/03/71"), true);
    QCOMPARE(d.text().mid(9, 2), QStringLiteral("45"));
    d.setDate(QStringLiteral("05/03/71"), false);
    QCOMPARE(d.text().mid(9, 2), QStringLiteral("05"));

    // Unwritten positions stay blank, and every change recomputes the check character.
    d.setSurname(QStringLiteral("ROSSI"));
    d.setFirstName(QStringLiteral("MARIO"));
    d.setDate(QStringLiteral("19/03/71"), false);
    QCOMPARE(d.text(), QStringLiteral("RSSMRA71C19    ") + checkCharacter(QStringLiteral("RSSMRA71C19     ")));
    QVERIFY(d.setTownCode(QStringLiteral("H501")));
    QCOMPARE(d.text(), QStringLiteral("RSSMRA71C19H501T"));
    QVERIFY(!d.setTownCode(QStringLiteral("H501")));
}

void TestFiscalCode::dateBox()
{
    QCOMPARE(rewriteBoxDate(QStringLiteral("190371")), QStringLiteral("19/03/71"));
    QVERIFY(!isBoxDate(QStringLiteral("190371")));
    QVERIFY(isBoxDate(QStringLiteral("19/03/71")));
    QVERIFY(isBoxDate(QStringLiteral("29/02/00")));   // 2000 is a leap year
    QVERIFY(!isBoxDate(QStringLiteral("29/02/71")));
    QVERIFY(!isBoxDate(rewriteBoxDate(QStringLiteral("10371"))));
    QVERIFY(!isBoxDate(QString()));
}

void TestFiscalCode::checkCharacterNeedsSixteen()
{
    QCOMPARE(checkCharacter(QStringLiteral("RSSMRA71C19H501")), QChar(0));
    QCOMPARE(checkCharacter(QStringLiteral("RSSMRA71C19H501TT")), QChar(0));
    QCOMPARE(checkCharacter(QString(16, u' ')), QChar(u'A'));
}

void TestFiscalCode::accentedLetters()
{
    QCOMPARE(accentedLetterCount(QStringLiteral("Niccolò Forlì")), 2);
    QCOMPARE(accentedLetterCount(QStringLiteral("NICCOLO")), 0);
}

QTEST_GUILESS_MAIN(TestFiscalCode)
#include "test_fiscalcode.moc"
