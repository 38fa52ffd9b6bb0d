// Commitments: their numbers, the two kinds the planning window writes, state changes and
// deletes, and a store the archive refuses.

#include "frame/schema/archive.h"
#include "masterdata/commitments/commitments.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

namespace {

// Each value is bound as a parameter, so QVariant() stores NULL and text keeps its blanks. Every
// row starts with state 'S'. On failure the database error becomes the test message.
void insertNumbers(Database& db, const QVariantList& numbers)
{
    for (const QVariant& n : numbers)
        QVERIFY2(db.exec(QStringLiteral("INSERT INTO IMPEGNI_EURO (NRO, STATO_LAVORI) VALUES (?, 'S')"), {n}),
                 qPrintable(db.lastError()));
}

// creaImpegno refuses a collaborator code that is not in COLLABORATORI, so tests that create
// commitments add one first.
void addCollaborator(Database& db, const QString& code, const QString& surname, const QString& name)
{
    QVERIFY(db.exec(QStringLiteral("INSERT INTO COLLABORATORI (CODICE, COGNOME, NOME) VALUES (?, ?, ?)"),
                    {code, surname, name}));
}

int count(Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM IMPEGNI_EURO")).toInt();
}

// NRO of every commitment in table order.
QStringList numbers(Database& db)
{
    QStringList out;
    // rowid order follows insertion order. NULL is shown as "NULL" so it differs from an empty
    // string.
    for (const QVariantList& r : db.query(QStringLiteral("SELECT NRO FROM IMPEGNI_EURO ORDER BY rowid")).rows)
        out << (r.at(0).isNull() ? QStringLiteral("NULL") : r.at(0).toString());
    return out;
}

bool hasNumberIndex(Database& db)
{
    // The scalar is valid only when sqlite_master has a row with that index name.
    return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'UX_IMPEGNI_EURO_NRO'")).isValid();
}

// An archive written before the numbers were kept unique: no index, and numbers shared as
// an imported archive writes them.
void olderArchiveWithSharedNumbers(Database& db)
{
    // The unique index is dropped first, or the repeated numbers below could not be stored.
    // Numerically, "2", " 2" and "002" are all 2, and "5" and "5 " are both 5. "x" and the two
    // empty strings are not numbers.
    QVERIFY(db.exec(QStringLiteral("DROP INDEX UX_IMPEGNI_EURO_NRO")));
    const QList<QStringList> rows{{"1", "Rossi  Mario", "Anna Bianchi"},  {"2", "Rossi  Mario", "Luca Verdi"},
                                  {" 2", "Neri  Ugo", "Anna Bianchi"},    {"5", "Neri  Ugo", "Eva Gialli"},
                                  {"x", "Neri  Ugo", "Eva Gialli"},       {"", "Neri  Ugo", "Eva Gialli"},
                                  {"002", "Rossi  Mario", "Eva Gialli"},  {"", "Neri  Ugo", "Eva Gialli"},
                                  {"5 ", "Rossi  Mario", "Luca Verdi"}};
    for (const QStringList& r : rows)
        QVERIFY(db.exec(QStringLiteral("INSERT INTO IMPEGNI_EURO (NRO, COLLABORATORE, CLIENTE, STATO_LAVORI)"
                                       " VALUES (?, ?, ?, 'S')"),
                        {r[0], r[1], r[2]}));
}

// Reads the whole file so the archive's bytes can be compared before and after.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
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
    void sharedNumbersRenumberedOnce();
    void olderArchiveToldOnceAtOpening();
    void failedUpgradeLeavesTheArchiveAsItWas();
    void oneNumberTouchesOneCommitment_data();
    void oneNumberTouchesOneCommitment();
};

