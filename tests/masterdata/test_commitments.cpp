// Commitments: their numbers, the two kinds the planning window writes, state changes and
// deletes, and a store the archive refuses.

#include "masterdata/commitments/commitments.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

namespace {

void insertNumbers(Database& db, const QVariantList& numbers)
{
    for (const QVariant& n : numbers)
        QVERIFY2(db.exec(QStringLiteral("INSERT INTO IMPEGNI_EURO (NRO, STATO_LAVORI) VALUES (?, 'S')"), {n}),
                 qPrintable(db.lastError()));
}

void addCollaborator(Database& db, const QString& code, const QString& surname, const QString& name)
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO COLLABORATORI (CODICE, COGNOME, NOME) VALUES (?, ?, ?)"),
                    {code, surname, name}));
}

int count(Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM IMPEGNI_EURO")).toInt();
}

} // namespace

class TestCommitments : public QObject {
    Q_OBJECT
private slots:
    void nextNumber_data();
    void nextNumber();
    void numbersAfterDeletes();
    void importedNumbersComparedAsNumbers_data();
    void importedNumbersComparedAsNumbers();
    void quoteAndVisitAsWritten();
    void unknownCollaboratorWritesNothing();
    void stateMovesFreely();
    void refusedStoreWritesNothing();
};

void TestCommitments::nextNumber_data()
{
    QTest::addColumn<QVariantList>("stored");   // NRO values in insertion order
    QTest::addColumn<int>("next");

    QVariantList oneToTwelve;
    for (int i = 1; i <= 12; ++i)
        oneToTwelve << QString::number(i);
    QVariantList twelveToOne = oneToTwelve;
    std::reverse(twelveToOne.begin(), twelveToOne.end());

    QTest::newRow("none") << QVariantList{} << 1;
    QTest::newRow("text keys 1..12") << oneToTwelve << 13;
    QTest::newRow("text keys 12..1") << twelveToOne << 13;
    QTest::newRow("999 then 1000") << QVariantList{"999", "1000"} << 1001;
    QTest::newRow("1000 then 999") << QVariantList{"1000", "999"} << 1001;
    QTest::newRow("largest in the middle") << QVariantList{"3", "40000", "5"} << 40001;
    QTest::newRow("blanks around") << QVariantList{" 7 ", "2"} << 8;
    QTest::newRow("blanks and garbage ignored")
        << QVariantList{"", "   ", QVariant(), "abc", "12abc", "-30", "4.5", "1e9", "5"} << 6;
    QTest::newRow("only garbage") << QVariantList{"x", ""} << 1;
}

void TestCommitments::nextNumber()
{
    QFETCH(QVariantList, stored);
    QFETCH(int, next);
    test::Fixture f;
    insertNumbers(f.db(), stored);
    QCOMPARE(prossimoNumeroImpegno(f.db()), next);
}

void TestCommitments::numbersAfterDeletes()
{
    test::Fixture f;
    addCollaborator(f.db(), QStringLiteral("T1"), QStringLiteral("Rossi"), QStringLiteral("Mario"));
    const CollaboratoreImpegno c{QStringLiteral("T1"), QStringLiteral("Rossi"), QStringLiteral("Mario")};
    const VisitaImpegno v{QStringLiteral("C1"), QStringLiteral("Bianchi"), QStringLiteral("Anna"),
                          QStringLiteral("Controllo caldaia"), QDate(2024, 5, 6), QStringLiteral("80,00")};
    for (int i = 1; i <= 8; ++i) {
        Impegno imp = impegnoPerVisita(c, v);
        QCOMPARE(creaImpegno(f.db(), imp), std::optional<int>(i));
        QCOMPARE(imp.nro, i);
    }
    QVERIFY(eliminaImpegno(f.db(), 7));
    Impegno imp = impegnoPerVisita(c, v);
    QCOMPARE(creaImpegno(f.db(), imp), std::optional<int>(9));   // 7 stays free
    QVERIFY(eliminaImpegno(f.db(), 9));
    QCOMPARE(creaImpegno(f.db(), imp), std::optional<int>(9));   // the most recent number again
    QVERIFY(!leggiImpegno(f.db(), 7));
    QCOMPARE(count(f.db()), 8);

    // Beyond 999 a commitment is found, changed and deleted by its number.
    insertNumbers(f.db(), {"1000"});
    QCOMPARE(creaImpegno(f.db(), imp), std::optional<int>(1001));
    QVERIFY(cambiaStatoImpegno(f.db(), 1001, StatoLavori::Chiusa));
    QCOMPARE(leggiImpegno(f.db(), 1001)->stato, StatoLavori::Chiusa);
    QVERIFY(eliminaImpegno(f.db(), 1001));
    QVERIFY(!leggiImpegno(f.db(), 1001));
}

