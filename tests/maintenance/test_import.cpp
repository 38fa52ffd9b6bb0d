// Importing customers and articles: a small dBase file written with shapelib (a code page of its
// own, a code cut by the field, a duplicate, an empty code, a date, numbers), the conversion of
// values by the destination's type, the codes given fresh, and a stop that leaves nothing.

#include "maintenance/importrun.h"
#include "maintenance/importsource.h"
#include "support/testsupport.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <cstring>
#include <functional>
#include <new>
#include <shapefil.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace qv;

namespace {

// A dBase IV file in the DOS code page 850: "Città" is written with the byte 0x85 for "à".
QString writeCustomersDbf(const QString& dir)
{
    // Tests importing customers and articles from a source into the archive of a test::Fixture.
    // The source is either a dBase file read through openDbfSource or a MemorySource; the dBase
    // files are built with shapelib, and some are then altered byte by byte. Each run goes through
    // an ImportPlan checked by checkImportPlan, with values converted by convertValue, into an
    // ImportRun. The run is driven by start, then repeated step calls until the result is no
    // longer More, then ended by commit, by rollback, or by being destroyed. counts() reports rows
    // read, written, refused and recoded, with reasons, and CLIENTI is read back in rowid order to
    // see what was stored. The header checks run under a lowered address-space limit.
    const QString path = dir + QStringLiteral("/clienti.dbf");
    // LDID/2 marks the file as DOS code page 850, as dbfCharset maps it below.
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "LDID/2");
    // CODICE is 14 wide in the file, wider than the archive's 10, so an 11-character code reaches
    // the import intact and is refused there.
    DBFAddField(h, "CODICE", FTString, 14, 0);
    // COGNOME is 28 wide, beyond the destination's 25, so the long surname is refused by the
    // conversion rather than cut by the file.
    DBFAddField(h, "COGNOME", FTString, 28, 0);
    DBFAddField(h, "CITTA", FTString, 20, 0);
    DBFAddField(h, "CAP", FTInteger, 5, 0);
    DBFAddField(h, "DATA", FTDate, 8, 0);
    // COSTO has 2 decimals. Values are written as raw text below, so the digits stored are exactly
    // the ones given.
    DBFAddField(h, "COSTO", FTDouble, 10, 2);
    struct Row {
        const char* code;
        const char* surname;
        const char* town;
        int cap;
        const char* date;
        const char* cost;
    };
    // Seven live records in a fixed order; refusal reasons cite them by their 1-based position in
    // this list.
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
        // An empty date or cost becomes a dBase null. Any other value is copied into the record as
        // given, which keeps dates as eight digits and costs with their decimals.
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
    // i is 7 here, so this is an eighth record; it is marked deleted and must not be read, which
    // is why the read count is 7.
    DBFMarkRecordDeleted(h, i, 1);
    DBFClose(h);
    return path;
}

// Maps each dBase field to its CLIENTI column, including DATA to DATA_1 and COSTO to COSTO1. With
// fresh set, a refused code is replaced by a new one instead of refusing the row.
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
    // Two rows per step, so seven rows cross several step boundaries. The loop returns the first
    // result other than More.
    do
        s = run.step(2);   // small chunks: the chunk boundaries are crossed too
    while (s == ImportRun::Step::More);
    return s;
}

