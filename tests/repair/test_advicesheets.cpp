// Advice sheets: the check of "Salva", the printed sheet as recorded (with and without a
// company, with an empty text), and long texts that wrap and go on on new pages with every
// word kept.

#include "platform/drawing/recordingsurface.h"
#include "repair/advicesheets.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

namespace {

const AcceptanceHeading kCompany{"Officina Rossi", "Via Emilia 5", "43100", "Parma", "PR",
                                 "0521 111", "0521 222", "0521 333"};

// "x|text" for every text drawn, page after page.
QStringList placed(const RecordingSurface& s)
{
    QStringList out;
    for (const RecordedPage& p : s.pages())
        for (const DrawOp& op : p.ops)
            out << QStringLiteral("%1|%2").arg(op.x()).arg(op.text);
    return out;
}

// The texts of every page, in order.
QStringList allTexts(const RecordingSurface& s)
{
    QStringList out;
    for (const RecordedPage& p : s.pages())
        out << p.texts();
    return out;
}

} // namespace

class TestAdviceSheets : public QObject {
    Q_OBJECT
private slots:
    void deviceIsRequired_data();
    void deviceIsRequired();
    void printedSheet_data();
    void printedSheet();
    void longTextGoesOnOnNewPages();
    void longLinesWrapInsideThePage();
    void companyFromTheArchive();
};

void TestAdviceSheets::deviceIsRequired_data()
{
    QTest::addColumn<QString>("apparecchio");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << "" << true;
    QTest::newRow("blanks only") << "   " << true;
    QTest::newRow("a device, no model or text") << "Lavatrice" << false;
}

void TestAdviceSheets::deviceIsRequired()
{
    QFETCH(QString, apparecchio);
    QFETCH(bool, refused);
    const auto r = checkAdviceSheet(AdviceSheet{apparecchio, QString(), QString()});
    QCOMPARE(bool(r), refused);
    if (r) {
        QCOMPARE(r->message, QStringLiteral("Il campo Apparecchio è OBBLIGATORIO"));
        QCOMPARE(r->icon, MsgIcon::Warning);
    }
}

void TestAdviceSheets::printedSheet_data()
{
    QTest::addColumn<bool>("withCompany");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QStringList>("lines");   // "x|text", one per text drawn, in order

    const QStringList company{"10|Officina Rossi", "10|Via Emilia 5", "10|43100 Parma PR",
                              "10|Tel 0521 111, 0521 222", "10|Fax 0521 333"};
    const QStringList device{"10|Lavatrice WX 200", "10|Suggerimento"};
    QTest::newRow("text of several lines")
        << true << "Pulire il filtro\r\n\r\nUsare poco detersivo\n  dosi minime"
        << QStringList{"10|Consigli utili all'Utente"} + company + device
               + QStringList{"0|Pulire il filtro", "0|Usare poco detersivo", "0|  dosi minime"};
    QTest::newRow("empty text") << true << "" << QStringList{"10|Consigli utili all'Utente"} + company + device;
    QTest::newRow("no company record") << false << "Pulire il filtro"
                                       << QStringList{"10|Consigli utili all'Utente"} + device
                                              + QStringList{"0|Pulire il filtro"};
}

void TestAdviceSheets::printedSheet()
{
    QFETCH(bool, withCompany);
    QFETCH(QString, note);
    QFETCH(QStringList, lines);

    RecordingSurface s;
    composeAdviceSheet(s, withCompany ? std::optional(kCompany) : std::nullopt,
                       AdviceSheet{QStringLiteral("Lavatrice"), QStringLiteral("WX 200"), note});
    QCOMPARE(s.documentCount(), 1);
    QCOMPARE(s.pages().size(), 1);
    QCOMPARE(placed(s), lines);

    const QList<DrawOp>& ops = s.pages().front().ops;
    // Courier New: the heading 14 bold at 60 mm, the company 14, the rest 12 bold.
    for (const DrawOp& op : ops)
        QCOMPARE(op.font.name, QStringLiteral("Courier New"));
    QCOMPARE(ops[0].y(), 60.0);
    QVERIFY(ops[0].font.bold && ops[0].font.points == 14.0);
    const int deviceAt = withCompany ? 6 : 1;
    if (withCompany)
        QVERIFY(!ops[1].font.bold && ops[1].font.points == 14.0);
    for (int i = deviceAt; i < ops.size(); ++i)
        QVERIFY(ops[i].font.bold && ops[i].font.points == 12.0);

    // An empty line after the heading and after the company block, one after "Suggerimento",
    // and each empty line of the text kept.
    const double line14 = ops[0].p2.y() - ops[0].y();
    const double line12 = ops[deviceAt].p2.y() - ops[deviceAt].y();
    if (withCompany)
        QCOMPARE(qRound((ops[1].y() - ops[0].y()) * 100), qRound(2 * line14 * 100));
    QCOMPARE(qRound((ops[deviceAt].y() - ops[deviceAt - 1].y()) * 100),
             qRound((withCompany ? 2 : 3) * line14 * 100));
    if (ops.size() > deviceAt + 2) {
        QCOMPARE(qRound((ops[deviceAt + 2].y() - ops[deviceAt + 1].y()) * 100), qRound(2 * line12 * 100));
        if (note.contains(QStringLiteral("\r\n\r\n")))
            QCOMPARE(qRound((ops[deviceAt + 3].y() - ops[deviceAt + 2].y()) * 100), qRound(2 * line12 * 100));
    }
}