void TestCommitments::importedNumbersComparedAsNumbers_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("plain") << QStringLiteral("7");
    QTest::newRow("blanks around") << QStringLiteral(" 7 ");
    QTest::newRow("leading zeros") << QStringLiteral("007");
    QTest::newRow("blanks and zeros") << QStringLiteral("  07");
}

// An imported archive writes the number with blanks or zeros: the jobs window lists it as 7,
// so it is read, changed and deleted as 7, and its neighbours are left alone.
void TestCommitments::importedNumbersComparedAsNumbers()
{
    QFETCH(QString, stored);
    test::Fixture f;
    insertNumbers(f.db(), {QStringLiteral("70"), stored, QStringLiteral("17"), QStringLiteral("7x"), QStringLiteral("0")});
    const auto read = leggiImpegno(f.db(), 7);
    QVERIFY(read);
    QCOMPARE(read->nro, 7);
    QString error;
    QVERIFY2(cambiaStatoImpegno(f.db(), 7, StatoLavori::InCorso, &error), qPrintable(error));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT STATO_LAVORI FROM IMPEGNI_EURO WHERE NRO = ?"), {stored}).toString(),
             QStringLiteral("I"));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM IMPEGNI_EURO WHERE STATO_LAVORI = 'I'")).toInt(), 1);
    QVERIFY2(eliminaImpegno(f.db(), 7, &error), qPrintable(error));
    QCOMPARE(count(f.db()), 4);
    QVERIFY(!leggiImpegno(f.db(), 7));
    QVERIFY(!eliminaImpegno(f.db(), 7, &error));
    QCOMPARE(error, QStringLiteral("L'impegno 7 non esiste più."));
}

void TestCommitments::quoteAndVisitAsWritten()
{
    test::Fixture f;
    addCollaborator(f.db(), QStringLiteral("T1"), QStringLiteral("Rossi   "), QStringLiteral(" Mario"));
    const CollaboratoreImpegno c{QStringLiteral("T1 "), QStringLiteral("Rossi   "), QStringLiteral(" Mario")};

    const PreventivoImpegno p{QStringLiteral("PR-2024-17"), QStringLiteral("Anna"), QStringLiteral("Bianchi"),
                              QStringLiteral("C7"), QDate(2024, 3, 5), QStringLiteral("Sostituire display"),
                              QStringLiteral("1.234,50")};
    Impegno quote = impegnoPerPreventivo(c, p);
    QVERIFY(creaImpegno(f.db(), quote));

    const VisitaImpegno v{QStringLiteral("C8"), QStringLiteral(" Verdi "), QStringLiteral(" Luca "),
                          QStringLiteral("Controllo caldaia"), QDate(2024, 3, 10), QStringLiteral("80,00")};
    Impegno visit = impegnoPerVisita(c, v);
    QVERIFY(creaImpegno(f.db(), visit));

    const SqlRows rows = f.db().query(QStringLiteral(
        "SELECT NRO, COLLABORATORE, id_coll, CLIENTE, ID_CLIENTE, DATA_CONSEGNA, NOTE, IMPORTO, STATO_LAVORI, "
        "ID_PREVENTIVO FROM IMPEGNI_EURO ORDER BY rowid"));
    QCOMPARE(rows.rows.size(), size_t(2));
    QCOMPARE(rows.rows[0], (QVariantList{"1", "Rossi  Mario", "T1", "Anna Bianchi", "C7        ", "2024-03-05",
                                         "Sostituire display", "1.234,50", "S", "PR-2024-17          "}));
    QCOMPARE(rows.rows[1], (QVariantList{"2", "Rossi  Mario", "T1", "Luca Verdi", "C8        ", "2024-03-10",
                                         QStringLiteral("Controllo caldaia").leftJustified(50), QStringLiteral("80,00").leftJustified(14),
                                         "S", "§"}));

    // Read back as the jobs window lists them.
    const QList<Impegno> list = impegniDelCollaboratore(f.db(), QStringLiteral("t1"));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].idPreventivoTrimmed(), QStringLiteral("PR-2024-17"));
    QVERIFY(!list[0].isVisita());
    QVERIFY(list[1].isVisita());
    QCOMPARE(list[0].dataConsegnaTesto(), QStringLiteral("05/03/2024"));
    QCOMPARE(list[0].giornoSettimana(), QStringLiteral("Mart"));
    QCOMPARE(list[1].giornoSettimana(), QStringLiteral("Dom"));
    QCOMPARE(tuttiGliImpegni(f.db()).size(), 2);

    // A quote stored without a delivery date: no date, no day.
    PreventivoImpegno undated = p;
    undated.dataConsegna = QDate();
    Impegno third = impegnoPerPreventivo(c, undated);
    QVERIFY(creaImpegno(f.db(), third));
    const auto back = leggiImpegno(f.db(), 3);
    QVERIFY(back);
    QVERIFY(!back->dataConsegna.isValid());
    QCOMPARE(back->dataConsegnaTesto(), QString());
    QCOMPARE(back->giornoSettimana(), QString());
}

