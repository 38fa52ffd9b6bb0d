// Labels: where each label falls on the sheet, placeholders with NULLs and pictures, projects read
// and written (a broken user file falls back to the shipped one and stays untouched), the records
// of a table drawn as labels (a NULL never shows the previous record's value), the barcode of an
// article, and the PDF run: written whole, stopped without a file, an empty table writing nothing.

#include "communication/labels.h"
#include "platform/datafolder.h"
#include "platform/drawing/recordingsurface.h"
#include "support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace qv;

// Registers LabelProject as a Qt meta-type, so QTest::addColumn<LabelProject> and QFETCH can carry
// a whole project in each data row of positions_data.
Q_DECLARE_METATYPE(qv::LabelProject)

namespace {

// Returns the file's bytes, or an empty array when the file cannot be opened. A missing file then
// fails the comparison with the expected content instead of stopping the run.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Inserts n customers coded C1 to Cn with surnames Cliente1 to Clienten. All of them share the
// same first name, street, postal code, city and province, which pdfRun later looks for in the PDF
// text. A QVERIFY that fails here returns from this helper only, so the calling test carries on.
void addCustomers(Database& db, int n)
{
    // One transaction for all rows, so the n inserts are written together when t.commit()
    // succeeds.
    Transaction t(db);
    for (int i = 1; i <= n; ++i)
        QVERIFY(db.exec(QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, INDIRIZZO, CAP, CITTA, PROV) "
                                       "VALUES (?, ?, 'Mario', 'Via Roma 1', '20100', 'Milano', 'MI')"),
                        {QStringLiteral("C%1").arg(i), QStringLiteral("Cliente%1").arg(i)}));
    QVERIFY(t.commit());
}

// Runs pdftotext with -layout, writing to standard output ("-"), and splits the text at the form
// feeds it puts between pages. SkipEmptyParts drops the empty piece after the last form feed, so
// the list size equals the page count. The result is an empty list when the tool does not finish
// within 60 s or exits with a nonzero code.
QStringList pdfPages(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

} // namespace