QStringList customers(Database& db)
{
    // Gives one string per row in insertion order, cells joined by | and NULL spelled out, so the
    // expected lists show both order and missing values.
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

// A dBase file of customers (a code and a name each) without a code page of its own, then
// changed byte by byte as `damage` says.
QString writePlainDbf(const QString& dir, const QList<QByteArray>& names, const std::function<void(QByteArray&)>& damage = {})
{
    // No code page is given to DBFCreateEx, so the file declares none and the reader has to guess.
    const QString path = dir + QStringLiteral("/vecchi.dbf");
    DBFHandle h = DBFCreateEx(QFile::encodeName(path).constData(), "");
    // CODICE is 8 wide and NOME 20, so each record is 1 deletion byte + 8 + 20 = 29 bytes; the
    // damage tests use this for their offsets.
    DBFAddField(h, "CODICE", FTString, 8, 0);
    DBFAddField(h, "NOME", FTString, 20, 0);
    for (int i = 0; i < names.size(); ++i) {
        // The codes are K0, K1 and so on, one per name.
        DBFWriteStringAttribute(h, i, 0, ("K" + QByteArray::number(i)).constData());
        DBFWriteStringAttribute(h, i, 1, names.at(i).constData());
    }
    DBFClose(h);
    // The damage works on the bytes of the closed file, which are then written back whole. An
    // empty path means the file could not be reopened.
    if (damage) {
        QFile f(path);
        if (!f.open(QIODevice::ReadWrite))
            return {};
        QByteArray bytes = f.readAll();
        damage(bytes);
        // The file is emptied first, so a damage that shortens the bytes leaves a shorter file.
        f.resize(0);
        f.write(bytes);
    }
    return path;
}

// The address space of this process is held to what it uses now plus `spare` bytes while it
// lives: a reservation sized by a number read from a file fails at once instead of swapping.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(qint64 spare)
    {
        // The current limits are saved first so the destructor can put them back.
        getrlimit(RLIMIT_AS, &m_before);
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (!statm.open(QIODevice::ReadOnly))
            return;
        // The first field of /proc/self/statm is the process's total size in pages.
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        rlimit l = m_before;
        // Only the soft limit is lowered and the hard limit stays as it was, which is what lets
        // the destructor raise the soft limit again.
        l.rlim_cur = rlim_t(pages * sysconf(_SC_PAGESIZE) + spare);
        // set() stays false when statm cannot be read or setrlimit fails, and the test then skips.
        m_set = setrlimit(RLIMIT_AS, &l) == 0;
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_before); }
    bool set() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};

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
    void dbaseHeaderCheckedAgainstTheFile_data();
    void dbaseHeaderCheckedAgainstTheFile();
    void dbaseTextKeepsOneLine();
    void dbaseCodePageFromTheLetters_data();
    void dbaseCodePageFromTheLetters();
};

// Imports the seven-record file with no fresh codes into CLIENTI, which already holds the code
// esist: two rows are written and five are refused, each with a reason.
void TestImport::dbaseCustomersRefuseBadCodesAndLongValues()
{
    test::Fixture f;
    QTemporaryDir dir;
    // The existing code is lowercase, so the refusal of the source's ESIST shows that codes are
    // compared without regard to case.
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME) VALUES ('esist', 'Vecchio')")));
    QString error;
    auto src = openDbfSource(writeCustomersDbf(dir.path()), DbfEncoding::Automatic, &error);
    QVERIFY2(src, qPrintable(error));
    // The file offers one table, named after the file without its extension.
    QCOMPARE(src->tables(), QStringList{QStringLiteral("clienti")});
    QVERIFY(src->openTable(QStringLiteral("clienti")));

    ImportRun run(f.db(), *src, customersPlan());
    QVERIFY2(run.start(&error), qPrintable(error));
    QCOMPARE(runToEnd(run), ImportRun::Step::Finished);
    QVERIFY(run.commit(&error));

    const ImportCounts& c = run.counts();
    // read counts only the seven live records, not the deleted one.
    QCOMPARE(c.read, 7);
    QCOMPARE(c.written, 2);
    QCOMPARE(c.refused, 5);
    QStringList reasons;
    for (const RefusedRow& r : c.refusals)
        reasons << QStringLiteral("%1 %2").arg(r.row).arg(r.reason);
    // Row 3's code, c001 with a trailing space, clashes with row 1's C001 once it is trimmed and
    // case is ignored.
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
    // The summary starts with the three counts, one per line, followed by a line for each refused
    // row.
    const QString summary = importSummary(c);
    QVERIFY(summary.startsWith(QStringLiteral("Record letti: 7\nRecord scritti: 2\nRecord rifiutati: 5")));
    QVERIFY(summary.contains(QStringLiteral("riga 4 rifiutata: codice vuoto")));
}