void TestCommitments::unknownCollaboratorWritesNothing()
{
    test::Fixture f;
    Impegno imp = impegnoPerVisita({QStringLiteral("NESSUNO"), QStringLiteral("X"), QStringLiteral("Y")}, {});
    QString error;
    QVERIFY(!creaImpegno(f.db(), imp, &error));
    QCOMPARE(error, QStringLiteral("Il collaboratore NESSUNO non esiste in archivio."));
    QCOMPARE(count(f.db()), 0);
}

void TestCommitments::stateMovesFreely()
{
    test::Fixture f;
    addCollaborator(f.db(), QStringLiteral("T1"), QStringLiteral("Rossi"), QStringLiteral("Mario"));
    Impegno imp = impegnoPerVisita({QStringLiteral("T1"), QStringLiteral("Rossi"), QStringLiteral("Mario")}, {});
    imp.stato = StatoLavori::Chiusa;   // a new commitment is always "S", whatever it carried
    QVERIFY(creaImpegno(f.db(), imp));
    QCOMPARE(leggiImpegno(f.db(), 1)->stato, StatoLavori::DaIniziare);

    for (StatoLavori s : {StatoLavori::Chiusa, StatoLavori::DaIniziare, StatoLavori::InCorso, StatoLavori::Chiusa}) {
        QVERIFY(cambiaStatoImpegno(f.db(), 1, s));
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT STATO_LAVORI FROM IMPEGNI_EURO")).toString(), letteraStato(s));
    }
    QString error;
    QVERIFY(!cambiaStatoImpegno(f.db(), 2, StatoLavori::InCorso, &error));
    QCOMPARE(error, QStringLiteral("L'impegno 2 non esiste più."));
    QVERIFY(!eliminaImpegno(f.db(), 2, &error));

    // Letters, words and lamps.
    QCOMPARE(statoDaLettera(QStringLiteral(" c")), std::optional<StatoLavori>(StatoLavori::Chiusa));
    QCOMPARE(statoDaLettera(QStringLiteral("X")), std::nullopt);
    QCOMPARE(parolaStato(StatoLavori::DaIniziare), QStringLiteral("Da iniziare"));
    QCOMPARE(coloreStato(StatoLavori::Chiusa), QColor(0, 192, 0));
    QVERIFY(f.db().exec(QStringLiteral("UPDATE IMPEGNI_EURO SET STATO_LAVORI = 'Z'")));
    QVERIFY(leggiImpegno(f.db(), 1)->statoSconosciuto);
}

void TestCommitments::refusedStoreWritesNothing()
{
    test::Fixture f;
    addCollaborator(f.db(), QStringLiteral("T1"), QStringLiteral("Rossi"), QStringLiteral("Mario"));
    Impegno imp = impegnoPerVisita({QStringLiteral("T1"), QStringLiteral("Rossi"), QStringLiteral("Mario")}, {});
    QVERIFY(creaImpegno(f.db(), imp));
    QVERIFY(f.db().exec(QStringLiteral(
        "CREATE TRIGGER rifiuta BEFORE INSERT ON IMPEGNI_EURO BEGIN SELECT RAISE(ABORT, 'pieno'); END")));
    QVERIFY(f.db().exec(QStringLiteral(
        "CREATE TRIGGER blocca BEFORE UPDATE ON IMPEGNI_EURO BEGIN SELECT RAISE(ABORT, 'pieno'); END")));
    QString error;
    Impegno second = imp;
    QVERIFY(!creaImpegno(f.db(), second, &error));
    QCOMPARE(error, QStringLiteral("Impossibile salvare l'impegno: i dati non sono stati memorizzati."));
    QCOMPARE(second.nro, imp.nro);   // untouched
    QVERIFY(!cambiaStatoImpegno(f.db(), 1, StatoLavori::Chiusa, &error));
    QCOMPARE(leggiImpegno(f.db(), 1)->stato, StatoLavori::DaIniziare);
    QCOMPARE(count(f.db()), 1);
}

QTEST_GUILESS_MAIN(TestCommitments)
#include "test_commitments.moc"
