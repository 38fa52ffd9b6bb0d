// Sign-in password rules and the upgrade-notice file.

#include "frame/startup/notice.h"
#include "frame/startup/password.h"
#include "support/testsupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

class TestPassword : public QObject {
    Q_OBJECT
private slots:
    void signInPaths_data()
    {
        QTest::addColumn<QVariant>("stored");   // invalid: no PASSWORD record
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("noPassword");
        QTest::addColumn<bool>("accepted");
        // The stored mark K905K means no password: nothing is asked, and an empty entry is not an
        // acceptance.
        QTest::newRow("K905K asks nothing") << QVariant(QStringLiteral("K905K")) << QString() << true << false;
        // Typing the mark itself is accepted, and the store still counts as having no password.
        QTest::newRow("K905K typed stays no password") << QVariant(QStringLiteral("K905K")) << QStringLiteral("K905K") << true << true;
        QTest::newRow("no record behaves as none") << QVariant() << QString() << true << false;
        QTest::newRow("exact clear text") << QVariant(QStringLiteral("Abc1")) << QStringLiteral("Abc1") << false << true;
        // Passwords compare with letter case included.
        QTest::newRow("other letter case") << QVariant(QStringLiteral("Abc1")) << QStringLiteral("abc1") << false << false;
        // An empty stored password accepts only an empty entry.
        QTest::newRow("empty against empty") << QVariant(QStringLiteral("")) << QString() << false << true;
        QTest::newRow("empty against a password") << QVariant(QStringLiteral("x")) << QString() << false << false;
        // A NULL password accepts nothing, not even an empty entry, unlike an empty string.
        QTest::newRow("null accepts nothing") << QVariant(QMetaType(QMetaType::QString)) << QString() << false << false;
        QTest::newRow("apostrophe") << QVariant(QStringLiteral("o'k")) << QStringLiteral("o'k") << false << true;
    }

    void signInPaths()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, typed);
        QFETCH(bool, noPassword);
        QFETCH(bool, accepted);
        test::Fixture f;
        // The table is emptied so that each row holds only the case's stored value, or no record
        // at all.
        f.db().exec(QStringLiteral("DELETE FROM PASSWORD"));
        if (stored.isValid())
            QVERIFY(f.db().exec(QStringLiteral("INSERT INTO PASSWORD (PASW) VALUES (?)"), {stored}));
        PasswordStore store(f.db());
        QCOMPARE(store.noPasswordSet(), noPassword);
        QCOMPARE(store.verify(typed), accepted);
        if (accepted && noPassword) {
            // The mark of "no password" is never stored as the hash of a password.
            QCOMPARE(*store.stored(), QStringLiteral("K905K"));
            QVERIFY(store.noPasswordSet());
        } else if (accepted) {
            // A clear-text password is kept from now on only as a hash, and still works.
            const QString now = f.db().scalar(QStringLiteral("SELECT PASW FROM PASSWORD")).toString();
            QVERIFY(PasswordStore::isHash(now));
            // A hash must not hold the clear text. An empty typed password is exempt because every
            // string contains the empty string.
            QVERIFY(!now.contains(typed) || typed.isEmpty());
            QVERIFY(store.verify(typed));
            // Adding one character to the password must make it fail.
            QVERIFY(!store.verify(typed + QLatin1Char('x')));
        }
    }

    void changeAndRemove()
    {
        test::Fixture f;
        PasswordStore store(f.db());
        // Setting a password leaves the no-password state.
        QVERIFY(store.setPassword(QStringLiteral("Prova")));
        QVERIFY(!store.noPasswordSet());
        QVERIFY(store.verify(QStringLiteral("Prova")));
        QVERIFY(!store.verify(QStringLiteral("PROVA")));
        // Removing the password writes the no-password mark back.
        QVERIFY(store.removePassword());
        QCOMPARE(*store.stored(), QStringLiteral("K905K"));
        QVERIFY(store.noPasswordSet());
    }

    void noticeFile()
    {
        test::Fixture f;
        const QString file = f.dir() + QStringLiteral("/start_upg.upg");
        // A folder with no notice file wants the notice.
        QVERIFY(upgradeNoticeWanted(f.dir())); // missing
        for (const auto& [content, wanted] : std::vector<std::pair<QByteArray, bool>>{
                 {"", true}, {"\n", true}, {"\"\"\n", true}, {"NO\n", false}, {"\"NO\",x\n", false}}) {
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
            out.close();
            QCOMPARE(upgradeNoticeWanted(f.dir()), wanted);
        }
        QFile::remove(file);
        // Turning the notice off writes exactly "NO\n" into the file, as the read below checks.
        QVERIFY(suppressUpgradeNotice(f.dir()));
        QVERIFY(!upgradeNoticeWanted(f.dir()));
        QFile in(file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), QByteArray("NO\n"));
        const QStringList lines = upgradeNoticeText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 32); // 31 lines and the final line break
        QCOMPARE(lines.at(0), QStringLiteral("Terminata l'installazione dell'upgrade, per implementare i nuovi moduli di stampa è necessario compiere i "));
        QCOMPARE(lines.at(30), QStringLiteral("cliccare il bottone colori predefiniti, Applica. "));
        QVERIFY(lines.at(31).isEmpty());
    }

    // An archive made at this start is a new installation: no upgrade notice, now or later. An
    // archive already there keeps the notice until the user turns it off.
    void newInstallationGetsNoNotice()
    {
        QTemporaryDir dir;
        // The first call returns true yet leaves no start_upg.upg in the folder.
        QVERIFY(settleUpgradeNotice(dir.path(), false));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("start_upg.upg"))));
        // Later calls, with either flag, return false. Unlike the empty folder in noticeFile, this
        // folder no longer wants the notice.
        QVERIFY(!settleUpgradeNotice(dir.path(), true));
        QVERIFY(!upgradeNoticeWanted(dir.path()));
        QVERIFY(!settleUpgradeNotice(dir.path(), false));
    }
};

QTEST_GUILESS_MAIN(TestPassword)
#include "test_password.moc"