// The same file with fresh codes on, and IMP0000001 already taken: refused codes are replaced
// instead of refusing their rows.
void TestImport::freshCodesReplaceRefusedOnes()
{
    test::Fixture f;
    QTemporaryDir dir;
    // Because IMP0000001 is taken, the first code given out is IMP0000002.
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
    // Three rows are recoded: the 11-character code, the repeated c001 and the empty one. ESIST is
    // new in this archive and keeps its code, and the long surname still refuses its row.
    QCOMPARE(run.counts().recoded, 3);
    QCOMPARE(run.counts().refused, 1);
    // One existing row plus 6 written makes 7.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTI")).toInt(), 7);
    // Seven distinct codes once trimmed and lowercased: no fresh code clashes with another.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(DISTINCT lower(trim(CODICE))) FROM CLIENTI")).toInt(), 7);
    QVERIFY(run.counts().recodings.first().contains(QStringLiteral("registrato con il codice IMP0000002")));
}

// Imports 1000 articles from a MemorySource into ARTICOLI_EURO twice: once stopped after 300 rows
// by rollback, once finished but destroyed without commit. Neither run leaves any rows.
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
    // The fixture's ARTICOLI_EURO may already hold rows, so counts are compared against this
    // starting value.
    const int before = f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_EURO")).toInt();

    ImportPlan plan;
    plan.table = QStringLiteral("ARTICOLI_EURO");
    plan.pairs = {{QStringLiteral("COD"), QStringLiteral("CODICE")}, {QStringLiteral("DESCR"), QStringLiteral("DESCRIZIONE")}};
    {
        ImportRun run(f.db(), src, plan);
        QString error;
        QVERIFY(run.start(&error));
        QCOMPARE(run.total(), 1000);
        // step(300) writes exactly 300 rows and returns More because 700 remain.
        QCOMPARE(run.step(300), ImportRun::Step::More);
        QCOMPARE(run.counts().written, 300);
        // The 300 rows are visible through the same connection before any commit.
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_EURO")).toInt(), before + 300);
        run.rollback();
        QVERIFY(!run.active());
    }
    // After rollback and the run's destruction, no transaction is left open on the connection.
    QVERIFY(!f.db().inTransaction());
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_EURO")).toInt(), before);

    // A run dropped without a decision (the window gone) rolls back as well.
    QVERIFY(src.openTable(QStringLiteral("ARTICOLI")));
    {
        ImportRun run(f.db(), src, plan);
        QString error;
        QVERIFY(run.start(&error));
        // step(5000) reads all 1000 rows in one call and returns Finished; the run then goes out
        // of scope with neither commit nor rollback.
        QCOMPARE(run.step(5000), ImportRun::Step::Finished);
    }
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_EURO")).toInt(), before);
}

// Checks which fields importableFields offers for CLIENTI and PASSWORD, then runs checkImportPlan
// on plans that map source fields A and B.
void TestImport::planNeedsTheCode()
{
    test::Fixture f;
    const QList<DestinationField> dest = importableFields(f.db(), QStringLiteral("CLIENTI"));
    // Every customer field is offered but the picture.
    QCOMPARE(dest.size(), f.db().columns(QStringLiteral("CLIENTI")).size() - 1);
    QVERIFY(std::none_of(dest.begin(), dest.end(), [](const DestinationField& d) { return d.name == QLatin1String("FOTO"); }));
    // PASSWORD offers no field at all.
    QVERIFY(importableFields(f.db(), QStringLiteral("PASSWORD")).isEmpty());

    const QList<SourceField> src = {{QStringLiteral("A"), SourceField::Kind::Text, 10},
                                    {QStringLiteral("B"), SourceField::Kind::Text, 10}};
    struct Case {
        QList<ImportPair> pairs;
        QString error;
    };
    // The cases in turn are: no code mapped, two sources into one field spelled in different case,
    // an unknown destination, an unknown source, and a valid plan whose names differ only in case,
    // which shows that names match without regard to case.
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
        // An empty expected error means the plan must be accepted; otherwise the message must
        // contain the expected words.
        QVERIFY2(c.error.isEmpty() ? e.isEmpty() : e.contains(c.error), qPrintable(e));
    }
}