void TestCommitments::nextNumber_data()
{
    QTest::addColumn<QVariantList>("stored");   // NRO values in insertion order
    QTest::addColumn<int>("next");

    // As text, "9" sorts above "12" and "999" above "1000". The expected 13 and 1001 therefore
    // show that the largest number is found by value, not by text.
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
    // " 7 " counts as 7 once trimmed, giving 8.
    QTest::newRow("blanks around") << QVariantList{" 7 ", "2"} << 8;
    // Empty, blank, NULL, letters, trailing letters, negative, decimal and exponent forms are all
    // ignored. Only "5" counts, giving 6. If "1e9" were read as a number, the result would have
    // been 1000000001.
    QTest::newRow("blanks and garbage ignored")
        << QVariantList{"", "   ", QVariant(), "abc", "12abc", "-30", "4.5", "1e9", "5"} << 6;
    // With no numeric key the answer is 1, the same as for an empty table.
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
    // The eight creations take 1 to 8 in turn, and creaImpegno also writes the number into
    // imp.nro.
    for (int i = 1; i <= 8; ++i) {
        Impegno imp = impegnoPerVisita(c, v);
        QCOMPARE(creaImpegno(f.db(), imp), std::optional<int>(i));
        QCOMPARE(imp.nro, i);
    }
    // The next number is the largest stored plus one. Deleting 7 leaves a gap that is not refilled
    // while 8 exists, and deleting 9, the largest, makes 9 the next number again.
    QVERIFY(eliminaImpegno(f.db(), 7));
    Impegno imp = impegnoPerVisita(c, v);
    QCOMPARE(creaImpegno(f.db(), imp), std::optional<int>(9));   // 7 stays free
    QVERIFY(eliminaImpegno(f.db(), 9));
    QCOMPARE(creaImpegno(f.db(), imp), std::optional<int>(9));   // the most recent number again
    QVERIFY(!leggiImpegno(f.db(), 7));
    // The remaining rows are 1 to 6, 8 and 9.
    QCOMPARE(count(f.db()), 8);

    // Beyond 999 a commitment is found, changed and deleted by its number.
    insertNumbers(f.db(), {"1000"});
    // "1000" was stored directly, so the next number is 1001.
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
    // The neighbours 70, 17, "7x" and 0 would be hit by a prefix, substring or text comparison.
    // Only the row whose value is 7 may be touched.
    insertNumbers(f.db(), {QStringLiteral("70"), stored, QStringLiteral("17"), QStringLiteral("7x"), QStringLiteral("0")});
    const auto read = leggiImpegno(f.db(), 7);
    QVERIFY(read);
    QCOMPARE(read->nro, 7);
    QString error;
    QVERIFY2(cambiaStatoImpegno(f.db(), 7, StatoLavori::InCorso, &error), qPrintable(error));
    // The lookup uses the stored text itself, so it finds that exact row: the number keeps its
    // original form and only the state letter changes to 'I'.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT STATO_LAVORI FROM IMPEGNI_EURO WHERE NRO = ?"), {stored}).toString(),
             QStringLiteral("I"));
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM IMPEGNI_EURO WHERE STATO_LAVORI = 'I'")).toInt(), 1);
    QVERIFY2(eliminaImpegno(f.db(), 7, &error), qPrintable(error));
    // Five rows minus the one deleted.
    QCOMPARE(count(f.db()), 4);
    QVERIFY(!leggiImpegno(f.db(), 7));
    // A second delete of 7 fails with the same wording used for any missing commitment.
    QVERIFY(!eliminaImpegno(f.db(), 7, &error));
    QCOMPARE(error, QStringLiteral("L'impegno 7 non esiste più."));
}

