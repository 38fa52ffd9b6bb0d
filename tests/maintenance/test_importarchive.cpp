// The whole-archive migration through the reader interface: an older archive held in memory
// (the same table and field names as ours) copied into a new archive file, with per-table counts
// and reasons; the target is never written over, and a failure or a stop leaves no file.

#include "frame/schema/archive.h"
#include "maintenance/importarchive.h"
#include "maintenance/importsource.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

using K = SourceField::Kind;

// Four tables of the older archive, each built to test one rule. In Clienti, row 2 repeats row 1's
// code in lower case. Row 3's CAP has six characters against a size of 5. VECCHIO_CAMPO has no
// counterpart in the new archive. Appunti is a table the migration does not know. So Clienti gives
// read 4, written 2, refused 2.
MemorySource oldArchive()
{
    // The name is spelled "Clienti" here but reported as "CLIENTI", so tables are matched
    // regardless of case and reported under the new archive's name.
    MemorySource::Table clienti{QStringLiteral("Clienti"),
                                {{QStringLiteral("CODICE"), K::Text, 10},
                                 {QStringLiteral("COGNOME"), K::Text, 25},
                                 {QStringLiteral("CAP"), K::Text, 5},
                                 {QStringLiteral("DATA_1"), K::Date, 0},
                                 {QStringLiteral("VECCHIO_CAMPO"), K::Text, 10}},
                                {{QStringLiteral("C1"), QStringLiteral("Rossi"), QStringLiteral("20100"), QDate(2023, 1, 9), QStringLiteral("x")},
                                 {QStringLiteral("c1"), QStringLiteral("Doppio"), QStringLiteral("20100"), QVariant(), QVariant()},
                                 {QStringLiteral("C2"), QStringLiteral("Bianchi"), QStringLiteral("201000"), QVariant(), QVariant()},
                                 {QStringLiteral("C3"), QStringLiteral("Verdi"), QVariant(), QVariant(), QVariant()}}};
    MemorySource::Table numeri{QStringLiteral("NUMERI"),
                               {{QStringLiteral("FATT"), K::Integer, 0}, {QStringLiteral("RF"), K::Integer, 0}, {QStringLiteral("DDT"), K::Integer, 0}},
                               {{qint64(41), qint64(7), qint64(12)}}};
    // The rate arrives as the text "25.5" of kind Number and is stored as "25,5". The true flag is
    // stored as 1.
    MemorySource::Table prefs{QStringLiteral("PREFERENZE_EURO"),
                              {{QStringLiteral("TARIFFA_ORARIA"), K::Number, 0}, {QStringLiteral("FLAG_SCARICO"), K::Logical, 0}},
                              {{QStringLiteral("25.5"), true}}};
    // Appunti has no table in the new archive: its entry is reported with an empty table name, and
    // its row is not counted in total().
    MemorySource::Table unknown{QStringLiteral("Appunti"), {{QStringLiteral("TESTO"), K::Text, 50}}, {{QStringLiteral("nota")}}};
    return MemorySource({clienti, numeri, prefs, unknown});
}

// Steps three rows at a time until the result is anything but More, so the six rows take several
// steps that cross table boundaries.
ArchiveMigration::Step runToEnd(ArchiveMigration& m)
{
    ArchiveMigration::Step s;
    do
        s = m.step(3);
    while (s == ArchiveMigration::Step::More);
    return s;
}

} // namespace

class TestImportArchive : public QObject {
    Q_OBJECT
private slots:
    void wholeArchiveIntoANewFile();
    void neverOverAnExistingFileAndNothingLeftOnStop();
};

