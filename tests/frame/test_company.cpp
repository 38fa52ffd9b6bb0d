// The company as one value: read from the first DITTA record, stored into it (or as it), and a
// store the archive refuses changes nothing.

#include "frame/company/companystore.h"
#include "platform/database.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

class TestCompany : public QObject {
    Q_OBJECT
private slots:
    void storedAndReadBack();
    void refusedStoreChangesNothing();
};

// Every text, every flag and the logo come back as stored; a second store changes the first
// record of an archive that holds two, and leaves the other alone.
void TestCompany::storedAndReadBack()
{
    test::Fixture f;
    QString error;
    QVERIFY(!loadCompany(f.db(), &error));
    QCOMPARE(error, QString());

    Company c;
    int n = 0;
    for (const CompanyColumn& col : companyColumns())
        c.*col.text = QStringLiteral("t%1'").arg(++n);
    c.prov.clear();
    for (size_t i = 0; i < c.suPreventivo.size(); i += 2)
        c.suPreventivo[i] = true;
    c.logo = QByteArray("\x89PNG\0\x01", 6);
    blankEmptyTexts(c);
    QCOMPARE(c.prov, QStringLiteral(" "));
    QVERIFY(saveCompany(f.db(), c, &error));

    std::optional<Company> back = loadCompany(f.db());
    QVERIFY(back);
    for (const CompanyColumn& col : companyColumns())
        QCOMPARE((*back).*col.text, c.*col.text);
    QCOMPARE(back->suPreventivo, c.suPreventivo);
    QCOMPARE(back->logo, c.logo);

    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO DITTA (DENOMINAZIONE) VALUES ('seconda')")));
    c.denominazione = QStringLiteral("Officina Rossi");
    c.logo.clear();
    QVERIFY(saveCompany(f.db(), c));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT count(*) FROM DITTA")).toInt(), 2);
    QCOMPARE(loadCompany(f.db())->denominazione, QStringLiteral("Officina Rossi"));
    QVERIFY(f.db().scalar(QStringLiteral("SELECT LOGO IS NULL FROM DITTA ORDER BY rowid LIMIT 1")).toBool());
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT DENOMINAZIONE FROM DITTA ORDER BY rowid DESC LIMIT 1")).toString(),
             QStringLiteral("seconda"));
}

void TestCompany::refusedStoreChangesNothing()
{
    test::Fixture f;
    Company c;
    c.denominazione = QStringLiteral("Prima");
    QVERIFY(saveCompany(f.db(), c));
    QVERIFY(f.db().exec(QStringLiteral(
        "CREATE TRIGGER no_ditta BEFORE UPDATE ON DITTA BEGIN SELECT RAISE(ABORT, 'rifiutato'); END")));
    c.denominazione = QStringLiteral("Seconda");
    QString error;
    QVERIFY(!saveCompany(f.db(), c, &error));
    QVERIFY2(error.contains(QStringLiteral("rifiutato")), qPrintable(error));
    QCOMPARE(loadCompany(f.db())->denominazione, QStringLiteral("Prima"));
}

QTEST_GUILESS_MAIN(TestCompany)
#include "test_company.moc"
