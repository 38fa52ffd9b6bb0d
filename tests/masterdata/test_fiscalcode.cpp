// The fiscal code, position by position and whole.

#include "masterdata/fiscalcode/birthplace.h"
#include "masterdata/fiscalcode/codechecks.h"
#include "masterdata/fiscalcode/fiscalcode.h"

#include <QtTest>

using namespace qv::fiscal;
using qv::PlaceCode;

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
    void onlyLettersAToZ();
    void placeOfBirth_data();
    void placeOfBirth();
    void choosingAmongPlaces();
    void typedCodeChecks_data();
    void typedCodeChecks();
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
    // Only letters A-Z: accented ones as their base letter, other signs skipped.
    QTest::newRow("hyphen") << "surname" << "RIVA-ROSSI" << false << "RVR";
    QTest::newRow("È is a vowel") << "surname" << "BENÈ" << false << "BNE";
    QTest::newRow("Ü is a vowel") << "surname" << "MÜLLER" << false << "MLL";
    QTest::newRow("ß is no letter of the code") << "surname" << "STRAßE" << false << "STR";
    QTest::newRow("digit") << "name" << "LUIGI2" << false << "LGU";
    QTest::newRow("é is a vowel") << "name" << "José" << false << "JSO";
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
    QTest::newRow("H501 typed with blanks") << "town" << " H501 " << false << "H501";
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
        QCOMPARE(towns.asked.isEmpty(), isTypedTownCode(input.trimmed().toUpper()));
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
    QCOMPARE(accentedLetterCount(QStringLiteral("NICCOLÒ José MÜLLER")), 3);
    QCOMPARE(accentedLetterCount(QStringLiteral("D'Angelo-Riva 2°")), 0);
}

// Whatever a name holds, the code holds only A-Z and digits, and passes the typed-code check.
void TestFiscalCode::onlyLettersAToZ()
{
    const QString code = fiscalCode(QStringLiteral("Ø'Brien-Smith 3°"), QStringLiteral("Zoë Ågot"), QDate(1971, 3, 19),
                                    false, QStringLiteral("Z404"));
    QCOMPARE(code, QStringLiteral("BRNZGT71C19Z404") + checkCharacter(code));
    QCOMPARE(fiscalCodeFault(code), QString());
}

namespace {

PlaceCode place(const char* name, const char* prov, const char* code, QDate dal, QDate al = {})
{
    return PlaceCode{QString::fromUtf8(name), QLatin1String(prov), QLatin1String(code), dal, al, !al.isValid()};
}

// Two towns of one name merged into a third of the same name, and two towns of another name.
std::vector<PlaceCode> fakePlaces(const QString& name)
{
    if (name == QLatin1String("SOVIZZO"))
        return {place("Sovizzo", "VI", "I879", QDate(1866, 11, 19), QDate(2024, 1, 22)),
                place("Sovizzo", "VI", "M436", QDate(2024, 1, 22))};
    if (name == QLatin1String("PEGLIO"))
        return {place("Peglio", "CO", "G415", QDate(1861, 3, 17)), place("Peglio", "PU", "G416", QDate(1861, 3, 17))};
    if (name == QLatin1String("FRANCIA"))
        return {place("Francia", "EE", "Z110", QDate(1861, 1, 1))};
    // A town and a foreign state of one name; the state's beginning is not known (1861 stands
    // for that), the town's is.
    if (name == QLatin1String("PALAU"))
        return {place("Palau", "EE", "Z734", QDate(1861, 1, 1)), place("Palau", "SS", "G258", QDate(1959, 4, 8))};
    return {};
}

} // namespace

void TestFiscalCode::placeOfBirth_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("birth");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("choices");

    const QDate none;
    QTest::newRow("one place") << "Francia" << QDate(1971, 3, 19) << "Z110" << QStringList{};
    QTest::newRow("one place, no date yet") << "francia " << none << "Z110" << QStringList{};
    QTest::newRow("former, by the date") << "Sovizzo" << QDate(1971, 3, 19) << "I879" << QStringList{};
    QTest::newRow("current, by the date") << "Sovizzo" << QDate(2025, 5, 1) << "M436" << QStringList{};
    QTest::newRow("the day of the merger: both") << "Sovizzo" << QDate(2024, 1, 22) << "XXXX" << QStringList{"I879", "M436"};
    QTest::newRow("no date: both") << "Sovizzo" << none << "XXXX" << QStringList{"I879", "M436"};
    QTest::newRow("both valid") << "Peglio" << QDate(1971, 3, 19) << "XXXX" << QStringList{"G415", "G416"};
    QTest::newRow("before any of them: all") << "Sovizzo" << QDate(1800, 1, 1) << "XXXX" << QStringList{"I879", "M436"};
    QTest::newRow("unknown") << "Atlantide" << none << "XXXX" << QStringList{};
    QTest::newRow("town and state both valid: the town") << "Palau" << QDate(1971, 3, 19) << "G258" << QStringList{};
    QTest::newRow("state valid only by its unknown start: ask") << "Palau" << QDate(1935, 6, 1) << "XXXX"
                                                                << QStringList{"Z734", "G258"};
    QTest::newRow("typed code, blanks around") << " h501 " << none << "H501" << QStringList{};
}

void TestFiscalCode::placeOfBirth()
{
    QFETCH(QString, typed);
    QFETCH(QDate, birth);
    QFETCH(QString, code);
    QFETCH(QStringList, choices);
    const BirthPlace p = birthPlace(typed, birth.isValid() ? std::optional<QDate>(birth) : std::nullopt, fakePlaces);
    QCOMPARE(p.code, code);
    QStringList offered;
    for (const PlaceCode& c : p.choices)
        offered << c.codice;
    QCOMPARE(offered, choices);
}