// Each row gives a source kind and value, a destination kind and size, and the stored result; an
// invalid QVariant means the value must be refused.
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
    // A Number stored as text keeps its decimals and takes a comma, so -0.50 becomes -0,50.
    row("number keeps its decimals", K::Number, QStringLiteral("-0.50"), D::Text, 10, QStringLiteral("-0,50"));
    row("whole number as text", K::Integer, qint64(20100), D::Text, 5, QStringLiteral("20100"));
    // 201000 has six digits, one more than the field's 5.
    row("number too long for the field", K::Integer, qint64(201000), D::Text, 5, QVariant());
    // A date in a text field is written as day/month/year with leading zeros.
    row("date as text", K::Date, QDate(2024, 3, 5), D::Text, 10, QStringLiteral("05/03/2024"));
    row("date as date", K::Date, QDate(2024, 3, 5), D::Date, 0, QStringLiteral("2024-03-05"));
    row("Italian date text", K::Text, QStringLiteral("5/3/2024"), D::Date, 0, QStringLiteral("2024-03-05"));
    // Two-digit years: 29 becomes 2029 here and 30 becomes 1930 in the next row.
    row("two-digit year", K::Text, QStringLiteral("05/03/29"), D::Date, 0, QStringLiteral("2029-03-05"));
    row("two-digit year before 30", K::Text, QStringLiteral("05/03/30"), D::Date, 0, QStringLiteral("1930-03-05"));
    // February has no 31st, so the text is refused rather than rolled over into March.
    row("not a date", K::Text, QStringLiteral("31/02/2024"), D::Date, 0, QVariant());
    row("yes word", K::Text, QStringLiteral("si"), D::Logical, 0, 1);
    row("no number", K::Number, QStringLiteral("0.00"), D::Logical, 0, 0);
    row("not yes or no", K::Text, QStringLiteral("forse"), D::Logical, 0, QVariant());
    // 32767 fits a small integer; 32768, in a later row, does not.
    row("small whole number", K::Text, QStringLiteral("32767"), D::SmallInteger, 0, qint64(32767));
    row("beyond 16 bits", K::Integer, qint64(32768), D::SmallInteger, 0, QVariant());
    row("not whole", K::Number, QStringLiteral("2.5"), D::Integer, 0, QVariant());
    // The dot separates thousands and the comma marks decimals, so 1.234,5 is stored as 1234,5.
    row("Italian decimal text", K::Text, QStringLiteral("1.234,5"), D::DecimalText, 0, QStringLiteral("1234,5"));
    // A picture field accepts nothing from text.
    row("picture from text", K::Text, QStringLiteral("x"), D::Blob, 0, QVariant());
}

void TestImport::valuesConvertByDestinationType()
{
    QFETCH(int, kind);
    QFETCH(QVariant, value);
    QFETCH(int, dest);
    QFETCH(int, size);
    QFETCH(QVariant, stored);
    // Size is 0 for kinds that have no length.
    DestinationField d{QStringLiteral("CAMPO"), DestinationField::Kind(dest), size};
    const ConvertedValue c = convertValue(value, SourceField::Kind(kind), d);
    if (!stored.isValid()) {
        QVERIFY(!c.ok());
        // Every refusal begins with the field's name.
        QVERIFY(c.refusal.startsWith(QStringLiteral("campo CAMPO: ")));
        return;
    }
    QVERIFY2(c.ok(), qPrintable(c.refusal));
    // Results are compared as strings, so an integer or text result matches however it is typed.
    QCOMPARE(c.value.toString(), stored.toString());
}

