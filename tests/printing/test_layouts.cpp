// Print layouts: the seeded layouts and their defaults, "Applica valori predefiniti", the names
// that cannot be deleted, choosing a layout, a layout that cannot be found, a stored layout read
// back whole, and stored coordinates off the sheet refused by name.

#include "printing/layouts.h"
#include "support/testsupport.h"

#include <QtTest>

#include <limits>

using namespace qv;

namespace {

// Counts every row of a table whose name is put straight into the SQL, so callers pass only the
// fixed layout table names; the upgrade test uses it to show which rows were kept or added.
int rowCount(Database& db, const QString& table)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
}

// A layout whose every coordinate differs from the others and from the defaults, all of them on
// the sheet: tops from 100 mm, lefts from 20 mm, the first row at the top.
PrintLayout distinctLayout(LayoutKind family, const QString& name)
{
    PrintLayout l;
    l.name = name;
    // Both counters are advanced before they are stored, so the first element with a top field
    // gets 105 and the first with a left field gets 23. Three elements with both fields would get
    // tops 105, 110, 115 and lefts 23, 26, 29. An element with an empty field name is skipped
    // without moving its counter.
    int top = 100;
    int left = 20;
    // layoutElements(family) fixes the order, and so which field gets which value. coordinate() is
    // dereferenced unchecked, so every field it names must be a coordinate of PrintLayout.
    for (const LayoutElement& e : layoutElements(family)) {
        if (!e.topField.isEmpty())
            *l.coordinate(e.topField) = (top += 5);
        if (!e.leftField.isEmpty())
            *l.coordinate(e.leftField) = (left += 3);
    }
    // Set apart from the element loop; storedLayoutReadsBackWhole later changes it from 8 to 9 to
    // show that an update is stored too.
    l.firstRow.top = 8;
    return l;
}

} // namespace

// Needed so that LayoutKind can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(qv::LayoutKind)

class TestLayouts : public QObject {
    Q_OBJECT
private slots:
    void newArchiveHoldsTheProtectedLayouts();
    void defaults_data();
    void defaults();
    void upgradeRestoresWhatIsMissingOnly();
    void applyDefaultsKeepsTheName();
    void protectedNames_data();
    void protectedNames();
    void choosingWritesEveryRow();
    void missingLayoutIsReported();
    void storedLayoutReadsBackWhole();
    void offSheetLayoutIsRefused_data();
    void offSheetLayoutIsRefused();
};

// A new archive seeds one fiscal layout and two quote layouts. Each protected layout reads back
// equal to its default once chosen is set to "Predefinito", because every row carries its family's
// current choice.
void TestLayouts::newArchiveHoldsTheProtectedLayouts()
{
    test::Fixture f;
    QCOMPARE(listLayouts(f.db(), LayoutKind::Fiscal).names, QStringList{QStringLiteral("Predefinito")});
    QCOMPARE(listLayouts(f.db(), LayoutKind::Quote).names,
             (QStringList{QStringLiteral("Predefinito"), QStringLiteral("Preventivo senza intestazione")}));
    for (LayoutKind family : {LayoutKind::Fiscal, LayoutKind::Quote}) {
        QCOMPARE(chosenLayoutName(f.db(), family), QStringLiteral("Predefinito"));
        for (const QString& name : protectedLayoutNames(family)) {
            const LayoutRead r = readLayout(f.db(), family, name);
            QVERIFY2(r.ok(), qPrintable(r.error));
            PrintLayout expected = defaultLayout(family, name);
            expected.chosen = QStringLiteral("Predefinito");
            QCOMPARE(*r.layout, expected);
        }
    }
}

// A few defaults read field by field from the stored seed row, so that a value typed into the
// wrong element of the table shows.
void TestLayouts::defaults_data()
{
    // Each row names a column of the family's layout table and the value in mm that the seed row
    // must hold there.
    QTest::addColumn<LayoutKind>("family");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    const auto F = LayoutKind::Fiscal;
    const auto Q = LayoutKind::Quote;
    QTest::newRow("fiscal company") << F << "ESERC_TOP" << 10;
    QTest::newRow("fiscal first name") << F << "NOMECLI_LEFT" << 155;
    QTest::newRow("fiscal customer vat") << F << "PIVACLI_TOP" << 50;
    QTest::newRow("fiscal number") << F << "NRO_LEFT" << 165;
    QTest::newRow("fiscal quantity") << F << "QT_LEFT" << 136;
    QTest::newRow("fiscal vat column") << F << "IVA_LEFT" << 175;
    QTest::newRow("fiscal vat summary") << F << "TOTALIVA_LEFT" << 1;
    QTest::newRow("fiscal tax") << F << "IMPOSTA_LEFT" << 75;
    QTest::newRow("fiscal total") << F << "TOTALE_LEFT" << 130;
    QTest::newRow("quote customer") << Q << "RAGIONECLILEFT" << 115;
    QTest::newRow("quote delivery date") << Q << "DATA_TOP" << 65;
    QTest::newRow("quote first row") << Q << "QT_TOP" << 80;
    QTest::newRow("quote quantity") << Q << "QT_LEFT" << 145;
    QTest::newRow("quote description") << Q << "DESCR_LEFT" << 40;
    QTest::newRow("quote row total") << Q << "TOT_LEFT" << 162;
    QTest::newRow("quote right edge") << Q << "IVA_LEFT" << 180;
}

