// The procedure parameters and company data records: the rules of "Applica" and "Salva" and
// what reaches the archive.

#include "frame/parameters/companydata.h"
#include "frame/parameters/parametersstore.h"
#include "frame/parameters/procedureparameters.h"
#include "frame/theme.h"
#include "platform/recordset.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

class TestParameters : public QObject {
    Q_OBJECT
private slots:
    void hourlyRateCut_data();
    void hourlyRateCut();
    void requiredFields_data();
    void requiredFields();
    void storeKeepsWhatTheWindowDoesNotOwn();
    void typedReadOfTheRecord();
    void companyRoundTrip();
};

void TestParameters::hourlyRateCut_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // cutHourlyRate keeps at most two digits after the comma by cutting, not rounding: "12,345"
    // keeps "12,34", where rounding would give "12,35".
    QTest::newRow("three decimals") << "12,345" << "12,34";
    QTest::newRow("no comma") << "125" << "125";
    QTest::newRow("two decimals") << "12,34" << "12,34";
    // A comma with no decimals after it is kept as typed.
    QTest::newRow("comma last") << "12," << "12,";
    QTest::newRow("many decimals") << "1,23456" << "1,23";
}

void TestParameters::hourlyRateCut()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QCOMPARE(cutHourlyRate(typed), kept);
}

void TestParameters::requiredFields_data()
{
    QTest::addColumn<QString>("tariffa");
    QTest::addColumn<QString>("iva1");
    QTest::addColumn<QString>("codice");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("vatFilled");   // VAT 2..4 already "0" when the check stops
    const QString t = QStringLiteral("Il dato relativo alla Tariffa oraria è obbligatorio");
    const QString i = QStringLiteral("Il dato relativo all'aliquota Iva 1 è obbligatorio");
    const QString c = QStringLiteral("Indicare obbligatoriamente il Codice Manodopera");
    // The fields are checked in the order rate, VAT 1, then code, and only the first missing one
    // is reported.
    QTest::newRow("all missing: rate first") << "" << "" << "" << int(ParametersField::TariffaOraria) << t << false;
    QTest::newRow("VAT 1 before code") << "30" << "" << "" << int(ParametersField::Iva1) << i << false;
    // VAT 2 and 4 are already "0" here although the code is missing, so empty rates are filled
    // after VAT 1 passes and before the code is checked.
    QTest::newRow("code last") << "30" << "22" << "" << int(ParametersField::CodiceManodopera) << c << true;
    QTest::newRow("complete") << "30,50" << "22" << "MAN" << int(ParametersField::None) << QString() << true;
}

void TestParameters::requiredFields()
{
    QFETCH(QString, tariffa);
    QFETCH(QString, iva1);
    QFETCH(QString, codice);
    QFETCH(int, field);
    QFETCH(QString, message);
    QFETCH(bool, vatFilled);
    ProcedureParameters p;
    p.tariffaOraria = tariffa;
    p.iva1 = iva1;
    // VAT 3 is given a value to show that filling touches only empty rates.
    p.iva3 = QStringLiteral("10");
    p.codiceManodopera = codice;
    // checkParameters changes the record it is given, as the checks on iva2 and iva4 after it
    // show.
    const ParametersCheck r = checkParameters(p);
    QCOMPARE(int(r.field), field);
    QCOMPARE(r.message, message);
    QCOMPARE(p.iva2, vatFilled ? QStringLiteral("0") : QString());
    QCOMPARE(p.iva3, QStringLiteral("10"));
    QCOMPARE(p.iva4, vatFilled ? QStringLiteral("0") : QString());
}