class TestLabels : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a label index with the page, row, column and rectangle (in millimetres) that
    // labelSlot must return. With 3 columns by 8 rows there are 24 labels per sheet. For example,
    // index 23 gives page 0, row 23/3 = 7, column 23%3 = 2, x = 2·70 = 140 and y = 0.5 + 7·37 =
    // 259.5.
    void positions_data()
    {
        QTest::addColumn<LabelProject>("project");
        QTest::addColumn<qint64>("index");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QRectF>("rect");
        const LabelProject a4 = defaultLabelProject(LabelKind::Clienti);   // 3 x 8 of 70 x 37, top 0,5
        QTest::newRow("first") << a4 << qint64(0) << 0 << 0 << 0 << QRectF(0, 0.5, 70, 37);
        QTest::newRow("end of the first row") << a4 << qint64(2) << 0 << 0 << 2 << QRectF(140, 0.5, 70, 37);
        QTest::newRow("second row") << a4 << qint64(3) << 0 << 1 << 0 << QRectF(0, 37.5, 70, 37);
        QTest::newRow("last of the sheet") << a4 << qint64(23) << 0 << 7 << 2 << QRectF(140, 259.5, 70, 37);
        QTest::newRow("first of the next sheet") << a4 << qint64(24) << 1 << 0 << 0 << QRectF(0, 0.5, 70, 37);
        // Index 49999 is 2083·24 + 7, so it falls on page 2083 at position 7. That is row 7/3 = 2
        // and column 7%3 = 1, giving x = 70 and y = 0.5 + 2·37 = 74.5. A 64-bit index keeps very
        // long runs countable.
        QTest::newRow("far on") << a4 << qint64(50000 - 1) << 2083 << 2 << 1 << QRectF(70, 74.5, 70, 37);
        LabelProject gaps = defaultLabelProject(LabelKind::Articoli);
        gaps.colonne = 2;
        gaps.righe = 5;
        gaps.etichetta = QSizeF(90, 50);
        gaps.margineSinistro = 10;
        gaps.margineSopra = 12;
        gaps.spazioOrizzontale = 5;
        gaps.spazioVerticale = 3;
        // Two columns by five rows gives 10 labels per sheet. Index 5 is row 2, column 1, so x =
        // 10 + 1·(90+5) = 105 and y = 12 + 2·(50+3) = 118. Index 10 starts page 1 back at the
        // margins.
        QTest::newRow("gaps and margins") << gaps << qint64(5) << 0 << 2 << 1 << QRectF(105, 118, 90, 50);
        QTest::newRow("gaps, next sheet") << gaps << qint64(10) << 1 << 0 << 0 << QRectF(10, 12, 90, 50);
    }
    void positions()
    {
        QFETCH(LabelProject, project);
        QFETCH(qint64, index);
        // QTEST compares each field of the slot with the column of that name in the current data
        // row.
        const LabelSlot s = labelSlot(project, index);
        QTEST(s.page, "page");
        QTEST(s.row, "row");
        QTEST(s.column, "column");
        QFETCH(QRectF, rect);
        QCOMPARE(s.rect, rect);
    }

    // Field names match regardless of case ({cognome} and {Nome} find COGNOME and NOME). A NULL
    // value gives empty text, and a byte-array value (a picture) gives no text at all. A name that
    // is not in the values, or braces holding blanks or nothing, are left in the line as written.
    void placeholders()
    {
        LabelValues v;
        v.insert(QStringLiteral("RAG_SOC"), QVariant());                  // NULL
        v.insert(QStringLiteral("COGNOME"), QStringLiteral("D°Angelo"));
        v.insert(QStringLiteral("NOME"), QStringLiteral("Luca"));
        v.insert(QStringLiteral("CAP"), QVariant());
        v.insert(QStringLiteral("CITTA"), QStringLiteral("Parma"));
        v.insert(QStringLiteral("FOTO"), QByteArray("\x89PNG not really"));
        QCOMPARE(substituteLabelLine(QStringLiteral("{cognome} {Nome}"), v), QStringLiteral("D°Angelo Luca"));
        QCOMPARE(substituteLabelLine(QStringLiteral("Ditta: {RAG_SOC}."), v), QStringLiteral("Ditta: ."));
        QCOMPARE(substituteLabelLine(QStringLiteral("{FOTO}"), v), QString());                       // a picture is no text
        QCOMPARE(substituteLabelLine(QStringLiteral("Tel. {TELEFONO}"), v), QStringLiteral("Tel. {TELEFONO}"));   // not a field
        QCOMPARE(substituteLabelLine(QStringLiteral("{ NOME } {}"), v), QStringLiteral("{ NOME } {}"));

        // In the expected lines, lines made only of placeholders that came out empty are dropped.
        // The trailing blank of "Spett.le " is gone, and the blank left by the empty {CAP} is not
        // doubled ("Luca Parma"). Two blanks typed in the written text ("Cod.  Luca") are kept.
        LabelProject p;
        p.righeTesto = {QStringLiteral("{RAG_SOC}"), QStringLiteral("{COGNOME} {NOME}"), QStringLiteral("{FOTO}"),
                        QStringLiteral("{CAP} {CITTA}"), QStringLiteral("Spett.le {RAG_SOC}"), QString(),
                        QStringLiteral("{NOME} {CAP} {CITTA}"), QStringLiteral("Cod.  {NOME}")};
        // Lines of placeholders only that came out empty are left out; written text and an empty
        // line of the project stay.
        QCOMPARE(labelLines(p, v), (QStringList{QStringLiteral("D°Angelo Luca"), QStringLiteral("Parma"),
                                                QStringLiteral("Spett.le"), QString(), QStringLiteral("Luca Parma"),
                                                QStringLiteral("Cod.  Luca")}));
        // labelFields lists each placeholder name once, upper-cased, in order of first appearance.
        // It then adds the barcode field, so "codice" appears as CODICE at the end.
        p.campoCodiceBarre = QStringLiteral("codice");
        QCOMPARE(labelFields(p), (QStringList{"RAG_SOC", "COGNOME", "NOME", "FOTO", "CAP", "CITTA", "CODICE"}));
    }

    void sizesBeyondTheSheet_data()
    {
        QTest::addColumn<QByteArray>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("label width") << QByteArray("etichetta.w")
                                     << QStringLiteral("la larghezza dell'etichetta supera quella della pagina (210 mm)");
        QTest::newRow("label height") << QByteArray("etichetta.h")
                                      << QStringLiteral("l'altezza dell'etichetta supera quella della pagina (297 mm)");
        QTest::newRow("left margin") << QByteArray("margineSinistro")
                                     << QStringLiteral("il margine sinistro supera la larghezza della pagina (210 mm)");
        QTest::newRow("top margin") << QByteArray("margineSopra")
                                    << QStringLiteral("il margine sopra supera l'altezza della pagina (297 mm)");
        QTest::newRow("column gap") << QByteArray("spazioOrizzontale")
                                    << QStringLiteral("lo spazio tra le colonne supera la larghezza della pagina (210 mm)");
        QTest::newRow("row gap") << QByteArray("spazioVerticale")
                                 << QStringLiteral("lo spazio tra le righe supera l'altezza della pagina (297 mm)");
        QTest::newRow("indent") << QByteArray("rientro")
                                << QStringLiteral("il rientro del testo supera la larghezza dell'etichetta (70 mm)");
        QTest::newRow("barcode") << QByteArray("altezzaCodiceBarre")
                                 << QStringLiteral("l'altezza del codice a barre supera quella dell'etichetta (37 mm)");
        QTest::newRow("page width") << QByteArray("pagina.w")
                                    << QStringLiteral("la larghezza della pagina deve essere tra 1 e 1000 mm");
    }
    void sizesBeyondTheSheet()
    {
        // A size read from a project file is checked against the sheet, and the message names the
        // field: never a figure such as "inf mm" from a sum that overflowed.
        QFETCH(QByteArray, change);
        QFETCH(QString, message);
        // 1e308 is finite, but the sum of two such values overflows to infinity; infinity is tried
        // as is, and 5000 is a plain oversize. All three must give the same message, so the check
        // cannot depend on adding a size to the others first.
        for (double v : {1e308, std::numeric_limits<double>::infinity(), 5000.0}) {
            LabelProject p = defaultLabelProject(LabelKind::Clienti);   // A4, 3 x 8 labels of 70 x 37 mm
            // A name starting with "etichetta" or "pagina" selects a QSizeF, and the ".w" or ".h"
            // suffix picks which side to change. Any other name is a single number set directly.
            QSizeF* size = change.startsWith("etichetta") ? &p.etichetta : change.startsWith("pagina") ? &p.pagina : nullptr;
            if (size)
                (change.endsWith(".w") ? *size = QSizeF(v, size->height()) : *size = QSizeF(size->width(), v));
            else if (change == "margineSinistro") p.margineSinistro = v;
            else if (change == "margineSopra") p.margineSopra = v;
            else if (change == "spazioOrizzontale") p.spazioOrizzontale = v;
            else if (change == "spazioVerticale") p.spazioVerticale = v;
            else if (change == "rientro") p.rientro = v;
            else if (change == "altezzaCodiceBarre") p.altezzaCodiceBarre = v;
            QCOMPARE(checkLabelProject(p), message);
        }
    }

    void projectsReadAndWritten()
    {
        // The shipped projects are the built-in ones, and fit their sheets.
        for (LabelKind kind : {LabelKind::Clienti, LabelKind::Articoli}) {
            // The shipped files live under the resource folder in data/labels. reason is filled
            // when reading fails and is printed by QVERIFY2.
            const QString shipped = DataFolder::resourceDir() + QStringLiteral("/data/labels/") + labelProjectFileName(kind);
            QString reason;
            // The result is tested as a boolean and then dereferenced. A failed read leaves it
            // false, with the cause in reason.
            const auto p = labelProjectFromJson(readAll(shipped), &reason);
            QVERIFY2(p, qPrintable(shipped + QStringLiteral(": ") + reason));
            QCOMPARE(*p, defaultLabelProject(kind));
            QCOMPARE(checkLabelProject(*p), QString());
        }

        QTemporaryDir dir;
        LabelProject p = defaultLabelProject(LabelKind::Articoli);
        p.righeTesto << QStringLiteral("Modello: {MODELLO}");
        p.carattere.bold = true;
        p.campoImmagine = QStringLiteral("FOTO");
        const QString user = dir.filePath(labelProjectFileName(LabelKind::Articoli));
        // An empty string from saveLabelProject means the project was written.
        QCOMPARE(saveLabelProject(p, user), QString());
        // loadLabelProject takes the user file and then the shipped file. With a readable user
        // file, the shipped path (empty here) is never needed, and loaded.path names the user
        // file.
        LoadedLabelProject loaded = loadLabelProject(LabelKind::Articoli, user, QString());
        QCOMPARE(loaded.project, p);
        QCOMPARE(loaded.path, user);
        QVERIFY(loaded.warning.isEmpty());

        // A project that does not fit its sheet is refused and the file stays as it was.
        const QByteArray before = readAll(user);
        // Three columns of the default article label no longer fit the page width. The save must
        // refuse the project and leave the earlier bytes in place.
        LabelProject wide = p;
        wide.colonne = 3;
        QVERIFY(saveLabelProject(wide, user).contains(QStringLiteral("le colonne non entrano nella larghezza della pagina")));
        QCOMPARE(readAll(user), before);

        // A damaged user file: the message names it, the shipped project is used, the file is untouched.
        const QString shipped = dir.filePath(QStringLiteral("spedito.lbl"));
        QCOMPARE(saveLabelProject(defaultLabelProject(LabelKind::Articoli), shipped), QString());
        // The three broken contents are a truncated object, a JSON array instead of an object, and
        // a well-formed project that fails the sheet check. Each must load the shipped project,
        // warn, and leave the user file byte for byte as written.
        for (const QByteArray& broken : {QByteArray("{\"formato\": \"quarvello-etichette\", \"righe\": "),
                                         QByteArray("[1, 2, 3]"),
                                         labelProjectToJson(wide)}) {
            {
                // The inner scope closes the file, so the bytes are on disk before
                // loadLabelProject reads it.
                QFile f(user);
                QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write(broken);
            }
            loaded = loadLabelProject(LabelKind::Articoli, user, shipped);
            QCOMPARE(loaded.project, defaultLabelProject(LabelKind::Articoli));
            QCOMPARE(loaded.path, shipped);
            QVERIFY2(loaded.warning.startsWith(QStringLiteral("Il progetto di etichette ")), qPrintable(loaded.warning));
            QVERIFY(loaded.warning.contains(QStringLiteral("Si usa il progetto predefinito")));
            QCOMPARE(readAll(user), broken);
        }
        // No shipped file either: the built-in project, still with the message.
        loaded = loadLabelProject(LabelKind::Clienti, user, dir.filePath(QStringLiteral("manca.lbl")));
        QCOMPARE(loaded.project, defaultLabelProject(LabelKind::Clienti));
        QVERIFY(!loaded.warning.isEmpty());
    }

    void recordsDrawnAsLabels()
    {
        // The second customer is almost all NULL and follows a full record. If a value were
        // carried over from the previous record, its surname or city would show on the second
        // label.
        test::Fixture f;
        QVERIFY(f.db().exec(QStringLiteral(
            "INSERT INTO CLIENTI (CODICE, COGNOME, NOME, RAG_SOC, CITTA, FOTO, SC1, DATA_1) VALUES "
            "('C1', 'Rossi', 'Mario', 'Ferramenta Rossi', 'Milano', X'00', 1, '2026-03-14'),"
            "('C2', NULL, 'Anna', NULL, NULL, NULL, 0, NULL)")));
        LabelProject p = defaultLabelProject(LabelKind::Clienti);
        p.righeTesto = {QStringLiteral("{RAG_SOC}"), QStringLiteral("{COGNOME} {NOME}"), QStringLiteral("{CITTA}"),
                        QStringLiteral("{FOTO}"), QStringLiteral("SC1 {SC1} {DATA_1}")};
        // The source reads only the fields named in the project's lines. The table is named here
        // in lower case.
        LabelSource source(f.db(), QStringLiteral("clienti"), labelFields(p));
        QVERIFY2(source.ok(), qPrintable(source.error()));
        QCOMPARE(source.count(), qint64(2));
        RecordingSurface s;
        const LabelRun run = drawLabels(s, p, source);
        QCOMPARE(run.outcome, LabelRun::Outcome::Done);
        QCOMPARE(run.labels, qint64(2));
        QCOMPARE(s.pages().size(), 1);
        // A flag of 1 or 0 is drawn as Sì or No, and the stored ISO date as day/month/year. The
        // {FOTO} line is dropped because a byte value gives no text.
        QCOMPARE(s.pages()[0].texts(), (QStringList{"Ferramenta Rossi", "Rossi Mario", "Milano", "SC1 Sì 14/03/2026",
                                                    "Anna", "SC1 No"}));
        // The second label stands in the second column, its first line at the top inset.
        const DrawOp* anna = s.pages()[0].findText(QStringLiteral("Anna"));
        // Index 1 is column 1, row 0 of the sheet, so x = 70 and y = 0.5, each moved inward by the
        // text indent.
        QCOMPARE(anna->x(), 70.0 + p.rientro);
        QCOMPARE(anna->y(), 0.5 + p.rientro);
        // No picture unless the project asks for one.
        for (const DrawOp& op : s.pages()[0].ops)
            QVERIFY(op.kind == DrawOp::Kind::Text);
    }

    // One very long line heads eight lines in a single label at index 4 (row 1, column 1). Fewer
    // than eight text operations must come out, and each one must end inside the label less the
    // indent, with 0.01 mm allowed for rounding.
    void longTextStaysInsideItsLabel()
    {
        LabelProject p = defaultLabelProject(LabelKind::Clienti);
        p.righeTesto = {QStringLiteral("{NOTE}"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                        QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
        LabelValues v;
        v.insert(QStringLiteral("NOTE"), QStringLiteral("Una nota lunghissima che non entra nella larghezza dell'etichetta"));
        RecordingSurface s;
        const QRectF rect = labelSlot(p, 4).rect;
        drawLabel(s, p, rect, v);
        QVERIFY(!s.pages().isEmpty());
        const QList<DrawOp>& ops = s.pages()[0].ops;
        QVERIFY(ops.size() < 8);                      // the lines that do not fit are left out
        QVERIFY(ops[0].text.startsWith(QStringLiteral("Una nota")));
        for (const DrawOp& op : ops) {
            QVERIFY(op.p2.x() <= rect.right() - p.rientro + 0.01);
            QVERIFY(op.p2.y() <= rect.bottom() - p.rientro + 0.01);
        }
    }

    // Filled rectangles count as bars, and each one must sit inside the label less the indent.
    // lowestText keeps the lowest text bottom and topOfBars the highest bar top, starting from the
    // label's bottom. Requiring more than 10 bars keeps the overlap check from passing with no
    // barcode drawn.
    void articleBarcode()
    {
        const LabelProject p = defaultLabelProject(LabelKind::Articoli);
        const QRectF rect = labelSlot(p, 3).rect;
        LabelValues v;
        v.insert(QStringLiteral("CODICE"), QStringLiteral("ART-0042"));
        v.insert(QStringLiteral("DESCRIZIONE"), QStringLiteral("Cavo HDMI 2 m"));
        v.insert(QStringLiteral("PREZZO_VENDITA"), QStringLiteral("12,50"));
        RecordingSurface s;
        drawLabel(s, p, rect, v);
        int bars = 0;
        double lowestText = 0;
        double topOfBars = rect.bottom();
        for (const DrawOp& op : s.pages()[0].ops) {
            if (op.kind == DrawOp::Kind::Rectangle && op.filled) {
                ++bars;
                QVERIFY(rect.adjusted(p.rientro, p.rientro, -p.rientro, -p.rientro + 0.01).contains(QRectF(op.p1, op.p2)));
                topOfBars = std::min(topOfBars, op.p1.y());
            } else if (op.kind == DrawOp::Kind::Text) {
                lowestText = std::max(lowestText, op.p2.y());
            }
        }
        QVERIFY(bars > 10);
        QVERIFY(lowestText <= topOfBars);   // the text never runs into the bars
        QVERIFY(s.pages()[0].findText(QStringLiteral("Prezzo: 12,50")));

        // No code, no bars (and nothing drawn in their place).
        RecordingSurface empty;
        // A NULL code must give no filled rectangle and no other shape in place of the barcode.
        v.insert(QStringLiteral("CODICE"), QVariant());
        drawLabel(empty, p, rect, v);
        for (const DrawOp& op : empty.pages()[0].ops)
            QVERIFY(op.kind == DrawOp::Kind::Text);
    }

    void pdfRun()
    {
        test::Fixture f;
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("etichette.pdf"));
        const LabelProject p = defaultLabelProject(LabelKind::Clienti);

        // An empty table writes nothing.
        LabelRun run = writeLabelsPdf(f.db(), p, QStringLiteral("CLIENTI"), file);
        QCOMPARE(run.outcome, LabelRun::Outcome::Empty);
        QVERIFY(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

        // Thirty customers at 24 per sheet make two sheets. The old file holds known bytes, so the
        // stopped run can be shown to leave it whole.
        addCustomers(f.db(), 30);
        {
            QFile old(file);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older file");
        }
        // Stopped after the first sheet: no new file, no temporary left, the old file whole.
        QList<qint64> seen;
        // The callback gets the labels done so far and the total, after each sheet, and returns
        // whether to go on. The first call (24, 30) returns false, so the run stops after one
        // sheet and seen holds only 24.
        run = writeLabelsPdf(f.db(), p, QStringLiteral("CLIENTI"), file, [&](qint64 done, qint64 total) {
            seen << done;
            return total == 30 && done < 24;
        });
        QCOMPARE(run.outcome, LabelRun::Outcome::Stopped);
        QCOMPARE(seen, QList<qint64>{24});
        QCOMPARE(readAll(file), QByteArray("older file"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("etichette.pdf")});

        seen.clear();
        // Returning true every time lets the run finish. The callback is called after each of the
        // two sheets, at 24 and then 30.
        run = writeLabelsPdf(f.db(), p, QStringLiteral("CLIENTI"), file, [&](qint64 done, qint64) {
            seen << done;
            return true;
        });
        QCOMPARE(run.outcome, LabelRun::Outcome::Done);
        QCOMPARE(run.labels, qint64(30));
        QCOMPARE(seen, (QList<qint64>{24, 30}));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("etichette.pdf")});
        // The skip comes after the checks on the files, so those still run where pdftotext is
        // missing.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QStringList pages = pdfPages(file);
        QCOMPARE(pages.size(), 2);
        QVERIFY(pages[0].contains(QStringLiteral("Cliente1 Mario")));
        QVERIFY(pages[0].contains(QStringLiteral("20100 Milano MI")));
        QVERIFY(pages[1].contains(QStringLiteral("Cliente30 Mario")));
        // The 25th customer belongs on the second sheet. The trailing blank makes the search match
        // that whole surname only.
        QVERIFY(!pages[0].contains(QStringLiteral("Cliente25 ")));

        // A folder that does not exist is said, cause first.
        run = writeLabelsPdf(f.db(), p, QStringLiteral("CLIENTI"), dir.filePath(QStringLiteral("manca/e.pdf")));
        // A folder that does not exist gives Failed, with the missing folder named first in the
        // message.
        QCOMPARE(run.outcome, LabelRun::Outcome::Failed);
        QVERIFY(run.error.startsWith(QStringLiteral("Cartella inesistente: impossibile salvare il file PDF.")));
    }
};

QTEST_MAIN(TestLabels)
#include "test_labels.moc"