void TestCommitments::quoteAndVisitAsWritten()
{
    test::Fixture f;
    // Code, surname and name carry blanks. The stored row holds them trimmed: "T1", and "Rossi
    // Mario" with two spaces between surname and name.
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
    // ID_CLIENTE is padded to 10 characters and ID_PREVENTIVO to 20. For example, "PR-2024-17" (10
    // characters) gains 10 blanks. The date is stored as ISO text.
    QCOMPARE(rows.rows[0], (QVariantList{"1", "Rossi  Mario", "T1", "Anna Bianchi", "C7        ", "2024-03-05",
                                         "Sostituire display", "1.234,50", "S", "PR-2024-17          "}));
    // A visit trims the client's name and surname and writes the name first. Its note and amount
    // are padded to 50 and 14 characters, and ID_PREVENTIVO holds "§".
    QCOMPARE(rows.rows[1], (QVariantList{"2", "Rossi  Mario", "T1", "Luca Verdi", "C8        ", "2024-03-10",
                                         QStringLiteral("Controllo caldaia").leftJustified(50), QStringLiteral("80,00").leftJustified(14),
                                         "S", "§"}));

    // Read back as the jobs window lists them.
    const QList<Impegno> list = impegniDelCollaboratore(f.db(), QStringLiteral("t1"));
    QCOMPARE(list.size(), 2);
    QCOMPARE(list[0].idPreventivoTrimmed(), QStringLiteral("PR-2024-17"));
    QVERIFY(!list[0].isVisita());
    QVERIFY(list[1].isVisita());
    // 5 March 2024 is a Tuesday and 10 March 2024 a Sunday, hence "Mart" and "Dom".
    QCOMPARE(list[0].dataConsegnaTesto(), QStringLiteral("05/03/2024"));
    QCOMPARE(list[0].giornoSettimana(), QStringLiteral("Mart"));
    QCOMPARE(list[1].giornoSettimana(), QStringLiteral("Dom"));
    QCOMPARE(tuttiGliImpegni(f.db()).size(), 2);

    // A quote stored without a delivery date: no date, no day.
    PreventivoImpegno undated = p;
    undated.dataConsegna = QDate();
    Impegno third = impegnoPerPreventivo(c, undated);
    QVERIFY(creaImpegno(f.db(), third));
    // The undated quote is the third commitment, so it gets number 3.
    const auto back = leggiImpegno(f.db(), 3);
    QVERIFY(back);
    QVERIFY(!back->dataConsegna.isValid());
    QCOMPARE(back->dataConsegnaTesto(), QString());
    QCOMPARE(back->giornoSettimana(), QString());
}

void TestCommitments::unknownCollaboratorWritesNothing()
{
    test::Fixture f;
    // The code "NESSUNO" has no collaborator row, so nothing is written and the error names the
    // code.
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

    // The order Chiusa, DaIniziare, InCorso, Chiusa shows that any state may follow any other.
    // After each change, the stored letter equals letteraStato.
    for (StatoLavori s : {StatoLavori::Chiusa, StatoLavori::DaIniziare, StatoLavori::InCorso, StatoLavori::Chiusa}) {
        QVERIFY(cambiaStatoImpegno(f.db(), 1, s));
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT STATO_LAVORI FROM IMPEGNI_EURO")).toString(), letteraStato(s));
    }
    QString error;
    // Number 2 does not exist, so both the state change and the delete fail.
    QVERIFY(!cambiaStatoImpegno(f.db(), 2, StatoLavori::InCorso, &error));
    QCOMPARE(error, QStringLiteral("L'impegno 2 non esiste più."));
    QVERIFY(!eliminaImpegno(f.db(), 2, &error));

    // Letters, words and lamps.
    QCOMPARE(statoDaLettera(QStringLiteral(" c")), std::optional<StatoLavori>(StatoLavori::Chiusa));
    QCOMPARE(statoDaLettera(QStringLiteral("X")), std::nullopt);
    QCOMPARE(parolaStato(StatoLavori::DaIniziare), QStringLiteral("Da iniziare"));
    QCOMPARE(coloreStato(StatoLavori::Chiusa), QColor(0, 192, 0));
    // An unknown stored letter still reads; it is flagged by statoSconosciuto instead of failing
    // the read.
    QVERIFY(f.db().exec(QStringLiteral("UPDATE IMPEGNI_EURO SET STATO_LAVORI = 'Z'")));
    QVERIFY(leggiImpegno(f.db(), 1)->statoSconosciuto);
}

void TestCommitments::refusedStoreWritesNothing()
{
    test::Fixture f;
    addCollaborator(f.db(), QStringLiteral("T1"), QStringLiteral("Rossi"), QStringLiteral("Mario"));
    Impegno imp = impegnoPerVisita({QStringLiteral("T1"), QStringLiteral("Rossi"), QStringLiteral("Mario")}, {});
    QVERIFY(creaImpegno(f.db(), imp));
    // From here every insert and update is aborted by a trigger.
    QVERIFY(f.db().exec(QStringLiteral(
        "CREATE TRIGGER rifiuta BEFORE INSERT ON IMPEGNI_EURO BEGIN SELECT RAISE(ABORT, 'pieno'); END")));
    QVERIFY(f.db().exec(QStringLiteral(
        "CREATE TRIGGER blocca BEFORE UPDATE ON IMPEGNI_EURO BEGIN SELECT RAISE(ABORT, 'pieno'); END")));
    QString error;
    Impegno second = imp;
    // The failed store reports a general message and leaves second.nro at 1, the number copied
    // from imp. It does not become 2.
    QVERIFY(!creaImpegno(f.db(), second, &error));
    QCOMPARE(error, QStringLiteral("Impossibile salvare l'impegno: i dati non sono stati memorizzati."));
    QCOMPARE(second.nro, imp.nro);   // untouched
    QVERIFY(!cambiaStatoImpegno(f.db(), 1, StatoLavori::Chiusa, &error));
    // The refused update leaves the row's state as it was.
    QCOMPARE(leggiImpegno(f.db(), 1)->stato, StatoLavori::DaIniziare);
    QCOMPARE(count(f.db()), 1);
}