// The window stores its fields and the chosen colours; a colour not chosen keeps the stored
// one, and the articles window's switch survives.
// The one typed read: Italian texts become exact values; a stored number beyond the range of
// amounts (an imported record) reads as 0 and is flagged instead of stopping the program.
void TestParameters::typedReadOfTheRecord()
{
    test::Fixture f;
    // A fresh fixture has no PREFERENZE_EURO record.
    QVERIFY(!loadParameters(f.db()).exists);
    // Amounts are stored as Italian texts with a decimal comma, and the code is stored with blanks
    // around it.
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO PREFERENZE_EURO (TARIFFA_ORARIA, ALIQUOTA_IVA, IVA2, SCONTO1, CODICE_MANODOPERA, FLAG_ARTICOLI) "
        "VALUES ('30,50', '22', '10', '12,5', ' MAN ', 1)")));
    Parameters p = loadParameters(f.db());
    QVERIFY(p.exists);
    QVERIFY(!p.valueOutOfRange);
    // The canonical form uses a point and drops trailing zeros, so "30,50" reads as 30.5.
    QCOMPARE(p.tariffaOraria.toCanonical(), QStringLiteral("30.5"));
    QCOMPARE(p.aliquoteIva[0].toCanonical(), QStringLiteral("22"));
    QCOMPARE(p.aliquoteIva[1].toCanonical(), QStringLiteral("10"));
    // The third VAT rate was not inserted and reads as 0.
    QCOMPARE(p.aliquoteIva[2].toCanonical(), QStringLiteral("0"));
    QCOMPARE(p.sconti[0].toCanonical(), QStringLiteral("12.5"));
    // The blanks around the stored code are trimmed on reading.
    QCOMPARE(p.codiceManodopera, QStringLiteral("MAN"));
    QVERIFY(p.flagArticoli);

    // The 24-digit rate is beyond the amount range. It reads as zero, the raw text is kept in
    // p.texts, and the other fields are still read.
    QVERIFY(f.db().exec(QStringLiteral("UPDATE PREFERENZE_EURO SET TARIFFA_ORARIA = '123456789012345678901234'")));
    p = loadParameters(f.db());
    QVERIFY(p.valueOutOfRange);
    QVERIFY(p.tariffaOraria.isZero());
    QCOMPARE(p.texts.tariffaOraria, QStringLiteral("123456789012345678901234"));
    QCOMPARE(p.aliquoteIva[0].toCanonical(), QStringLiteral("22"));
}