void TestLayouts::defaults()
{
    QFETCH(LayoutKind, family);
    QFETCH(QString, field);
    QFETCH(int, value);
    test::Fixture f;
    // layoutTable(family) supplies the table and the field is put into the SQL by name, so a value
    // landing in a neighbouring column fails here.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE MODULO = 'Predefinito'").arg(field, layoutTable(family))).toInt(),
             value);
}

void TestLayouts::upgradeRestoresWhatIsMissingOnly()
{
    test::Fixture f;
    Database& db = f.db();
    // An up-to-date archive: nothing changes.
    QVERIFY(upgradeLayoutStore(db).ok);
    QCOMPARE(rowCount(db, QStringLiteral("MODULO_FATT")), 1);
    QCOMPARE(rowCount(db, QStringLiteral("MODULO_PREV")), 2);

    // A protected layout deleted behind the program's back comes back with the current choice; a
    // layout named "predefinito" (other case) does not count as the protected one.
    QVERIFY(storeLayout(db, LayoutKind::Quote, distinctLayout(LayoutKind::Quote, QStringLiteral("predefinito")), 0, nullptr));
    QVERIFY(db.exec(QStringLiteral("DELETE FROM MODULO_PREV WHERE MODULO = 'Predefinito' COLLATE BINARY")));
    QVERIFY(chooseLayout(db, LayoutKind::Quote, QStringLiteral("Preventivo senza intestazione")).ok);
    QVERIFY(upgradeLayoutStore(db).ok);
    const LayoutRead back = readLayout(db, LayoutKind::Quote, QStringLiteral("Predefinito"));
    QVERIFY(back.ok());
    // The restored row takes the choice made before the upgrade, not "Predefinito" itself.
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT ID_MODULO FROM MODULO_PREV WHERE MODULO = 'Predefinito' COLLATE BINARY")).toString(),
             QStringLiteral("Preventivo senza intestazione"));
    // Three rows: the restored default, the lower-case copy and "Preventivo senza intestazione".
    QCOMPARE(rowCount(db, QStringLiteral("MODULO_PREV")), 3);

    // An archive without the table gets it, its index and its seed row.
    QVERIFY(db.exec(QStringLiteral("DROP TABLE MODULO_FATT")));
    // With the table gone, the upgrade rebuilds the table, its index and the seed row, so the
    // default can be read again.
    QVERIFY(upgradeLayoutStore(db).ok);
    QVERIFY(readLayout(db, LayoutKind::Fiscal, QStringLiteral("Predefinito")).ok());
    QVERIFY(db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = 'INDREPORT_MODULO_FATT'")).isValid());
}

void TestLayouts::applyDefaultsKeepsTheName()
{
    // applyDefaults resets every coordinate to the family's defaults but keeps name, model and
    // chosen as they were.
    for (LayoutKind family : {LayoutKind::Fiscal, LayoutKind::Quote}) {
        PrintLayout l = distinctLayout(family, QStringLiteral("Carta intestata"));
        l.model = QStringLiteral("FISCALE");
        l.chosen = QStringLiteral("Altro");
        applyDefaults(family, l);
        PrintLayout expected = defaultLayout(family, QStringLiteral("Carta intestata"));
        expected.model = QStringLiteral("FISCALE");
        expected.chosen = QStringLiteral("Altro");
        QCOMPARE(l, expected);
    }
}

void TestLayouts::protectedNames_data()
{
    QTest::addColumn<LayoutKind>("family");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isProtected");
    // Matching is exact: a different case or a leading blank is not protected, and "Preventivo
    // senza intestazione" is protected only among quote layouts.
    QTest::newRow("fiscal default") << LayoutKind::Fiscal << "Predefinito" << true;
    QTest::newRow("quote default") << LayoutKind::Quote << "Predefinito" << true;
    QTest::newRow("other case") << LayoutKind::Fiscal << "predefinito" << false;
    QTest::newRow("leading blank") << LayoutKind::Quote << " Predefinito" << false;
    QTest::newRow("no heading, quotes") << LayoutKind::Quote << "Preventivo senza intestazione" << true;
    QTest::newRow("no heading, fiscal") << LayoutKind::Fiscal << "Preventivo senza intestazione" << false;
}

