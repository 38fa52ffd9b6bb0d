// Importing customers and articles: a small dBase file written with shapelib (a code page of its
// own, a code cut by the field, a duplicate, an empty code, a date, numbers), the conversion of
// values by the destination's type, the codes given fresh, and a stop that leaves nothing.

#include "maintenance/importrun.h"
#include "maintenance/importsource.h"
#include "support/testsupport.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>
#include <shapefil.h>

using namespace qv;

namespace {

// A dBase IV file in the DOS code page 850: "Città" is written with the byte 0x85 for "à".
QString writeCustomersDbf(const QString& dir)
{
    const QString path = dir + QStringLiteral("/clienti.dbf");
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/2");
    DBFAddField(h, "CODICE", FTString, 14, 0);
    DBFAddField(h, "COGNOME", FTString, 28, 0);
    DBFAddField(h, "CITTA", FTString, 20, 0);
    DBFAddField(h, "CAP", FTInteger, 5, 0);
    DBFAddField(h, "DATA", FTDate, 8, 0);
    DBFAddField(h, "COSTO", FTDouble, 10, 2);
    struct Row {
        const char* code;
        const char* surname;
        const char* town;
        int cap;
        const char* date;
        const char* cost;
    };
    const Row rows[] = {
        {"C001", "Rossi", "Citt\x85", 20100, "20240305", "12.50"},
        {"C0000000001", "Bianchi", "Roma", 100, "20240101", "1"},          // 11 characters: cut
        {"c001 ", "Verdi", "Roma", 100, "20240101", "1"},                    // C001 again
        {"", "Neri", "Roma", 100, "", ""},                                   // no code
        {"ESIST", "Gialli", "Roma", 100, "", ""},                            // already in the archive
        {"C002", "Unnomelungoventottocaratteri", "Roma", 100, "", ""}, // surname too long
        {"C003", "Blu", "Roma", 100, "", "1234.50"},
    };
    int i = 0;
    for (const Row& r : rows) {
        DBFWriteStringAttribute(h, i, 0, r.code);
        DBFWriteStringAttribute(h, i, 1, r.surname);
        DBFWriteStringAttribute(h, i, 2, r.town);
        DBFWriteIntegerAttribute(h, i, 3, r.cap);
        if (*r.date)
            DBFWriteAttributeDirectly(h, i, 4, const_cast<char*>(r.date));
        else
            DBFWriteNULLAttribute(h, i, 4);
        if (*r.cost)
            DBFWriteAttributeDirectly(h, i, 5, const_cast<char*>(r.cost));
        else
            DBFWriteNULLAttribute(h, i, 5);
        ++i;
    }
    // Dates and numbers are written as dBase keeps them: digits in the record, as text.
    // A deleted record is not a row of the table.
    DBFWriteStringAttribute(h, i, 0, "DEL");
    DBFMarkRecordDeleted(h, i, 1);
    DBFClose(h);
    return path;
}

ImportPlan customersPlan(bool fresh = false)
{
    ImportPlan p;
    p.table = QStringLiteral("CLIENTI");
    p.pairs = {{QStringLiteral("CODICE"), QStringLiteral("CODICE")},
               {QStringLiteral("COGNOME"), QStringLiteral("COGNOME")},
               {QStringLiteral("CITTA"), QStringLiteral("CITTA")},
               {QStringLiteral("CAP"), QStringLiteral("CAP")},
               {QStringLiteral("DATA"), QStringLiteral("DATA_1")},
               {QStringLiteral("COSTO"), QStringLiteral("COSTO1")}};
    p.freshCodes = fresh;
    return p;
}

ImportRun::Step runToEnd(ImportRun& run)
{
    ImportRun::Step s;
    do
        s = run.step(2);   // small chunks: the chunk boundaries are crossed too
    while (s == ImportRun::Step::More);
    return s;
}

QStringList customers(Database& db)
{
    QStringList out;
    for (const QVariantList& r : db.query(QStringLiteral(
             "SELECT CODICE, COGNOME, CITTA, CAP, DATA_1, COSTO1 FROM CLIENTI ORDER BY rowid")).rows) {
        QStringList cells;
        for (const QVariant& v : r)
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace

class TestImport : public QObject {
    Q_OBJECT
private slots:
    void dbaseCustomersRefuseBadCodesAndLongValues();
    void freshCodesReplaceRefusedOnes();
    void stopHalfwayLeavesNothing();
    void planNeedsTheCode();
    void valuesConvertByDestinationType_data();
    void valuesConvertByDestinationType();
    void dbaseCharsetFromTheFile();
};

void TestImport::dbaseCustomersRefuseBadCodesAndLongValues()
{
    test::Fixture f;
    QTemporaryDir dir;
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME) VALUES ('esist', 'Vecchio')")));
    QString error;
    auto src = openDbfSource(writeCustomersDbf(dir.path()), DbfEncoding::Automatic, &error);
    QVERIFY2(src, qPrintable(error));
    QCOMPARE(src->tables(), QStringList{QStringLiteral("clienti")});
    QVERIFY(src->openTable(QStringLiteral("clienti")));

    ImportRun run(f.db(), *src, customersPlan());
    QVERIFY2(run.start(&error), qPrintable(error));
    QCOMPARE(runToEnd(run), ImportRun::Step::Finished);
    QVERIFY(run.commit(&error));

    const ImportCounts& c = run.counts();
    QCOMPARE(c.read, 7);
    QCOMPARE(c.written, 2);
    QCOMPARE(c.refused, 5);
    QStringList reasons;
    for (const RefusedRow& r : c.refusals)
        reasons << QStringLiteral("%1 %2").arg(r.row).arg(r.reason);
    QCOMPARE(reasons, QStringList({
        QStringLiteral("2 codice «C0000000001» più lungo di 10 caratteri"),
        QStringLiteral("3 codice «c001» già presente"),
        QStringLiteral("4 codice vuoto"),
        QStringLiteral("5 codice «ESIST» già presente"),
        QStringLiteral("6 campo COGNOME: «Unnomelungoventottocaratteri» supera i 25 caratteri del campo"),
    }));
    // The date as a date, the numbers in the program's text with the decimals they came with.
    QCOMPARE(customers(f.db()), QStringList({
        QStringLiteral("esist|Vecchio|NULL|NULL|NULL|NULL"),
        QStringLiteral("C001|Rossi|Città|20100|2024-03-05|12,50"),
        QStringLiteral("C003|Blu|Roma|100|NULL|1234,50"),
    }));
    const QString summary = importSummary(c);
    QVERIFY(summary.startsWith(QStringLiteral("Record letti: 7\nRecord scritti: 2\nRecord rifiutati: 5")));
    QVERIFY(summary.contains(QStringLiteral("riga 4 rifiutata: codice vuoto")));
}

void TestImport::freshCodesReplaceRefusedOnes()
{
    test::Fixture f;
    QTemporaryDir dir;
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO CLIENTI (CODICE) VALUES ('IMP0000001')")));
    QString error;
    auto src = openDbfSource(writeCustomersDbf(dir.path()), DbfEncoding::Automatic, &error);
    QVERIFY(src && src->openTable(QStringLiteral("clienti")));
    ImportRun run(f.db(), *src, customersPlan(true));
    QVERIFY(run.start(&error));
    QCOMPARE(runToEnd(run), ImportRun::Step::Finished);
    QVERIFY(run.commit(&error));
    // The cut, the repeated and the empty code get codes of their own; a value too long still
    // refuses its row.
    QCOMPARE(run.counts().written, 6);
    QCOMPARE(run.counts().recoded, 3);
    QCOMPARE(run.counts().refused, 1);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTI")).toInt(), 7);
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT lower(trim(CODICE))) FROM CLIENTI")).toInt(), 7);
    QVERIFY(run.counts().recodings.first().contains(QStringLiteral("registrato con il codice IMP0000002")));
}

void TestImport::stopHalfwayLeavesNothing()
{
    test::Fixture f;
    MemorySource::Table t{QStringLiteral("ARTICOLI"),
                          {{QStringLiteral("COD"), SourceField::Kind::Text, 10},
                           {QStringLiteral("DESCR"), SourceField::Kind::Text, 40}},
                          {}};
    for (int i = 0; i < 1000; ++i)
        t.rows << QVariantList{QStringLiteral("A%1").arg(i), QStringLiteral("Articolo %1").arg(i)};
    MemorySource src({t});
    QVERIFY(src.openTable(QStringLiteral("ARTICOLI")));
    const int before = f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_EURO")).toInt();

    ImportPlan plan;
    plan.table = QStringLiteral("ARTICOLI_EURO");
    plan.pairs = {{QStringLiteral("COD"), QStringLiteral("CODICE")}, {QStringLiteral("DESCR"), QStringLiteral("DESCRIZIONE")}};
    {
        ImportRun run(f.db(), src, plan);
        QString error;
        QVERIFY(run.start(&error));
        QCOMPARE(run.total(), 1000);
        QCOMPARE(run.step(300), ImportRun::Step::More);
        QCOMPARE(run.counts().written, 300);
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_EURO")).toInt(), before + 300);
        run.rollback();
        QVERIFY(!run.active());
    }
    QVERIFY(!f.db().inTransaction());
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_EURO")).toInt(), before);

    // A run dropped without a decision (the window gone) rolls back as well.
    QVERIFY(src.openTable(QStringLiteral("ARTICOLI")));
    {
        ImportRun run(f.db(), src, plan);
        QString error;
        QVERIFY(run.start(&error));
        QCOMPARE(run.step(5000), ImportRun::Step::Finished);
    }
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_EURO")).toInt(), before);
}

void TestImport::planNeedsTheCode()
{
    test::Fixture f;
    const QList<DestinationField> dest = importableFields(f.db(), QStringLiteral("CLIENTI"));
    // Every customer field is offered but the picture.
    QCOMPARE(dest.size(), f.db().columns(QStringLiteral("CLIENTI")).size() - 1);
    QVERIFY(std::none_of(dest.begin(), dest.end(), [](const DestinationField& d) { return d.name == QLatin1String("FOTO"); }));
    QVERIFY(importableFields(f.db(), QStringLiteral("PASSWORD")).isEmpty());

    const QList<SourceField> src = {{QStringLiteral("A"), SourceField::Kind::Text, 10},
                                    {QStringLiteral("B"), SourceField::Kind::Text, 10}};
    struct Case {
        QList<ImportPair> pairs;
        QString error;
    };
    const QList<Case> cases = {
        {{{QStringLiteral("A"), QStringLiteral("COGNOME")}}, QStringLiteral("indispensabile importare dati nel campo Codice")},
        {{{QStringLiteral("A"), QStringLiteral("codice")}, {QStringLiteral("B"), QStringLiteral("CODICE")}}, QStringLiteral("riceve già")},
        {{{QStringLiteral("A"), QStringLiteral("CODICE")}, {QStringLiteral("B"), QStringLiteral("NOCAMPO")}}, QStringLiteral("non esiste nella destinazione")},
        {{{QStringLiteral("Z"), QStringLiteral("CODICE")}}, QStringLiteral("non esiste nell'origine")},
        {{{QStringLiteral("a"), QStringLiteral("Codice")}}, QString()},
    };
    for (const Case& c : cases) {
        ImportPlan p{QStringLiteral("CLIENTI"), c.pairs, false};
        const QString e = checkImportPlan(p, dest, src);
        QVERIFY2(c.error.isEmpty() ? e.isEmpty() : e.contains(c.error), qPrintable(e));
    }
}

void TestImport::valuesConvertByDestinationType_data()
{
    using K = SourceField::Kind;
    using D = DestinationField::Kind;
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("dest");
    QTest::addColumn<int>("size");
    QTest::addColumn<QVariant>("stored");   // invalid: refused
    auto row = [](const char* name, K k, QVariant v, D d, int size, QVariant stored) {
        QTest::newRow(name) << int(k) << v << int(d) << size << stored;
    };
    row("text trimmed", K::Text, QStringLiteral("  Rossi "), D::Text, 5, QStringLiteral("Rossi"));
    row("text too long is refused, not cut", K::Text, QStringLiteral("Rossini"), D::Text, 5, QVariant());
    row("empty text stays empty", K::Text, QStringLiteral("   "), D::Text, 5, QStringLiteral(""));
    row("number keeps its decimals", K::Number, QStringLiteral("-0.50"), D::Text, 10, QStringLiteral("-0,50"));
    row("whole number as text", K::Integer, qint64(20100), D::Text, 5, QStringLiteral("20100"));
    row("number too long for the field", K::Integer, qint64(201000), D::Text, 5, QVariant());
    row("date as text", K::Date, QDate(2024, 3, 5), D::Text, 10, QStringLiteral("05/03/2024"));
    row("date as date", K::Date, QDate(2024, 3, 5), D::Date, 0, QStringLiteral("2024-03-05"));
    row("Italian date text", K::Text, QStringLiteral("5/3/2024"), D::Date, 0, QStringLiteral("2024-03-05"));
    row("two-digit year", K::Text, QStringLiteral("05/03/29"), D::Date, 0, QStringLiteral("2029-03-05"));
    row("two-digit year before 30", K::Text, QStringLiteral("05/03/30"), D::Date, 0, QStringLiteral("1930-03-05"));
    row("not a date", K::Text, QStringLiteral("31/02/2024"), D::Date, 0, QVariant());
    row("yes word", K::Text, QStringLiteral("si"), D::Logical, 0, 1);
    row("no number", K::Number, QStringLiteral("0.00"), D::Logical, 0, 0);
    row("not yes or no", K::Text, QStringLiteral("forse"), D::Logical, 0, QVariant());
    row("small whole number", K::Text, QStringLiteral("32767"), D::SmallInteger, 0, qint64(32767));
    row("beyond 16 bits", K::Integer, qint64(32768), D::SmallInteger, 0, QVariant());
    row("not whole", K::Number, QStringLiteral("2.5"), D::Integer, 0, QVariant());
    row("Italian decimal text", K::Text, QStringLiteral("1.234,5"), D::DecimalText, 0, QStringLiteral("1234,5"));
    row("picture from text", K::Text, QStringLiteral("x"), D::Blob, 0, QVariant());
}

void TestImport::valuesConvertByDestinationType()
{
    QFETCH(int, kind);
    QFETCH(QVariant, value);
    QFETCH(int, dest);
    QFETCH(int, size);
    QFETCH(QVariant, stored);
    DestinationField d{QStringLiteral("CAMPO"), DestinationField::Kind(dest), size};
    const ConvertedValue c = convertValue(value, SourceField::Kind(kind), d);
    if (!stored.isValid()) {
        QVERIFY(!c.ok());
        QVERIFY(c.refusal.startsWith(QStringLiteral("campo CAMPO: ")));
        return;
    }
    QVERIFY2(c.ok(), qPrintable(c.refusal));
    QCOMPARE(c.value.toString(), stored.toString());
}

void TestImport::dbaseCharsetFromTheFile()
{
    QCOMPARE(dbfCharset(QStringLiteral("LDID/87")), QStringLiteral("CP1252"));
    QCOMPARE(dbfCharset(QStringLiteral("LDID/2")), QStringLiteral("CP850"));
    QCOMPARE(dbfCharset(QStringLiteral("1252")), QStringLiteral("CP1252"));
    QCOMPARE(dbfCharset(QStringLiteral("UTF-8")), QStringLiteral("UTF-8"));
    QCOMPARE(dbfCharset(QStringLiteral("LDID/0")), QString());

    // The user's choice wins over the file's mark: read as Windows text, 0x85 is an ellipsis.
    QTemporaryDir dir;
    QString error;
    auto src = openDbfSource(writeCustomersDbf(dir.path()), DbfEncoding::Windows1252, &error);
    QVERIFY(src && src->openTable(QStringLiteral("CLIENTI")));
    QVariantList row;
    QVERIFY(src->next(&row));
    QCOMPARE(row.at(2).toString(), QStringLiteral("Citt…"));
    QCOMPARE(row.at(3), QVariant(qint64(20100)));
    QCOMPARE(row.at(4), QVariant(QDate(2024, 3, 5)));
    QCOMPARE(row.at(5), QVariant(QStringLiteral("12.50")));

    QVERIFY(!openDbfSource(dir.path() + QStringLiteral("/nessuno.dbf"), DbfEncoding::Automatic, &error));
    QVERIFY(error.contains(QStringLiteral("non esiste")));
}

QTEST_GUILESS_MAIN(TestImport)
#include "test_import.moc"