// 120 lines do not fit on one page: the text goes on at the top of the following pages, every
// line present once and in order, none past the bottom margin.
void TestAdviceSheets::longTextGoesOnOnNewPages()
{
    QStringList text;
    for (int i = 1; i <= 120; ++i)
        text << QStringLiteral("Riga %1 del consiglio").arg(i);
    RecordingSurface s;
    composeAdviceSheet(s, kCompany, AdviceSheet{QStringLiteral("Forno"), QStringLiteral("F1"), text.join(u'\n')});

    QCOMPARE(s.documentCount(), 1);
    QVERIFY2(s.pages().size() >= 2, qPrintable(QString::number(s.pages().size())));
    const QStringList all = allTexts(s);
    QCOMPARE(all.mid(all.indexOf(QStringLiteral("Suggerimento")) + 1), text);

    const AdviceLayout layout;
    for (int p = 0; p < s.pages().size(); ++p) {
        const RecordedPage& page = s.pages()[p];
        QVERIFY(!page.ops.isEmpty());
        if (p > 0)
            QCOMPARE(page.ops.front().y(), layout.nextPageTop);
        for (const DrawOp& op : page.ops)
            QVERIFY2(op.p2.y() <= page.size.height() - layout.bottomMargin + 1e-9,
                     qPrintable(QStringLiteral("%1 ends at %2 mm").arg(op.text).arg(op.p2.y())));
        // A page is filled before the next one begins.
        if (p + 1 < s.pages().size()) {
            const DrawOp& last = page.ops.back();
            QVERIFY(last.p2.y() + (last.p2.y() - last.y()) > page.size.height() - layout.bottomMargin);
        }
    }
}

// Lines longer than the page break at blanks, a word longer than a whole line is split, and
// joining the pieces gives the text back; nothing passes the right margin.
void TestAdviceSheets::longLinesWrapInsideThePage()
{
    QString paragraph;
    for (int i = 1; i <= 60; ++i)
        paragraph += QStringLiteral("parola%1 ").arg(i);
    paragraph = paragraph.trimmed();
    const QString word = QString(150, QLatin1Char('X'));
    const QString device = QString(40, QLatin1Char('A')) + QLatin1Char(' ') + QString(40, QLatin1Char('M'));

    RecordingSurface s;
    composeAdviceSheet(s, kCompany,
                       AdviceSheet{device.left(40), device.mid(41), paragraph + QLatin1Char('\n') + word});
    const AdviceLayout layout;
    QStringList deviceLines;
    QStringList textLines;
    bool afterHeading = false;
    for (const DrawOp& op : s.pages().front().ops) {
        QVERIFY2(op.p2.x() <= s.pages().front().size.width() - layout.rightMargin + 1e-9,
                 qPrintable(QStringLiteral("%1 ends at %2 mm").arg(op.text).arg(op.p2.x())));
        if (op.text == QLatin1String("Suggerimento"))
            afterHeading = true;
        else if (afterHeading)
            textLines << op.text;
        else if (op.font.points == 12.0)
            deviceLines << op.text;
    }
    // The device line (81 characters of Courier 12) does not fit either: it wraps at its blank.
    QCOMPARE(deviceLines, (QStringList{device.left(40), device.mid(41)}));

    QVERIFY(textLines.size() > 4);
    QStringList words;
    QString split;
    for (const QString& line : textLines) {
        if (line.startsWith(QLatin1Char('X')))
            split += line;
        else
            words << line.split(QLatin1Char(' '));
    }
    QCOMPARE(words.join(QLatin1Char(' ')), paragraph);
    QCOMPARE(split, word);
}

void TestAdviceSheets::companyFromTheArchive()
{
    test::Fixture f;
    QVERIFY(!loadAdviceCompany(f.db()));
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO DITTA (DENOMINAZIONE, TEL1) VALUES ('Officina Rossi', '0521 111')")));
    const auto company = loadAdviceCompany(f.db());
    QVERIFY(company);
    QCOMPARE(company->denominazione, QStringLiteral("Officina Rossi"));
    QCOMPARE(company->tel1, QStringLiteral("0521 111"));
    QVERIFY(f.messages().shown.isEmpty());
}

QTEST_MAIN(TestAdviceSheets)
#include "test_advicesheets.moc"