void TestImportArchive::wholeArchiveIntoANewFile()
{
    QTemporaryDir dir;
    MemorySource src = oldArchive();
    const QString target = dir.path() + QStringLiteral("/bancadati.db");
    ArchiveMigration m(src, target);
    QString error;
    QVERIFY2(m.start(&error), qPrintable(error));
    // Clienti 4 + NUMERI 1 + PREFERENZE_EURO 1 = 6.
    QCOMPARE(m.total(), 6);   // the unknown table is not counted
    QVERIFY(!QFileInfo::exists(target));   // built aside until it is complete
    QCOMPARE(runToEnd(m), ArchiveMigration::Step::Finished);
    QVERIFY2(m.finish(&error), qPrintable(error));
    // After finish, only the target is left in the folder; hidden files are listed too, so nothing
    // built aside remains.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bancadati.db")});

    const QList<TableMigration>& t = m.tables();
    QCOMPARE(t.size(), 4);
    QCOMPARE(t.at(0).table, QStringLiteral("CLIENTI"));
    QCOMPARE(t.at(0).read, 4);
    QCOMPARE(t.at(0).written, 2);
    QCOMPARE(t.at(0).refused, 2);
    // Row numbers count from 1: row 2 is the "c1" duplicate and row 3 is Bianchi's long CAP.
    QCOMPARE(t.at(0).reasons, QStringList({QStringLiteral("riga 2: codice «c1» già presente"),
                                           QStringLiteral("riga 3: campo CAP: «201000» supera i 5 caratteri del campo")}));
    QCOMPARE(t.at(0).ignoredFields, QStringList{QStringLiteral("VECCHIO_CAMPO")});
    // Index 3 is Appunti, which maps to no target table.
    QVERIFY(t.at(3).table.isEmpty());
    const QString summary = migrationSummary(t);
    QVERIFY(summary.contains(QStringLiteral("CLIENTI: letti 4, scritti 2, rifiutati 2")));
    QVERIFY(summary.contains(QStringLiteral("Appunti: tabella sconosciuta, non copiata")));

    // The new file opens as any archive; its single-record tables hold the old records only.
    ArchiveOpen a = openArchive(target);
    QVERIFY2(a.db, qPrintable(a.error));
    Database& db = *a.db;
    // Dates come back as ISO text, and SC1 reads 0 on copied rows. C2 and the "c1" copy are absent
    // because they were refused.
    QCOMPARE(db.query(QStringLiteral("SELECT CODICE, DATA_1, SC1 FROM CLIENTI ORDER BY rowid")).rows,
             (std::vector<QVariantList>{{QStringLiteral("C1"), QStringLiteral("2023-01-09"), qint64(0)},
                                        {QStringLiteral("C3"), QVariant(), qint64(0)}}));
    QCOMPARE(db.query(QStringLiteral("SELECT FATT, RF, DDT FROM NUMERI")).rows,
             (std::vector<QVariantList>{{qint64(41), qint64(7), qint64(12)}}));
    QCOMPARE(db.query(QStringLiteral("SELECT TARIFFA_ORARIA, FLAG_SCARICO FROM PREFERENZE_EURO")).rows,
             (std::vector<QVariantList>{{QStringLiteral("25,5"), qint64(1)}}));
    // Tables the old archive did not have keep what a new archive starts with.
    QCOMPARE(db.scalar(QStringLiteral("SELECT PASW FROM PASSWORD")).toString(), QStringLiteral("K905K"));
}

void TestImportArchive::neverOverAnExistingFileAndNothingLeftOnStop()
{
    QTemporaryDir dir;
    MemorySource src = oldArchive();
    const QString target = dir.path() + QStringLiteral("/bancadati.db");
    {
        // This file stands for an archive in use; start must refuse it and leave its bytes as they
        // are.
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("the current archive");
    }
    QString error;
    {
        // The migration is scoped so it is destroyed before the file is read back.
        ArchiveMigration m(src, target);
        QVERIFY(!m.start(&error));
        QVERIFY(error.contains(QStringLiteral("esiste già")));
    }
    QFile f(target);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("the current archive"));

    const QString other = dir.path() + QStringLiteral("/nuovo.db");
    {
        ArchiveMigration m(src, other);
        QVERIFY(m.start(&error));
        // With two rows per step the migration is mid-way, so abandon and the destructor must
        // remove whatever was built, hidden files included.
        QCOMPARE(m.step(2), ArchiveMigration::Step::More);
        m.abandon();
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bancadati.db")});
}

QTEST_GUILESS_MAIN(TestImportArchive)
#include "test_importarchive.moc"