// The first commitment with a number keeps it; later ones take the numbers after the largest,
// in table order; texts that are no number stay as they are. The archive then refuses a number
// stored twice, blanks or not, and a second run finds nothing to do.
void TestCommitments::sharedNumbersRenumberedOnce()
{
    test::Fixture f;
    olderArchiveWithSharedNumbers(f.db());

    // The numeric maximum is 5. " 2" repeats 2 and becomes 6, "002" becomes 7, and "5 " repeats 5
    // and becomes 8. The first "2" and "5" keep their numbers. Names in the report have their
    // double blank reduced to one.
    const CommitmentStoreUpgrade up = upgradeCommitmentStore(f.db());
    QVERIFY2(up.ok, qPrintable(up.error));
    QCOMPARE(up.renumbered, (QStringList{QStringLiteral("2 → 6 (Neri Ugo, Anna Bianchi)"),
                                         QStringLiteral("2 → 7 (Rossi Mario, Eva Gialli)"),
                                         QStringLiteral("5 → 8 (Rossi Mario, Luca Verdi)")}));
    QCOMPARE(up.report, QStringLiteral("Alcuni impegni avevano lo stesso numero di un impegno precedente e hanno "
                                       "ricevuto un numero nuovo (nessun impegno è stato unito o cancellato):\n")
                            + up.renumbered.join(u'\n'));
    QCOMPARE(numbers(f.db()), (QStringList{"1", "2", "6", "5", "x", "", "7", "", "8"}));
    QVERIFY(hasNumberIndex(f.db()));

    // On a second run nothing repeats and the index already exists, so there is nothing to
    // renumber or report.
    const CommitmentStoreUpgrade again = upgradeCommitmentStore(f.db());
    QVERIFY(again.ok && again.renumbered.isEmpty() && again.report.isEmpty());
    QCOMPARE(prossimoNumeroImpegno(f.db()), 9);
    // The index refuses any value equal to a stored number, with blanks or zeros or not.
    for (const char* taken : {"6", " 6", "006", "8 "})
        QVERIFY2(!f.db().exec(QStringLiteral("INSERT INTO IMPEGNI_EURO (NRO) VALUES (?)"), {QString::fromLatin1(taken)}),
                 taken);
    // Repeated non-numbers and NULL are still accepted. The 9 rows plus these 3 make 12.
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO IMPEGNI_EURO (NRO) VALUES ('y'), ('y'), (NULL)")));
    QCOMPARE(count(f.db()), 12);
}

// Through the opening of the archive: the user is told once, and an archive that is up to date
// is not written at all (a connection that may not write opens it unchanged).
void TestCommitments::olderArchiveToldOnceAtOpening()
{
    // Each block closes its connection when it ends. The first open finds nothing to report, the
    // second upgrades and reports, and the third finds nothing to do.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bancadati.db"));
    {
        ArchiveOpen a = openArchive(path);
        QVERIFY2(a.db, qPrintable(a.error));
        QVERIFY(a.notice.isEmpty());
        olderArchiveWithSharedNumbers(*a.db);
    }
    {
        ArchiveOpen a = openArchive(path);
        QVERIFY2(a.db, qPrintable(a.error));
        QVERIFY2(a.notice.startsWith(QStringLiteral("Alcuni impegni avevano lo stesso numero")), qPrintable(a.notice));
        QVERIFY(a.notice.contains(QStringLiteral("5 → 8 (Rossi Mario, Luca Verdi)")));
    }
    ArchiveOpen a = openArchive(path);
    QVERIFY2(a.db, qPrintable(a.error));
    QCOMPARE(a.notice, QString());
    // With query_only on, every write fails. A successful upgrade here shows an up-to-date archive
    // is not written at all.
    QVERIFY(a.db->exec(QStringLiteral("PRAGMA query_only = ON")));
    const CommitmentStoreUpgrade up = upgradeCommitmentStore(*a.db);
    QVERIFY2(up.ok && up.report.isEmpty(), qPrintable(up.error));
    QCOMPARE(numbers(*a.db), (QStringList{"1", "2", "6", "5", "x", "", "7", "", "8"}));
}