void TestParameters::storeKeepsWhatTheWindowDoesNotOwn()
{
    test::Fixture f;
    // The rate is inserted as the integer 20, and the label colour is blue, which the store must
    // leave alone.
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO PREFERENZE_EURO (TARIFFA_ORARIA, ALIQUOTA_IVA, FLAG_ARTICOLI, COLORE_LABEL) VALUES ('10', 20, 1, ?)"),
        {longFromColor(QColor(0, 0, 255))}));

    RecordSet rs(&f.db());
    // Opening for editing positions the record set on the existing row in Edit mode.
    QVERIFY(openParametersForEditing(rs));
    QCOMPARE(rs.editMode(), RecordSet::EditMode::Edit);
    ProcedureParameters p = readParameters(rs);
    QCOMPARE(p.tariffaOraria, QStringLiteral("10"));
    QCOMPARE(p.iva1, QStringLiteral("20"));
    // IVA2 was not inserted, and its NULL reads as an empty string.
    QCOMPARE(p.iva2, QString());
    p.tariffaOraria = QStringLiteral("35,50");
    p.iva2 = QStringLiteral("0");
    p.codiceManodopera = QStringLiteral("MAN");
    p.sconto1 = QStringLiteral("5");
    p.flagScarico = true;
    p.aliquotaArticolo = true;
    // Only the text and field colours are set, so the stored label colour must survive.
    PendingColors colors;
    colors.testo = QColor(192, 0, 0);
    colors.campo = defaultFieldColor();
    QString error;
    QVERIFY2(storeParameters(rs, p, colors, &error), qPrintable(error));

    const SqlRows r = f.db().query(QStringLiteral(
        "SELECT TARIFFA_ORARIA, ALIQUOTA_IVA, IVA2, CODICE_MANODOPERA, SCONTO1, SCONTO2, FLAG_SCARICO, FLAG_ARTICOLI,"
        " COLORE_TESTO, COLORE_CAMPO, COLORE_LABEL, typeof(IVA2) FROM PREFERENZE_EURO"));
    QCOMPARE(r.rows.size(), size_t(1));
    const QVariantList& row = r.rows.front();
    // The rate reaches the archive exactly as typed, with its comma, not in canonical form.
    QCOMPARE(row.at(0).toString(), QStringLiteral("35,50"));
    QCOMPARE(row.at(1).toInt(), 20);
    QCOMPARE(row.at(2).toInt(), 0);
    // IVA2 is stored as an integer, not the text "0".
    QCOMPARE(row.at(11).toString(), QStringLiteral("integer"));
    QCOMPARE(row.at(3).toString(), QStringLiteral("MAN"));
    QCOMPARE(row.at(4).toInt(), 5);
    // SCONTO2 was never given a value and stays NULL.
    QVERIFY(row.at(5).isNull());
    QCOMPARE(row.at(6).toInt(), 1);
    QCOMPARE(row.at(7).toInt(), 1);
    // Text colour (192,0,0) is stored as 192, and the default field colour as 192 + 256*192 +
    // 65536*192. So red is the low byte, then green, then blue.
    QCOMPARE(row.at(8).toLongLong(), 192);
    QCOMPARE(row.at(9).toLongLong(), 192 + 256 * 192 + 65536 * 192);
    // The label keeps the stored blue, 65536*255, because no label colour was chosen.
    QCOMPARE(row.at(10).toLongLong(), 65536 * 255);

    // The article's-own-rate parameter goes through the record and the typed read.
    QVERIFY(loadParameters(f.db()).aliquotaArticolo);
    RecordSet again(&f.db());
    QVERIFY(openParametersForEditing(again));
    QVERIFY(readParameters(again).aliquotaArticolo);

    const StoredColors stored = readStoredColors(f.db());
    QCOMPARE(*stored.testo, QColor(192, 0, 0));
    QCOMPARE(*stored.label, QColor(0, 0, 255));
}

// Blanks fill every empty item; texts, flags and the logo's bytes come back as stored.
void TestParameters::companyRoundTrip()
{
    test::Fixture f;
    RecordSet rs(&f.db());
    // DITTA starts empty, so a new record is added before anything is stored.
    rs.setRecordSource(QStringLiteral("DITTA"));
    QVERIFY(rs.refresh());
    QVERIFY(rs.addNew());
    CompanyData d;
    d.texts[0] = QStringLiteral("Officina Rossi");
    d.texts[10] = QString();           // fax left empty
    d.flags[0] = d.flags[12] = true;
    // The bytes include a zero, so the length 11 must be given explicitly: read as a C string, the
    // array would stop at that zero.
    d.logo = QByteArray("\x89PNG\r\n\x1a\n\0\1\2", 11);
    // fillBlanks turns each empty text into a single blank and leaves filled texts as they are.
    fillBlanks(d);
    QCOMPARE(d.texts[10], QStringLiteral(" "));
    QCOMPARE(d.texts[0], QStringLiteral("Officina Rossi"));
    QVERIFY(storeCompany(rs, d));

    QCOMPARE(f.db().scalar(QStringLiteral("SELECT FAX FROM DITTA")).toString(), QStringLiteral(" "));
    // The logo reaches the archive as a blob, not as text.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT typeof(LOGO) FROM DITTA")).toString(), QStringLiteral("blob"));
    // The record set is refreshed so that readCompany reads what was actually stored.
    rs.refresh();
    const CompanyData back = readCompany(rs);
    QCOMPARE(back.texts, d.texts);
    QCOMPARE(back.flags, d.flags);
    QCOMPARE(back.logo, d.logo);
}

QTEST_GUILESS_MAIN(TestParameters)
#include "test_parameters.moc"
