// The Access reader on a real Jet 4 archive (tests/maintenance/data/node-adodb.mdb, MIT, see
// node-adodb.LICENSE beside it): its one user table with a counter, texts in Latin and in Chinese
// letters (stored compressed and as UTF-16), dates and yes/no values; and a file that is not an
// Access archive.

#include "maintenance/importarchive.h"
#include "maintenance/importsource.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

class TestImportAccess : public QObject {
    Q_OBJECT
private slots:
    void readsTheUserTable();
    void aFileThatIsNotAccessIsRefused();
    void wholeArchiveMigrationReportsWhatItCannotPlace();
};

void TestImportAccess::readsTheUserTable()
{
    const QString path = QFINDTESTDATA("data/node-adodb.mdb");
    QVERIFY(!path.isEmpty());
    QString error;
    auto src = openAccessSource(path, &error);
    QVERIFY2(src, qPrintable(error));
    // The system tables are never offered.
    QCOMPARE(src->tables(), QStringList{QStringLiteral("Users")});
    QVERIFY2(src->openTable(QStringLiteral("users")), qPrintable(src->error()));

    using K = SourceField::Kind;
    QStringList fields;
    for (const SourceField& f : src->fields())
        fields << QStringLiteral("%1 %2 %3").arg(f.name).arg(int(f.kind)).arg(f.size);
    QCOMPARE(fields, QStringList({QStringLiteral("UserId %1 0").arg(int(K::Integer)),
                                  QStringLiteral("UserName %1 255").arg(int(K::Text)),
                                  QStringLiteral("UserSex %1 255").arg(int(K::Text)),
                                  QStringLiteral("UserBirthday %1 0").arg(int(K::Date)),
                                  QStringLiteral("UserMarried %1 0").arg(int(K::Logical))}));
    QCOMPARE(src->rowCount(), 3);
    const QList<QVariantList> expected = {
        {qint64(1), QStringLiteral("Nuintun"), QStringLiteral("Male"), QDate(1989, 1, 25), true},
        {qint64(2), QStringLiteral("Angela"), QStringLiteral("Female"), QDate(1988, 12, 18), false},
        {qint64(3), QStringLiteral("张三"), QStringLiteral("男"), QDate(1986, 12, 18), true},
    };
    QList<QVariantList> rows;
    QVariantList row;
    while (src->next(&row))
        rows << row;
    QVERIFY(src->error().isEmpty());
    QCOMPARE(rows, expected);

    // Opened again, the table reads from its first row.
    QVERIFY(src->openTable(QStringLiteral("Users")));
    QVERIFY(src->next(&row));
    QCOMPARE(row.value(1), QVariant(QStringLiteral("Nuintun")));
}

void TestImportAccess::aFileThatIsNotAccessIsRefused()
{
    QString error;
    QVERIFY(!openAccessSource(QFINDTESTDATA("data/node-adodb.LICENSE"), &error));
    QVERIFY2(error.contains(QStringLiteral("non è un archivio Access leggibile")), qPrintable(error));
    QVERIFY(!openAccessSource(QStringLiteral("/nessuna/cartella/vecchio.mdb"), &error));
    QVERIFY2(error.contains(QStringLiteral("non esiste")), qPrintable(error));
}

void TestImportAccess::wholeArchiveMigrationReportsWhatItCannotPlace()
{
    // An Access file that is not an archive of the older program: the new archive is made with
    // nothing of it, and the report names the table it could not place.
    QString error;
    auto src = openAccessSource(QFINDTESTDATA("data/node-adodb.mdb"), &error);
    QVERIFY2(src, qPrintable(error));
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("bancadati.db"));
    ArchiveMigration m(*src, target);
    QVERIFY2(m.start(&error), qPrintable(error));
    ArchiveMigration::Step s;
    do
        s = m.step(100);
    while (s == ArchiveMigration::Step::More);
    QCOMPARE(s, ArchiveMigration::Step::Finished);
    QVERIFY2(m.finish(&error), qPrintable(error));
    QVERIFY(QFileInfo::exists(target));
    const QString summary = migrationSummary(m.tables());
    QVERIFY2(summary.contains(QStringLiteral("Users: tabella sconosciuta, non copiata")), qPrintable(summary));
}

QTEST_GUILESS_MAIN(TestImportAccess)
#include "test_importaccess.moc"