// Checks how dbfCharset maps a file's code-page mark to a charset name, empty when the mark names
// none, then reads a file with an encoding the user chose.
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
    // Windows1252 is chosen for a file marked LDID/2.
    auto src = openDbfSource(writeCustomersDbf(dir.path()), DbfEncoding::Windows1252, &error);
    // The table is offered as clienti but opened as CLIENTI, so table names match without regard
    // to case.
    QVERIFY(src && src->openTable(QStringLiteral("CLIENTI")));
    QVariantList row;
    QVERIFY(src->next(&row));
    QCOMPARE(row.at(2).toString(), QStringLiteral("Citt…"));
    // The reader gives CAP as a qint64, the date as a QDate and the cost as its stored text
    // unchanged; the comma form is what convertValue produces for a Number.
    QCOMPARE(row.at(3), QVariant(qint64(20100)));
    QCOMPARE(row.at(4), QVariant(QDate(2024, 3, 5)));
    QCOMPARE(row.at(5), QVariant(QStringLiteral("12.50")));

    QVERIFY(!openDbfSource(dir.path() + QStringLiteral("/nessuno.dbf"), DbfEncoding::Automatic, &error));
    QVERIFY(error.contains(QStringLiteral("non esiste")));
}

// Each row gives the record count to write into the header (0 keeps the true 10), the bytes to
// chop from the end, and part of the expected error; an empty error means the file must import.
void TestImport::dbaseHeaderCheckedAgainstTheFile_data()
{
    QTest::addColumn<int>("declared");   // record count written into the header; 0: as written
    QTest::addColumn<int>("cut");        // bytes cut from the end
    QTest::addColumn<QString>("error");
    // Bytes 4 to 7 of a dBase header are the record count, little-endian; here the largest
    // positive 32-bit count goes into a 10-record file.
    QTest::newRow("a count of 2^31-1 in a small file") << 0x7FFFFFFF << 0
                                                       << QStringLiteral("dichiara 2.147.483.647 record, ne contiene 10");
    // Records are 29 bytes and the file ends with a one-byte end mark. Cutting 1 + 6 × 29 − 10 =
    // 165 bytes removes the mark, records 10 to 6 and 19 bytes of record 5, which leaves 4 whole
    // records.
    QTest::newRow("cut in the middle of record 5") << 0 << 1 + 6 * 29 - 10 << QStringLiteral("dichiara 10 record, ne contiene 4");
    // Only the final end-of-file byte is cut; all 10 records stay whole and the import must
    // succeed.
    QTest::newRow("end-of-file mark missing") << 0 << 1 << QString();
}

void TestImport::dbaseHeaderCheckedAgainstTheFile()
{
    QFETCH(int, declared);
    QFETCH(int, cut);
    QFETCH(QString, error);
    test::Fixture f;
    QTemporaryDir dir;
    QList<QByteArray> names;
    for (int i = 0; i < 10; ++i)
        names << "Cliente " + QByteArray::number(i);
    // The header count is overwritten only when declared is nonzero, while the chop runs for every
    // row.
    const QString path = writePlainDbf(dir.path(), names, [&](QByteArray& b) {
        if (declared)
            qToLittleEndian<quint32>(quint32(declared), b.data() + 4);
        b.chop(cut);
    });
    QVERIFY(!path.isEmpty());

    // Everything the import does with the file runs within 256 MiB more than the test holds.
    AddressSpaceLimit limit(qint64(256) << 20);
    if (!limit.set())
        QSKIP("the address space of the test cannot be limited here");
    QString why;
    ImportCounts counts;
    // bad_alloc is caught so that an allocation sized by the header fails the test with a message
    // instead of escaping the slot.
    try {
        auto src = openDbfSource(path, DbfEncoding::Automatic, &why);
        // value(0) gives an empty table name if the source offers none.
        if (src && src->openTable(src->tables().value(0))) {
            ImportPlan plan;
            plan.table = QStringLiteral("CLIENTI");
            plan.pairs = {{QStringLiteral("CODICE"), QStringLiteral("CODICE")}, {QStringLiteral("NOME"), QStringLiteral("COGNOME")}};
            ImportRun run(f.db(), *src, plan);
            if (run.start(&why)) {
                ImportRun::Step s = runToEnd(run);
                // A Failed step leaves its reason in run.error(); after Finished, why is emptied.
                why = s == ImportRun::Step::Failed ? run.error() : QString();
                counts = run.counts();
            }
        }
    } catch (const std::bad_alloc&) {
        QFAIL("the import reserved memory by the count in the header");
    }
    if (error.isEmpty()) {
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(counts.read, 10);
        return;
    }
    // Refused before a row is read, with what the file claims and what it holds.
    QVERIFY2(why.startsWith(QStringLiteral("Il file %1 è troncato o danneggiato: ").arg(path)), qPrintable(why));
    QVERIFY2(why.contains(error), qPrintable(why));
    // No row reached CLIENTI, so the refusal came before any insert.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM CLIENTI")).toInt(), 0);
}