// The disk fills while the index is made: everything rolls back, the file keeps every byte,
// and the message gives the cause first.
void TestCommitments::failedUpgradeLeavesTheArchiveAsItWas()
{
    test::Fixture f;
    olderArchiveWithSharedNumbers(f.db());
    // The WAL checkpoint moves every change into the main file, so its bytes are a full picture of
    // the archive. Capping max_page_count at the current page count leaves no room for the index,
    // so creating it fails with SQLite's "full" error.
    QVERIFY(f.db().exec(QStringLiteral("VACUUM")));   // no free page left for the index
    QVERIFY(f.db().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    const QString path = f.db().path();
    const QByteArray before = bytesOf(path);
    const QStringList numbersBefore = numbers(f.db());
    QVERIFY(f.db().exec(QStringLiteral("PRAGMA max_page_count=%1")
                            .arg(f.db().scalar(QStringLiteral("PRAGMA page_count")).toInt())));

    const CommitmentStoreUpgrade up = upgradeCommitmentStore(f.db());
    QVERIFY(!up.ok);
    QVERIFY2(up.error.startsWith(QStringLiteral("Disco pieno: impossibile aggiornare l'archivio degli impegni "
                                                "(indice dei numeri)")),
             qPrintable(up.error));
    QVERIFY(up.error.contains(QStringLiteral("Dettaglio tecnico: ")));
    QVERIFY(up.renumbered.isEmpty() && up.report.isEmpty());
    // No transaction remains open, the numbers and the missing index are as before, and after
    // another checkpoint the file matches its earlier bytes exactly.
    QVERIFY(!f.db().inTransaction());
    QCOMPARE(numbers(f.db()), numbersBefore);
    QVERIFY(!hasNumberIndex(f.db()));
    QVERIFY(f.db().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")));
    QCOMPARE(bytesOf(path), before);
}

void TestCommitments::oneNumberTouchesOneCommitment_data()
{
    QTest::addColumn<QString>("hundred");   // how commitment 100 is stored
    QTest::newRow("plain") << QStringLiteral("100");
    QTest::newRow("blanks around") << QStringLiteral(" 100 ");
    QTest::newRow("leading zero") << QStringLiteral("0100");
}

// Deleting or changing commitment 1000 leaves 100, 10 and 10000 alone, however 100 is written.
void TestCommitments::oneNumberTouchesOneCommitment()
{
    QFETCH(QString, hundred);
    test::Fixture f;
    // 10, 10000 and 1001 share leading digits with 100 and 1000, so any prefix or text match would
    // reach them.
    insertNumbers(f.db(), {QStringLiteral("10"), hundred, QStringLiteral("1000"), QStringLiteral("10000"),
                           QStringLiteral("1001")});
    QVERIFY(cambiaStatoImpegno(f.db(), 1000, StatoLavori::Chiusa));
    // Exactly one row, commitment 1000, is marked 'C'.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT COUNT(*) FROM IMPEGNI_EURO WHERE STATO_LAVORI = 'C'")).toInt(), 1);
    QVERIFY(eliminaImpegno(f.db(), 1000));
    QCOMPARE(numbers(f.db()), (QStringList{"10", hundred, "10000", "1001"}));
    // Commitment 100 is deleted as 100, whatever form it was stored in.
    QVERIFY(eliminaImpegno(f.db(), 100));
    QCOMPARE(numbers(f.db()), (QStringList{"10", "10000", "1001"}));
    QString error;
    QVERIFY(!eliminaImpegno(f.db(), 1000, &error));
    QCOMPARE(error, QStringLiteral("L'impegno 1000 non esiste più."));
}

// QTEST_GUILESS_MAIN runs the tests without building a GUI application object.
QTEST_GUILESS_MAIN(TestCommitments)
#include "test_commitments.moc"