// The question numbers the places; the answer is a number or a code, anything else nothing.
void TestFiscalCode::choosingAmongPlaces()
{
    const std::vector<PlaceCode> choices = fakePlaces(QStringLiteral("SOVIZZO"));
    const QString question = choiceQuestion(QStringLiteral("Sovizzo"), choices);
    QVERIFY(question.contains(QStringLiteral("1 - Sovizzo (VI) I879, dal 19/11/1866 al 22/01/2024")));
    QVERIFY(question.contains(QStringLiteral("2 - Sovizzo (VI) M436, dal 22/01/2024")));
    QCOMPARE(chosenCode(QStringLiteral(" 2 "), choices), std::optional<QString>(QStringLiteral("M436")));
    QCOMPARE(chosenCode(QStringLiteral("i879"), choices), std::optional<QString>(QStringLiteral("I879")));
    for (const char* wrong : {"0", "3", "", "H501", "Sovizzo"})
        QCOMPARE(chosenCode(QLatin1String(wrong), choices), std::nullopt);
}

void TestFiscalCode::typedCodeChecks_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("fault");   // a part of the message; empty when it passes

    QTest::newRow("empty") << "cf" << "" << "";
    QTest::newRow("right") << "cf" << "RSSMRA71C19H501T" << "";
    QTest::newRow("lower case, blanks") << "cf" << " rssmra71c19h501t " << "";
    QTest::newRow("omocodia in the place") << "cf" << "RSSMRA71C19H50ML" << "";
    QTest::newRow("omocodia in the year") << "cf" << "RSSMRA7MC19H501E" << "";
    QTest::newRow("omocodia in the day") << "cf" << "RSSMRA71C1VH501I" << "";
    QTest::newRow("check character") << "cf" << "RSSMRA71C19H501X"
                                     << "Il carattere di controllo del codice fiscale non è corretto";
    QTest::newRow("month letter") << "cf" << "RSSMRA71F19H501T" << "mese";
    QTest::newRow("year") << "cf" << "RSSMRA7AC19H501T" << "anno";
    QTest::newRow("day 32") << "cf" << "RSSMRA71C32H501T" << "giorno";
    QTest::newRow("day 00") << "cf" << "RSSMRA71C00H501T" << "giorno";
    QTest::newRow("30 February") << "cf" << "RSSMRA71B30H501?" << "giorno";
    QTest::newRow("31 February, woman") << "cf" << "RSSMRA71B71H501?" << "giorno";
    QTest::newRow("29 February, not a leap year") << "cf" << "RSSMRA71B29H501?" << "giorno";
    QTest::newRow("29 February, leap year") << "cf" << "RSSMRA72B29H501?" << "";
    QTest::newRow("29 February, leap year in substitutes") << "cf" << "RSSMRA7NB29H501?" << "";
    QTest::newRow("31 April") << "cf" << "RSSMRA71D31H501?" << "giorno";
    QTest::newRow("30 April") << "cf" << "RSSMRA71D30H501?" << "";
    QTest::newRow("31 December, woman") << "cf" << "RSSMRA71T71H501?" << "";
    QTest::newRow("unknown place code") << "cf" << "RSSMRA71C19Z999?" << "Z999";
    QTest::newRow("unknown place code, substitutes") << "cf" << "RSSMRA71C19Z9VV?" << "Z999";
    QTest::newRow("place") << "cf" << "RSSMRA71C19HX01T" << "luogo";
    QTest::newRow("XXXX place") << "cf" << "RSSMRA71C19XXXXR" << "luogo";
    QTest::newRow("digit among the name") << "cf" << "RSS0RA71C19H501T" << "primi sei";
    QTest::newRow("sign") << "cf" << "RV-MRA71C19H501T" << "non ammesso";
    QTest::newRow("15 characters") << "cf" << "RSSMRA71C19H501" << "16 caratteri";
    QTest::newRow("company, 11 digits") << "cf" << "12345678903" << "";
    QTest::newRow("company, wrong digit") << "cf" << "12345678901" << "controllo";
    QTest::newRow("VAT empty") << "piva" << "" << "";
    QTest::newRow("VAT right") << "piva" << "12345678903" << "";
    QTest::newRow("VAT right, blanks") << "piva" << " 00743110157 " << "";
    QTest::newRow("VAT check digit") << "piva" << "12345678901" << "La cifra di controllo della partita IVA non è corretta";
    QTest::newRow("VAT 10 digits") << "piva" << "1234567890" << "11 cifre";
    QTest::newRow("VAT letters") << "piva" << "IT12345678903" << "11 cifre";
    QTest::newRow("VAT zeros") << "piva" << "00000000000" << "zeri";
}

void TestFiscalCode::typedCodeChecks()
{
    QFETCH(QString, kind);
    QFETCH(QString, value);
    QFETCH(QString, fault);
    // "?" at the end stands for the right check character.
    if (value.endsWith(u'?'))
        value = value.left(15) + checkCharacter(value.left(15) + u' ');
    // Every place code is known but Z999.
    const auto placeKnown = [](const QString& code) { return code != QLatin1String("Z999"); };
    const QString found = kind == QLatin1String("cf") ? fiscalCodeFault(value, placeKnown) : vatNumberFault(value);
    if (fault.isEmpty())
        QCOMPARE(found, QString());
    else
        QVERIFY2(found.contains(fault), qPrintable(found));
}

QTEST_GUILESS_MAIN(TestFiscalCode)
#include "test_fiscalcode.moc"