// Puts control characters into codes and names of three records and reads them back, then imports
// codes with control characters from a MemorySource.
void TestImport::dbaseTextKeepsOneLine()
{
    // A NUL left by a C program, a line break typed into a DOS form, a tab: one space each run,
    // in codes and names alike, so no code or name carries a control character into the archive.
    test::Fixture f;
    QTemporaryDir dir;
    const QString path = writePlainDbf(dir.path(), {"Mario Rossi", "Anna Bianchi", "Luca Neri"}, [](QByteArray& b) {
        // The header length at bytes 8–9 and the record length at bytes 10–11, both little-endian,
        // locate the first record.
        const int header = qFromLittleEndian<quint16>(b.constData() + 8);
        const int record = qFromLittleEndian<quint16>(b.constData() + 10);
        // Field offsets add 1 for the deletion byte: the code starts at 1 and the name at 1 + 8.
        char* first = b.data() + header;
        first[1 + 2] = '\0';                          // code "K0\0X"
        first[1 + 3] = 'X';
        // Offset 5 of the first name is the space between its two words.
        first[1 + 8 + 5] = '\0';                      // "Mario\0Rossi"
        char* second = first + record;
        // Replaces K1 with K, CR, LF, 1; the CR and LF form a single run and read back as one
        // space, giving K 1.
        std::memcpy(second + 1, "K\r\n1", 4);          // code "K\r\n1"
        // Overwrites the space and the first letter of the second word of the second name.
        std::memcpy(second + 1 + 8 + 4, "\r\n", 2);     // "Anna\r\nianchi"
        char* third = second + record;
        third[1 + 8 + 4] = '\t';                      // "Luca\tNeri"
    });
    QString error;
    auto src = openDbfSource(path, DbfEncoding::Automatic, &error);
    QVERIFY2(src, qPrintable(error));
    QVERIFY(src->openTable(src->tables().value(0)));
    QStringList read;
    QVariantList row;
    while (src->next(&row))
        read << row.at(0).toString() + QLatin1Char('|') + row.at(1).toString();
    QCOMPARE(read, QStringList({QStringLiteral("K0 X|Mario Rossi"), QStringLiteral("K 1|Anna ianchi"),
                                QStringLiteral("K2|Luca Neri")}));

    // From any other source a code with a control character is refused, never stored.
    MemorySource mem({{QStringLiteral("T"), {{QStringLiteral("COD"), SourceField::Kind::Text, 10}},
                       {{QStringLiteral("A\nB")}, {QStringLiteral("A\u0000C")}, {QStringLiteral("AB")}}}});
    QVERIFY(mem.openTable(QStringLiteral("T")));
    ImportPlan plan;
    plan.table = QStringLiteral("CLIENTI");
    plan.pairs = {{QStringLiteral("COD"), QStringLiteral("CODICE")}};
    ImportRun run(f.db(), mem, plan);
    QVERIFY2(run.start(&error), qPrintable(error));
    QCOMPARE(runToEnd(run), ImportRun::Step::Finished);
    // Only AB is written; the codes with a newline and with a NUL are refused.
    QCOMPARE(run.counts().written, 1);
    QCOMPARE(run.counts().refused, 2);
    QVERIFY2(run.counts().refusals.first().reason.contains(QStringLiteral("carattere di controllo")),
             qPrintable(run.counts().refusals.first().reason));
}