void TestLayouts::protectedNames()
{
    QFETCH(LayoutKind, family);
    QFETCH(QString, name);
    QFETCH(bool, isProtected);
    QCOMPARE(isProtectedLayout(family, name), isProtected);
}

void TestLayouts::choosingWritesEveryRow()
{
    test::Fixture f;
    Database& db = f.db();
    // rowid 0 makes storeLayout insert a new row; a null error pointer is allowed.
    QVERIFY(storeLayout(db, LayoutKind::Quote, distinctLayout(LayoutKind::Quote, QStringLiteral("Carta A4")), 0, nullptr));

    // The chosen name is trimmed, "  Carta A4 " becoming "Carta A4". quoteHeading stays false for
    // any name other than the quote default.
    const LayoutChoice c = chooseLayout(db, LayoutKind::Quote, QStringLiteral("  Carta A4 "));
    QVERIFY(c.ok);
    QCOMPARE(c.name, QStringLiteral("Carta A4"));
    QVERIFY(!c.quoteHeading);
    // A choice is written to every row of the family's table, so exactly one distinct ID_MODULO
    // remains.
    QCOMPARE(db.query(QStringLiteral("SELECT DISTINCT ID_MODULO FROM MODULO_PREV")).rows.size(), size_t(1));
    QCOMPARE(readChosenLayout(db, LayoutKind::Quote).layout->name, QStringLiteral("Carta A4"));
    // The other family keeps its own choice.
    QCOMPARE(chosenLayoutName(db, LayoutKind::Fiscal), QStringLiteral("Predefinito"));

    // The trailing blank is trimmed before the comparison, so "Predefinito " still sets
    // quoteHeading. A different case does not, and the fiscal family never does.
    QVERIFY(chooseLayout(db, LayoutKind::Quote, QStringLiteral("Predefinito ")).quoteHeading);
    QVERIFY(!chooseLayout(db, LayoutKind::Quote, QStringLiteral("predefinito")).quoteHeading);
    QVERIFY(!chooseLayout(db, LayoutKind::Fiscal, QStringLiteral("Predefinito")).quoteHeading);
}

void TestLayouts::missingLayoutIsReported()
{
    test::Fixture f;
    Database& db = f.db();
    // The error names the layout asked for. The same text comes back later when the chosen layout
    // is missing.
    const LayoutRead missing = readLayout(db, LayoutKind::Fiscal, QStringLiteral("Carta vecchia"));
    QVERIFY(!missing.ok());
    QVERIFY2(missing.error.contains(QStringLiteral("\"Carta vecchia\" non è stato trovato")), qPrintable(missing.error));

    // The chosen layout deleted after it was chosen, and no choice at all.
    QVERIFY(chooseLayout(db, LayoutKind::Fiscal, QStringLiteral("Carta vecchia")).ok);
    QCOMPARE(readChosenLayout(db, LayoutKind::Fiscal).error, missing.error);
    // With a NULL choice in every row, readChosenLayout reports that no layout is chosen instead
    // of a missing name.
    QVERIFY(db.exec(QStringLiteral("UPDATE MODULO_FATT SET ID_MODULO = NULL")));
    const LayoutRead none = readChosenLayout(db, LayoutKind::Fiscal);
    QVERIFY(!none.ok());
    QVERIFY2(none.error.startsWith(QStringLiteral("Nessun modulo di stampa")), qPrintable(none.error));
    // A layout of the other family is not found either.
    QVERIFY(!readLayout(db, LayoutKind::Fiscal, QStringLiteral("Preventivo senza intestazione")).ok());
}

