// Circular letters: the font and margins read from the stored text, wrapping at the right
// margin, a letter that goes on on a second page, one letter per recipient with the address at
// the top right, the recipients read from the customers, and the PDF of three letters.

#include "communication/letters.h"
#include "platform/drawing/pdfsurface.h"
#include "platform/drawing/recordingsurface.h"
#include "support/testsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace qv;

namespace {

// One unit per character: wrapping becomes plain counting.
double perChar(const QString& s) { return double(s.size()); }

// Builds lines numbered from 1, joined by a line feed. The number is the second blank-separated
// word, which longLetterGoesOnOnASecondPage reads back with section().
QString longLetter(int lines)
{
    QStringList out;
    for (int i = 1; i <= lines; ++i)
        out << QStringLiteral("Riga %1 della lettera ai clienti.").arg(i);
    return out.join(QLatin1Char('\n'));
}

} // namespace

class TestLetters : public QObject {
    Q_OBJECT
private slots:
    void layoutFromStoredText_data()
    {
        QTest::addColumn<QStringList>("fields");   // top, left, face, size, bold, italic
        QTest::addColumn<QString>("face");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("left");
        QTest::newRow("empty fields: Arial at the usual size, sheet edge")
            << QStringList{"", "", "", "", "", ""} << "Arial" << 10.0 << false << false << 0.0 << 0.0;
        QTest::newRow("stored font and margins")
            << QStringList{"30", "25,5", "Times New Roman", "12", "True", "Falso"} << "Times New Roman" << 12.0
            << true << false << 30.0 << 25.5;
        QTest::newRow("Italian truth words, point decimals")
            << QStringList{"12.5", "20", "Courier New", "9,5", "Vero", "vero"} << "Courier New" << 9.5 << true
            << true << 12.5 << 20.0;
        // A margin that is not a number, or is negative, becomes 0. An unknown face falls back to
        // Arial, and a size of "zero" falls back to 10 points.
        QTest::newRow("a face that cannot be drawn stays Arial; margins that are not numbers")
            << QStringList{"abc", "-3", "Nessun Carattere Simile", "zero", "0", "False"} << "Arial" << 10.0
            << false << false << 0.0 << 0.0;
    }
    void layoutFromStoredText()
    {
        QFETCH(QStringList, fields);
        // The six stored texts go into the record in the column order given by the fields comment.
        LetterRecord r;
        r.bordoSup = fields[0];
        r.bordoLeft = fields[1];
        r.fontName = fields[2];
        r.fontSize = fields[3];
        r.fontBold = fields[4];
        r.fontItalic = fields[5];
        const LetterLayout l = letterLayout(r);
        QTEST(l.font.name, "face");
        QTEST(l.font.points, "points");
        QTEST(l.font.bold, "bold");
        QTEST(l.font.italic, "italic");
        QTEST(l.top, "top");
        QTEST(l.left, "left");
    }

    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("fits") << "Gentile cliente," << 40.0 << QStringList{"Gentile cliente,"};
        QTest::newRow("breaks at the last blank that fits")
            << "abc def ghi jkl" << 8.0 << QStringList{"abc def", "ghi jkl"};
        QTest::newRow("own line breaks and empty lines kept, CR LF too")
            << "uno\r\n\r\ndue tre quattro" << 8.0 << QStringList{"uno", "", "due tre", "quattro"};
        // The word "abcdefghij" is cut at 4 into "abcd", "efgh" and "ij". Then "ij xy" would take
        // 5, so "xy" goes on its own line.
        QTest::newRow("a word longer than the line is cut")
            << "abcdefghij xy" << 4.0 << QStringList{"abcd", "efgh", "ij", "xy"};
        // "  rientro" takes 9, which fits 10, so the leading blanks stay. The three blanks at the
        // break are dropped, and "della riga" fills exactly 10.
        QTest::newRow("indent kept, blanks at a break dropped")
            << "  rientro   della riga" << 10.0 << QStringList{"  rientro", "della riga"};
    }
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(double, width);
        QTEST(wrapText(text, width, perChar), "lines");
    }

    // The checks take the page as 210 x 297 mm. The margins mirror each other, so the text must
    // end by x = 185 and y = 277. The first paragraph is 60 words of 7 characters each, 420 in
    // all, so it has to wrap.
    void longLetterGoesOnOnASecondPage()
    {
        RecordingSurface s;
        LetterLayout layout;
        layout.top = 20;
        layout.left = 25;
        // One paragraph far wider than the page and 70 lines: it must wrap and break.
        const QString text = QString(QStringLiteral("parola ")).repeated(60) + QLatin1Char('\n') + longLetter(70);
        drawLetters(s, layout, text, {});
        QCOMPARE(s.documentCount(), 1);
        QCOMPARE(s.pages().size(), 2);
        for (const RecordedPage& page : s.pages()) {
            for (const DrawOp& op : page.ops) {
                QVERIFY2(op.p2.x() <= 210 - 25 + 0.01, qPrintable(op.text));   // right margin mirrors the left
                QVERIFY2(op.p2.y() <= 297 - 20 + 0.01, qPrintable(op.text));   // bottom margin mirrors the top
                QCOMPARE(op.x(), 25.0);
            }
        }
        // The second page starts at the top margin with the line after the last of the first.
        const DrawOp& first = s.pages()[1].ops.first();
        QCOMPARE(first.y(), 20.0);
        const QString lastOfFirst = s.pages()[0].ops.last().text;
        const int n = lastOfFirst.section(QLatin1Char(' '), 1, 1).toInt();
        QCOMPARE(first.text, QStringLiteral("Riga %1 della lettera ai clienti.").arg(n + 1));
        QVERIFY(s.pages()[0].findText(QStringLiteral("Riga 1 della lettera ai clienti.")));
        QVERIFY(s.pages()[1].findText(QStringLiteral("Riga 70 della lettera ai clienti.")));
    }

    // Three recipients give three pages in one document. On each page the name is at the top
    // margin in the right half, and the body starts at the left margin.
    void oneLetterPerRecipientWithItsAddress()
    {
        RecordingSurface s;
        LetterLayout layout;
        layout.top = 15;
        layout.left = 20;
        const QList<LetterRecipient> to = {
            {QStringLiteral("C1"), QStringLiteral("Ferrari Srl"), {QStringLiteral("Via Emilia 5"), QStringLiteral("43100 Parma (PR)")}},
            {QStringLiteral("C2"), QStringLiteral("Bianchi Anna"), {}},
            {QStringLiteral("C3"), QStringLiteral("D°Angelo Luca"), {QStringLiteral("Piazza Duomo 1")}},
        };
        drawLetters(s, layout, QStringLiteral("Gentile cliente,\nle offerte di stagione."), to);
        QCOMPARE(s.documentCount(), 1);
        QCOMPARE(s.pages().size(), 3);
        for (int i = 0; i < 3; ++i) {
            const RecordedPage& page = s.pages()[i];
            const DrawOp* name = page.findText(to[i].name);
            QVERIFY(name);
            QCOMPARE(name->y(), 15.0);
            QVERIFY(name->x() >= 100);   // in the envelope's window, at the right
            const DrawOp* text = page.findText(QStringLiteral("Gentile cliente,"));
            QVERIFY(text);
            QCOMPARE(text->x(), 20.0);
            // block() is the name followed by the address lines. Its last entry is taken to be
            // drawn at op index block().size()-1, so the body must lie lower than that line.
            QVERIFY(text->y() > page.ops[to[i].block().size() - 1].y());   // below the address
        }
        QVERIFY(s.pages()[0].findText(QStringLiteral("43100 Parma (PR)")));
    }

    void recipientsFromCustomers()
    {
        test::Fixture f;
        // The third customer has no surname or first name and a company name made only of blanks.
        QVERIFY(f.db().exec(QStringLiteral(
            "INSERT INTO CLIENTI (CODICE, COGNOME, NOME, RAG_SOC, INDIRIZZO, CAP, CITTA, PROV) VALUES "
            "('C1', 'Rossi', 'Mario', NULL, 'Via Roma 1', '20100', 'Milano', 'MI'),"
            "('C2', 'Verdi', 'Anna', 'Ferramenta Verdi', NULL, NULL, 'Lodi', NULL),"
            "('C3', NULL, NULL, '   ', NULL, NULL, NULL, NULL)")));
        // A company name that is set wins over surname and first name. A blank-only name counts as
        // none. The recipients come sorted by name, so the empty one is first.
        const QList<LetterRecipient> r = letterRecipients(f.db());
        QCOMPARE(r.size(), 3);
        QCOMPARE(r[0].name, QString());   // no name at all sorts first and prints no name line
        QCOMPARE(r[0].block(), QStringList());
        QCOMPARE(r[1].name, QStringLiteral("Ferramenta Verdi"));
        // The address leaves out missing parts: with no street, postal code or province only the
        // city remains. A full one gives the street, then postal code, city and province in
        // brackets.
        QCOMPARE(r[1].address, QStringList{QStringLiteral("Lodi")});
        QCOMPARE(r[2].name, QStringLiteral("Rossi Mario"));
        QCOMPARE(r[2].address, (QStringList{QStringLiteral("Via Roma 1"), QStringLiteral("20100 Milano (MI)")}));
    }

    void threeLettersInOnePdf()
    {
        // The whole test needs pdftotext, so it skips before drawing anything.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        RecordingSurface s;
        LetterLayout layout;
        layout.top = 20;
        layout.left = 20;
        const QList<LetterRecipient> to = {{"A", "Alfa Srl", {}}, {"B", "Beta Snc", {}}, {"C", "Gamma Spa", {}}};
        drawLetters(s, layout, QStringLiteral("Chiusura per ferie dal 10 al 20 agosto."), to);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("lettere.pdf"));
        // writePdf turns the recorded pages into a PDF, one page per letter. The check below
        // expects each letter's text on its own page.
        QVERIFY(writePdf(s.pages(), file));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
        const QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        QCOMPARE(pages.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(pages[i].contains(to[i].name));
            QVERIFY(pages[i].contains(QStringLiteral("Chiusura per ferie dal 10 al 20 agosto.")));
        }
    }
};

QTEST_MAIN(TestLetters)
#include "test_letters.moc"