// Each row gives the raw bytes of one name, the code page the guess must settle on, and how the
// name must read.
void TestImport::dbaseCodePageFromTheLetters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("charset");
    QTest::addColumn<QString>("read");
    QTest::newRow("Windows é after a lowercase letter") << QByteArray("Perch\xE9") << "CP1252" << QStringLiteral("Perché");
    QTest::newRow("DOS é") << QByteArray("Perch\x82") << "CP850" << QStringLiteral("Perché");
    QTest::newRow("DOS à") << QByteArray("Citt\x85 di Castello") << "CP850" << QStringLiteral("Città di Castello");
    QTest::newRow("Windows À in capitals") << QByteArray("CITT\xC0") << "CP1252" << QStringLiteral("CITTÀ");
    QTest::newRow("DOS È alone") << QByteArray("\xD4 pronto") << "CP850" << QStringLiteral("È pronto");
    QTest::newRow("Windows ò and apostrophe") << QByteArray("Nicol\xF2 l\x92orafo") << "CP1252" << QStringLiteral("Nicolò l’orafo");
    // With no byte above 127 nothing points either way, and the result is CP850.
    QTest::newRow("plain ASCII decides nothing") << QByteArray("Rossi") << "CP850" << QStringLiteral("Rossi");
}

void TestImport::dbaseCodePageFromTheLetters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, charset);
    QFETCH(QString, read);
    // The file declares no code page: the letters choose it, and the reader says so.
    QTemporaryDir dir;
    // The bytes under test go in the second record, between two plain ASCII names.
    const QString path = writePlainDbf(dir.path(), {"Rossi", bytes, "Bianchi"});
    QString error;
    DbfReading reading;
    // The last argument receives the charset used, where it came from, and any warning.
    auto src = openDbfSource(path, DbfEncoding::Automatic, &error, &reading);
    QVERIFY2(src, qPrintable(error));
    QCOMPARE(reading.charset, charset);
    QCOMPARE(reading.origin, DbfReading::Origin::Guessed);
    QVERIFY(src->openTable(src->tables().value(0)));
    QVariantList row;
    // Two calls to next, so row holds the second record.
    QVERIFY(src->next(&row) && src->next(&row));
    QCOMPARE(row.at(1).toString(), read);
    // Plain ASCII reads the same in either code page, and no warning is given.
    if (read == QLatin1String("Rossi")) {
        QVERIFY(reading.warning.isEmpty());
        return;
    }
    // Text that reads otherwise in the other code page is shown both ways.
    QVERIFY2(reading.warning.contains(QStringLiteral("non dichiara la sua codifica")), qPrintable(reading.warning));
    // The warning quotes the name as it was read, between « and ».
    QVERIFY2(reading.warning.contains(QStringLiteral("«%1»").arg(read)), qPrintable(reading.warning));

    // The file's own mark is trusted, and the user's choice wins over both.
    QVERIFY(openDbfSource(writeCustomersDbf(dir.path()), DbfEncoding::Automatic, &error, &reading));
    // The customers file carries LDID/2, so its charset counts as Declared and no warning is
    // given.
    QCOMPARE(reading.origin, DbfReading::Origin::Declared);
    QVERIFY(reading.warning.isEmpty());
    // The guessed file opened with Dos437: the chosen code page is used even though the letters
    // pointed to another.
    QVERIFY(openDbfSource(path, DbfEncoding::Dos437, &error, &reading));
    QCOMPARE(reading.charset, QStringLiteral("CP437"));
    QCOMPARE(reading.origin, DbfReading::Origin::Chosen);
}

QTEST_GUILESS_MAIN(TestImport)
#include "test_import.moc"