void TestLayouts::storedLayoutReadsBackWhole()
{
    test::Fixture f;
    Database& db = f.db();
    for (LayoutKind family : {LayoutKind::Fiscal, LayoutKind::Quote}) {
        PrintLayout l = distinctLayout(family, QStringLiteral("Modulo d'ufficio"));
        // Whatever model is passed, the store writes layoutModel(family), so the expected value is
        // changed to match before comparing.
        l.model = QStringLiteral("ALTRO");   // the family's stamp is written whatever the value holds
        l.chosen = QStringLiteral("Predefinito");
        QString error;
        const qint64 rowid = storeLayout(db, family, l, 0, &error);
        QVERIFY2(rowid > 0, qPrintable(error));
        l.model = layoutModel(family);
        // Lookup by a lower-case name finds the stored layout: reading ignores case, unlike the
        // protected-name check.
        QCOMPARE(*readLayout(db, family, QStringLiteral("modulo d'ufficio")).layout, l);
        QVERIFY(listLayouts(db, family).names.contains(l.name));

        l.firstRow.top = 9;
        l.name = QStringLiteral("Modulo rinominato");
        // A nonzero rowid updates that row in place, name included, and returns the same rowid.
        QCOMPARE(storeLayout(db, family, l, rowid, &error), rowid);
        const LayoutRead back = readLayout(db, family, l.name);
        QCOMPARE(*back.layout, l);
        QCOMPARE(back.rowid, rowid);
    }
    QVERIFY(!listLayouts(db, LayoutKind::Fiscal).names.contains(QStringLiteral("Preventivo senza intestazione")));

    QString error;
    // An empty name stores nothing: the result is 0 and the error gives the message shown to the
    // user.
    QCOMPARE(storeLayout(db, LayoutKind::Fiscal, PrintLayout{}, 0, &error), 0);
    QCOMPARE(error, QStringLiteral("Il campo Salva con nome non puo' essere vuoto!"));
}

// A stored coordinate is checked before it is used: a value that is no number, one beyond any
// sheet (or beyond the range of an int), and a layout whose rows, number or totals leave the
// paper are refused with a message naming the field, and nothing is printed with them.
void TestLayouts::offSheetLayoutIsRefused_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("reason");
    // The first checks are general: a value must be an integer within 0 to 999 mm. The later rows
    // pass these but fail against a 210 by 297 mm sheet, or against where another part of the page
    // lies.
    QTest::newRow("negative") << "QT_TOP" << QVariant(-1000)
                              << "\"Prima riga corpo doc\" (QT_TOP) è -1000 mm, fuori dal foglio (da 0 a 999 mm)";
    QTest::newRow("10^12") << "QT_TOP" << QVariant(Q_INT64_C(1000000000000)) << "(QT_TOP) è 1000000000000 mm";
    // INT_MIN is stored as qint64 so the column holds the extreme itself; it must be reported with
    // its full value, not wrapped.
    QTest::newRow("INT_MIN") << "TOTALE_TOP" << QVariant(qint64(std::numeric_limits<int>::min()))
                             << "(TOTALE_TOP) è -2147483648 mm";
    QTest::newRow("text") << "NRO_LEFT" << QVariant(QStringLiteral("12a"))
                          << "\"Nro doc\" (NRO_LEFT) non è un numero intero";
    QTest::newRow("rows below the sheet")
        << "QT_TOP" << QVariant(999) << "(QT_TOP) è 999 mm, fuori da un foglio alto 297 mm";
    QTest::newRow("number beside the sheet")
        << "NRO_LEFT" << QVariant(250) << "(NRO_LEFT) è 250 mm, fuori da un foglio largo 210 mm";
    QTest::newRow("rows below the summary")
        << "QT_TOP" << QVariant(215) << "(QT_TOP) è 215 mm: le righe devono iniziare almeno 30 mm sopra";
    QTest::newRow("titles above the sheet") << "QT_TOP" << QVariant(5) << "(QT_TOP) è 5 mm: i titoli delle colonne";
    QTest::newRow("rows beyond the right edge") << "IVA_LEFT" << QVariant(195) << "(IVA_LEFT) è 195 mm: il bordo destro";
    QTest::newRow("totals below the sheet") << "TOTALE_TOP" << QVariant(290) << "(TOTALE_TOP) è 290 mm: il riquadro";
}

void TestLayouts::offSheetLayoutIsRefused()
{
    QFETCH(QString, field);
    QFETCH(QVariant, value);
    QFETCH(QString, reason);
    test::Fixture f;
    Database& db = f.db();
    // The value is bound, not spliced, so text and 64-bit numbers reach the column unchanged in
    // the default row, which is the chosen one in a new archive.
    QVERIFY(db.exec(QStringLiteral("UPDATE MODULO_FATT SET %1 = ? WHERE MODULO = 'Predefinito'").arg(field), {value}));
    const LayoutRead r = readChosenLayout(db, LayoutKind::Fiscal);
    QVERIFY(!r.ok());
    // Every refusal has the same shape: the layout's name, then the reason naming the field, then
    // the note that nothing was printed.
    QVERIFY2(r.error.startsWith(QStringLiteral("Il modulo di stampa \"Predefinito\" non si può usare: ")), qPrintable(r.error));
    QVERIFY2(r.error.contains(reason), qPrintable(r.error));
    QVERIFY2(r.error.endsWith(QStringLiteral("Non è stato stampato nulla.")), qPrintable(r.error));
}

QTEST_GUILESS_MAIN(TestLayouts)
#include "test_layouts.moc"
