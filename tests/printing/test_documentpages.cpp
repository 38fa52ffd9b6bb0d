// The printed pages of the sales documents, checked on the recording: the first page of an
// invoice text by text (position, bold, text) and its frame, the company and customer blocks,
// continuation pages, the receipt and deferred invoice rows, the delivery note's transport block,
// the quote with and without its heading and the logo shift, duplicates, the company as read
// from the archive, and the PDF of an invoice read back with pdftotext.

#include "platform/drawing/pdfsurface.h"
#include "platform/drawing/recordingsurface.h"
#include "printing/documentpages.h"
#include "support/testsupport.h"

#include <QBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace qv;
using namespace Qt::StringLiterals;

namespace {

using Row = SnapshotRow;

Decimal number(const QString& text)
{
    return readStoredDecimal(text).value_or(Decimal());
}

// quantity, code, description, unit price, taxable, VAT, total, rate, discount, as the grid
// shows them; an empty figure is 0, an empty rate none
Row row(const QString& qt, const QString& code, const QString& descr, const QString& unit, const QString& taxable,
        const QString& vat, const QString& total, const QString& rate, const QString& discount = {})
{
    Row r;
    r.row.quantity = number(qt);
    r.row.code = code;
    r.row.description = descr;
    r.row.unitPrice = number(unit);
    r.row.rate = readStoredDecimal(rate);
    r.row.discount = number(discount);
    r.taxable = number(taxable);
    r.vat = number(vat);
    r.total = number(total);
    return r;
}

DocumentPrintCompany workshop(const QString& province = QStringLiteral("MI"))
{
    DocumentPrintCompany c;
    c.present = true;
    // name, street, town, country, province, postcode, VAT, fiscal code, tel1, tel2, fax, chamber, registration
    c.data.texts = {QStringLiteral("Officina Rossi"), QStringLiteral("Via Emilia 5"), QStringLiteral("Milano"),
                    QStringLiteral("Italia"),         province,                      QStringLiteral("20100"),
                    QStringLiteral("01234567890"),    QStringLiteral("RSSMRA70A01F205X"), QStringLiteral("02 111"),
                    QStringLiteral("02 222"),         QStringLiteral("02 333"),      QStringLiteral("MI-123"),
                    QStringLiteral("N-456")};
    return c;
}

QImage logoImage()
{
    QImage img(8, 8, QImage::Format_RGB32);
    img.fill(Qt::red);
    return img;
}

DocumentSnapshot invoice(int rows = 2)
{
    DocumentSnapshot d;
    d.kind = DocumentKind::Fattura;
    d.date = QDate(2026, 3, 14);
    d.customer.companyName = QStringLiteral("Ferrari Srl");
    d.customer.surname = QStringLiteral("Ferrari");
    d.customer.name = QStringLiteral("Giulia");
    d.customer.address = QStringLiteral("Via Garibaldi 12");
    d.customer.postalCode = QStringLiteral("43100");
    d.customer.town = QStringLiteral("Parma");
    d.customer.province = QStringLiteral("PR");
    // neither fiscal code nor VAT number: the labels are printed all the same
    const Row first = row("2", "  A1  ", "Valvola termostatica per radiatore in ottone cromato, attacco 1/2 pollice",
                          "1234,5", "2.469,00", "543,18", "3.012,18", "22", "   ");
    const Row second = row("1,5", "B2", "Manodopera", "40", "60,00", "6,00", "66,00", "10", "5");
    for (int i = 0; i < rows; ++i)
        d.rows.push_back(i % 2 ? second : first);
    d.vatSlots[0] = {Decimal(22), true, Decimal(22), number(u"2.469,00"_s), number(u"543,18"_s)};
    d.vatSlots[1] = {Decimal(10), true, Decimal(10), number(u"60,00"_s), number(u"6,00"_s)};
    d.vatSlots[2] = {Decimal(4), false, {}, {}, {}};
    d.taxable = number(u"2.529,00"_s);
    d.vat = number(u"549,18"_s);
    d.total = number(u"3.078,18"_s);
    return d;
}

PageOptions issueOptions()
{
    PageOptions o;
    o.number = 42;
    o.payment = optionPayment(PaymentOption::Giorni30, QDate(2026, 3, 14), QDate(2026, 3, 14));
    o.font = PrintFont{QStringLiteral("Arial"), 10, false, false, false};
    return o;
}

double lineHeight(bool bold, double points = 10)
{
    return fontMetricsMm(PrintFont{QStringLiteral("Arial"), points, bold, false, false}).lineHeight;
}

// Where a text right-aligned in twelve digits at x ends.
double rightEdge(double x, bool bold = false)
{
    return x + textWidthMm(PrintFont{QStringLiteral("Arial"), 10, bold, false, false}, QStringLiteral("000000000000"));
}

QList<DrawOp> textsOf(const RecordedPage& page)
{
    QList<DrawOp> out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Text)
            out << op;
    return out;
}

// Every text on the page as "x|y|b|text" (millimetres to a hundredth; b for bold), in drawing order.
QString describe(const DrawOp& op)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(op.x(), 0, 'f', 2)
        .arg(op.y(), 0, 'f', 2)
        .arg(op.font.bold ? QStringLiteral("b") : QString())
        .arg(op.text);
}

QStringList described(const RecordedPage& page)
{
    QStringList out;
    for (const DrawOp& op : textsOf(page))
        out << describe(op);
    return out;
}

QString at(double x, double y, bool bold, const QString& text)
{
    DrawOp op;
    op.p1 = {x, y};
    op.font.bold = bold;
    op.text = text;
    return describe(op);
}

// A text drawn to end at `edge`.
QString endingAt(double edge, double y, bool bold, const QString& text)
{
    return at(edge - textWidthMm(PrintFont{QStringLiteral("Arial"), 10, bold, false, false}, text), y, bold, text);
}

const DrawOp* find(const RecordedPage& page, const QString& text)
{
    return page.findText(text);
}

// The texts of one printed line, in drawing order.
QStringList textsAtY(const RecordedPage& page, double y)
{
    QStringList out;
    for (const DrawOp& op : textsOf(page))
        if (qAbs(op.y() - y) < 0.001)
            out << op.text;
    return out;
}

QStringList linesOf(const RecordedPage& page)
{
    QStringList out;
    for (const DrawOp& op : page.ops)
        if (op.kind == DrawOp::Kind::Line || op.kind == DrawOp::Kind::Rectangle)
            out << QStringLiteral("%1 %2,%3 %4,%5")
                       .arg(op.kind == DrawOp::Kind::Rectangle ? QStringLiteral("rect") : QStringLiteral("line"))
                       .arg(op.p1.x())
                       .arg(op.p1.y())
                       .arg(op.p2.x())
                       .arg(op.p2.y());
    return out;
}

RecordingSurface& compose(RecordingSurface& s, const DocumentSnapshot& d, const PageOptions& o,
                          const DocumentPrintCompany& c = workshop())
{
    const PrintLayout layout =
        defaultLayout(d.kind == DocumentKind::Preventivo ? LayoutKind::Quote : LayoutKind::Fiscal);
    composeDocument(s, d, layout, c, o);
    return s;
}

// How many rows fill a fiscal page of the default layout: rows start at 80 mm and a page is
// full once a row ends at or below `limit`.
int rowsPerPage(double limit)
{
    const double lh = lineHeight(false);
    int n = 0;
    double y = 80;
    do {
        y += lh;
        ++n;
    } while (y < limit);
    return n;
}

} // namespace

class TestDocumentPages : public QObject {
    Q_OBJECT
private slots:
    void invoiceFirstPage();
    void invoiceFrame();
    void companyBlock_data();
    void companyBlock();
    void continuationPages();
    void receiptAndDeferred();
    void deferredHeadingNamesEveryNote_data();
    void deferredHeadingNamesEveryNote();
    void duplicates();
    void deliveryNote();
    void quote_data();
    void quote();
    void fontAndLogo();
    void companyFromArchive();
    void invoicePdf();
    void layoutOffThePageDrawsNothing();
};

void TestDocumentPages::invoiceFirstPage()
{
    RecordingSurface s;
    compose(s, invoice(), issueOptions());
    QCOMPARE(s.documentCount(), 1);
    QCOMPARE(s.pages().size(), 1);

    const double bh = lineHeight(true);
    const double lh = lineHeight(false);
    const double r1 = 80, r2 = 80 + lh;
    const QStringList expected{
        // company block
        at(7, 10, true, "Officina Rossi"),
        at(7, 20, true, "Via Emilia 5"),
        at(7, 40, true, "20100 Milano (MI )"),
        at(7, 50, true, "P.Iva 01234567890 C.F.RSSMRA70A01F205X"),
        at(7, 30, true, "02 111"),
        // number, type, date and the payment under it
        at(165, 55, true, "Num. Progres. 42"),
        at(7, 55, true, "Fattura"),
        at(110, 55, true, "Data emissione 14/03/2026"),
        at(110, 55 + bh, true, "Pagamento 30 gg da fattura al 14/04/2026"),
        // customer block
        at(110, 10, true, "Ferrari Srl"),
        at(110, 20, true, "Ferrari"),
        at(155, 20, true, "Giulia"),
        at(110, 30, true, "Via Garibaldi 12"),
        at(110, 40, true, "43100 Parma PR"),
        at(110, 45, true, "C.Fisc. "),
        at(110, 50, true, "P.Iva "),
        // column titles
        at(136, 75, true, "QT"),
        at(7, 75, true, "Codice"),
        at(30, 75, true, "Descrizione Articolo"),
        at(110, 75, true, "Unitario"),
        at(150, 75, true, "Imponibile"),
        at(175, 75, true, "Iva%"),
        at(185, 75, true, "Sc%"),
        // rows: code trimmed, description cut to 48, amounts formatted and right-aligned in
        // twelve digits, no discount as 0
        at(136, r1, false, "2"),
        at(7, r1, false, "A1"),
        at(30, r1, false, "Valvola termostatica per radiatore in ottone cro"),
        endingAt(rightEdge(110), r1, false, "1.234,50"),
        endingAt(rightEdge(150), r1, false, "2.469,00"),
        at(175, r1, false, "22"),
        at(185, r1, false, "0"),
        at(136, r2, false, "1,5"),
        at(7, r2, false, "B2"),
        at(30, r2, false, "Manodopera"),
        endingAt(rightEdge(110), r2, false, "40,00"),
        endingAt(rightEdge(150), r2, false, "60,00"),
        at(175, r2, false, "10"),
        at(185, r2, false, "5"),
        // VAT summary of the used slots, then the totals in bold
        // (the summary's 1 mm is inside the print margin: it prints at 7 mm), each rate's
        // taxable amount and its VAT right-aligned in twelve digits, then the rate
        at(7, 240, false, "Riepilogo Iva  "),
        endingAt(rightEdge(7), 240 + lh, false, "2.469,00"),
        endingAt(rightEdge(rightEdge(7)), 240 + lh, false, "543,18"),
        at(rightEdge(rightEdge(7)), 240 + lh, false, "  22%"),
        endingAt(rightEdge(7), 240 + 2 * lh, false, "60,00"),
        endingAt(rightEdge(rightEdge(7)), 240 + 2 * lh, false, "6,00"),
        at(rightEdge(rightEdge(7)), 240 + 2 * lh, false, "  10%"),
        at(7, 265, true, "Imponibile     2.529,00"),
        at(75, 265, true, "Imposta  549,18"),
        at(130, 265, true, "Totale in Euro 3.078,18"),
    };
    const QStringList got = described(s.pages().front());
    for (int i = 0; i < std::max(got.size(), expected.size()); ++i)
        QCOMPARE(got.value(i), expected.value(i));
}

void TestDocumentPages::invoiceFrame()
{
    RecordingSurface s;
    compose(s, invoice(), issueOptions());
    // default layout: QT 80/136, DESCR 30, UNIT 110, TOT 150, IVA 175, TOTALE 265; the frame's
    // left and top edges at the print margin, never at the paper's edge
    const QStringList expected{
        "rect 5,5 109,70",     "line 5,74 193,74",    "line 5,79.5 193,79.5", "line 5,74 5,235",
        "line 28,74 28,235",   "line 134,74 134,235", "line 149,74 149,235",  "line 173,74 173,235",
        "line 108,74 108,273", "line 193,74 193,273", "line 5,235 193,235",   "line 108,273 193,273",
    };
    QCOMPARE(linesOf(s.pages().front()), expected);
}

void TestDocumentPages::companyBlock_data()
{
    QTest::addColumn<QString>("province");
    QTest::addColumn<QString>("vat");
    QTest::addColumn<QString>("fiscalCode");
    QTest::addColumn<QString>("town");
    QTest::addColumn<QString>("ids");
    QTest::newRow("province of two") << "MI" << "01234567890" << "RSSMRA70A01F205X" << "20100 Milano (MI )"
                                     << "P.Iva 01234567890 C.F.RSSMRA70A01F205X";
    QTest::newRow("province of one") << "M" << "01234567890" << " " << "20100 MilanoM" << "P.Iva 01234567890 ";
    QTest::newRow("stored blank") << " " << " " << "RSSMRA70A01F205X" << "20100 Milano " << "  C.F.RSSMRA70A01F205X";
}

void TestDocumentPages::companyBlock()
{
    QFETCH(QString, province);
    QFETCH(QString, vat);
    QFETCH(QString, fiscalCode);
    QFETCH(QString, town);
    QFETCH(QString, ids);
    DocumentPrintCompany c = workshop(province);
    c.data.texts[6] = vat;
    c.data.texts[7] = fiscalCode;
    RecordingSurface s;
    compose(s, invoice(), issueOptions(), c);
    const QList<DrawOp> texts = textsOf(s.pages().front());
    QCOMPARE(describe(texts[2]), at(7, 40, true, town));
    QCOMPARE(describe(texts[3]), at(7, 50, true, ids));

    // no company record: the block is left out, the rest is drawn
    RecordingSurface none;
    compose(none, invoice(), issueOptions(), DocumentPrintCompany{});
    QVERIFY(!find(none.pages().front(), QStringLiteral("Officina Rossi")));
    QCOMPARE(textsOf(none.pages().front()).front().text, QStringLiteral("Num. Progres. 42"));
}

void TestDocumentPages::continuationPages()
{
    // Rows that exactly fill the first page: the page ends after the last row, so the totals
    // stand alone on a second page under the full heading.
    const int perPage = rowsPerPage(230);
    QVERIFY(perPage > 30 && perPage < 45);
    for (const int rows : {perPage - 1, perPage, perPage + 3}) {
        RecordingSurface s;
        PageOptions o = issueOptions();
        o.payment = instalmentPayment(3, Decimal(300), QDate(2026, 3, 14));
        compose(s, invoice(rows), o);
        const QList<RecordedPage>& pages = s.pages();
        QCOMPARE(s.documentCount(), 1);
        QCOMPARE(pages.size(), rows < perPage ? 1 : 2);
        int drawnRows = 0;
        for (const RecordedPage& page : pages) {
            for (const char* text : {"Num. Progres. 42", "Fattura", "Data emissione 14/03/2026", "Pagamento in 3 rate ",
                                        "Importo rata Euro 100,00", "14/04/2026 - 14/05/2026 - 14/06/2026", "Giulia",
                                        "Descrizione Articolo"})
                QVERIFY2(find(page, QString::fromUtf8(text)), text);
            for (const DrawOp& op : textsOf(page))
                drawnRows += op.text == QStringLiteral("Manodopera")
                             || op.text.startsWith(QStringLiteral("Valvola"));
        }
        QCOMPARE(drawnRows, rows);
        // the totals once, on the last page
        for (int p = 0; p < pages.size(); ++p) {
            const bool last = p == pages.size() - 1;
            QCOMPARE(bool(find(pages[p], QStringLiteral("Riepilogo Iva  "))), last);
            QCOMPARE(bool(find(pages[p], QStringLiteral("Totale in Euro 3.078,18"))), last);
        }
        if (rows > perPage) {
            // the next row continues at the top of the table, the heading bold, the row not
            const QList<DrawOp> second = textsOf(pages[1]);
            const auto qt = std::find_if(second.begin(), second.end(),
                                         [](const DrawOp& op) { return op.x() == 136 && op.y() == 80; });
            QVERIFY(qt != second.end() && !qt->font.bold);
            QVERIFY(find(pages[1], QStringLiteral("Officina Rossi"))->font.bold);
        }
    }
}

void TestDocumentPages::receiptAndDeferred()
{
    // Receipt: prices with their VAT, computed exactly (0,125 + 0,03 = 0,155 -> 0,16 with the
    // tie to the even cent), a free row at 0,00, no VAT column, no VAT summary.
    DocumentSnapshot r = invoice(0);
    r.kind = DocumentKind::Ricevuta;
    r.rows = {row("1", "LONGCODE12345", "Guarnizione", "0,125", "0,13", ",03", "0,16", "22", "10"),
              row("2", "X", "Manodopera", "40,00", "80,00", "17,60", "97,60", "22"),
              row("1", "", "Omaggio", "", "", "", "", "22")};
    r.total = number(u"97,76"_s);
    RecordingSurface s;
    compose(s, r, issueOptions());
    const RecordedPage& page = s.pages().front();
    const double lh = lineHeight(false);
    QVERIFY(find(page, QStringLiteral("Ricevuta Fiscale")));
    QVERIFY(find(page, QStringLiteral("Pagamento 30 gg da fattura al 14/04/2026")));
    QCOMPARE(describe(*find(page, QStringLiteral("Totale"))), at(150, 75, true, "Totale"));
    QVERIFY(!find(page, QStringLiteral("Iva%")));
    QVERIFY(!find(page, QStringLiteral("Riepilogo Iva  ")));
    QVERIFY(!find(page, QStringLiteral("Imposta  549,18")));
    QCOMPARE(describe(*find(page, QStringLiteral("Totale in Euro 97,76"))), at(130, 265, true, "Totale in Euro 97,76"));
    QCOMPARE(describe(*find(page, QStringLiteral("LONGCODE12345"))), at(7, 80, false, "LONGCODE12345"));
    QCOMPARE(describe(*find(page, QStringLiteral("0,16"))), at(110, 80, false, "0,16"));
    QCOMPARE(describe(*find(page, QStringLiteral("48,80"))), at(110, 80 + lh, false, "48,80"));
    QCOMPARE(describe(*find(page, QStringLiteral("97,60"))), endingAt(rightEdge(150), 80 + lh, false, "97,60"));
    QCOMPARE(textsAtY(page, 80 + 2 * lh), (QStringList{"1", "Omaggio", "0,00", "0,00", "0"}));
    QVERIFY(!find(page, QStringLiteral("22")));   // no VAT rate column

    // The price with its VAT and the row total are the grid's (0,34 + VAT 0,08 at 22 %), so the
    // printed rows add up to the printed total.
    DocumentSnapshot small = invoice(0);
    small.kind = DocumentKind::Ricevuta;
    small.rows = {row("1", "V", "Vite", "0,34", "0,34", ",08", "0,42", "22"),
                  row("3", "V", "Vite", "0,34", "1,02", ",22", "1,24", "22")};
    small.total = number(u"1,66"_s);
    RecordingSurface ss;
    compose(ss, small, issueOptions());
    QCOMPARE(textsAtY(ss.pages().front(), 80), (QStringList{"1", "V", "Vite", "0,42", "0,42", "0"}));
    QCOMPARE(textsAtY(ss.pages().front(), 80 + lh), (QStringList{"3", "V", "Vite", "0,42", "1,24", "0"}));

    // Deferred invoice: the delivery note's date in its type, the start of transport as the
    // issue date, the code kept to ten characters, the payment lines as an invoice.
    DocumentSnapshot d = invoice(0);
    d.kind = DocumentKind::FatturaDifferita;
    d.date = QDate(2026, 3, 10);
    d.transport.startDate = QDate(2026, 3, 12);
    d.rows = {row("1", "LONGCODE12345", "Guarnizione", "12345678,9", "12.345.678,90", "2.716.049,16", "15.061.728,06", "22")};
    RecordingSurface ds;
    compose(ds, d, issueOptions());
    const RecordedPage& dp = ds.pages().front();
    QCOMPARE(describe(*find(dp, QStringLiteral("Fattura differita, Ddt del 10/03/2026"))),
             at(7, 55, true, "Fattura differita, Ddt del 10/03/2026"));
    QCOMPARE(describe(*find(dp, QStringLiteral("Data emissione 12/03/2026"))), at(110, 55, true, "Data emissione 12/03/2026"));
    QVERIFY(find(dp, QStringLiteral("Pagamento 30 gg da fattura al 14/04/2026")));
    QCOMPARE(describe(*find(dp, QStringLiteral("LONGCODE12"))), at(7, 80, false, "LONGCODE12"));
    // amounts wider than twelve characters print whole, ending where twelve digits end
    QCOMPARE(textsAtY(dp, 80), (QStringList{"1", "LONGCODE12", "Guarnizione", "12.345.678,90", "12.345.678,90", "22", "0"}));
    QCOMPARE(describe(*find(dp, QStringLiteral("12.345.678,90"))), endingAt(rightEdge(110), 80, false, "12.345.678,90"));
    QVERIFY(find(dp, QStringLiteral("Riepilogo Iva  ")));
}

void TestDocumentPages::deferredHeadingNamesEveryNote_data()
{
    QTest::addColumn<int>("notes");
    QTest::addColumn<bool>("duplicate");
    QTest::addColumn<QString>("heading");
    QTest::newRow("two notes") << 2 << false
                               << "Fattura differita, DdT n. 12 del 03/12/2026, n. 13 del 04/12/2026";
    QTest::newRow("two notes, duplicate")
        << 2 << true << "Duplicato Fattura differita, DdT n. 12 del 03/12/2026, n. 13 del 04/12/2026";
    QTest::newRow("a month of notes") << 6 << false
                                      << "Fattura differita, DdT n. 12 del 03/12/2026, n. 13 del 04/12/2026, n. 14 "
                                         "del 05/12/2026, n. 15 del 06/12/2026, n. 16 del 07/12/2026, n. 17 del "
                                         "08/12/2026";
}

void TestDocumentPages::deferredHeadingNamesEveryNote()
{
    // Every note billed is named by number and date; the heading never runs into the issue date
    // printed beside it, going on to further lines instead.
    QFETCH(int, notes);
    QFETCH(bool, duplicate);
    QFETCH(QString, heading);
    DocumentSnapshot d = invoice(1);
    d.kind = DocumentKind::FatturaDifferita;
    d.transport.startDate = QDate(2026, 12, 12);
    for (int i = 0; i < notes; ++i)
        d.deliveryNotes.push_back({QStringLiteral("D%1").arg(i), 12 + i, QDate(2026, 12, 3 + i)});
    PageOptions o = issueOptions();
    if (duplicate)
        o.use = PageUse::Duplicate;
    RecordingSurface s;
    compose(s, d, o);
    const RecordedPage& page = s.pages().front();
    const DrawOp* date = find(page, QStringLiteral("Data emissione 12/12/2026"));
    QVERIFY(date);
    QStringList lines;
    QList<QRectF> boxes;
    for (const DrawOp& op : textsOf(page))
        if (qAbs(op.x() - 7) < 0.001 && op.font.bold && op.y() >= 55 && op.y() < 75) {
            lines << op.text;
            boxes << QRectF(op.p1, op.p2).adjusted(0.01, 0.01, -0.01, -0.01);
        }
    QCOMPARE(lines.join(QLatin1Char(' ')), heading);
    // no other text is printed over a line of the heading
    for (const DrawOp& op : textsOf(page))
        for (const QRectF& box : boxes)
            QVERIFY2(lines.contains(op.text) || !box.intersects(QRectF(op.p1, op.p2)), qPrintable(describe(op)));
}

void TestDocumentPages::duplicates()
{
    // A duplicate carries the stored number, its type and its issue date on every page, and no
    // payment lines even when the options hold one. The deferred invoice's issue date is the
    // start of transport it printed.
    const int perPage = rowsPerPage(230);
    struct Case {
        DocumentKind kind;
        QString type;
        QString code;   // how "LONGCODE12345" prints
        QString date;
    };
    for (const Case& c : {Case{DocumentKind::Fattura, "Duplicato Fattura", "LONGCODE12345", "14/03/2026"},
                          Case{DocumentKind::Ricevuta, "Duplicato Ricevuta Fiscale", "LONGCODE12", "14/03/2026"},
                          Case{DocumentKind::FatturaDifferita, "Duplicato Fattura differita, Ddt del 14/03/2026",
                               "LONGCODE12", "16/03/2026"}}) {
        DocumentSnapshot d = invoice(perPage + 2);
        d.kind = c.kind;
        d.transport.startDate = QDate(2026, 3, 16);
        d.rows.front().row.code = QStringLiteral("LONGCODE12345");
        PageOptions o = issueOptions();
        o.use = PageUse::Duplicate;
        o.number = 12;
        RecordingSurface s;
        compose(s, d, o);
        QCOMPARE(s.pages().size(), 2);
        for (const RecordedPage& page : s.pages()) {
            QVERIFY(find(page, QStringLiteral("Num. Progres. 12")));
            const DrawOp* type = find(page, c.type);
            QVERIFY2(type, qPrintable(c.type));
            QCOMPARE(describe(*type), at(7, 55, true, c.type));
            QVERIFY(find(page, QStringLiteral("Data emissione ") + c.date));
            for (const DrawOp& op : textsOf(page))
                QVERIFY2(!op.text.startsWith(QStringLiteral("Pagamento")), qPrintable(op.text));
        }
        QVERIFY(find(s.pages().front(), c.code));
    }
}

void TestDocumentPages::deliveryNote()
{
    DocumentSnapshot d;
    d.kind = DocumentKind::Ddt;
    d.date = QDate(2026, 3, 10);
    d.customer.surname = QStringLiteral("Ferrari");
    d.rows = {row("12345678", "  A1 ", "Caldaia a condensazione", {}, {}, {}, {}, {})};
    TransportData& t = d.transport;
    t.means = QStringLiteral("Mittente");
    t.reason = QStringLiteral("Vendita");
    t.port = QStringLiteral("Franco");
    t.destination = QStringLiteral("Parma");
    t.goodsLook = QStringLiteral("Scatola");
    t.carrier = QStringLiteral("Rapido Srl");
    t.carrierTown = QStringLiteral("Reggio");
    t.carrierAddress = QStringLiteral("Via Po 1");
    t.startDate = QDate(2026, 3, 11);
    t.startTime = QStringLiteral("09:30");
    t.packages = QStringLiteral("3");
    t.weight = QStringLiteral("12,5");
    RecordingSurface s;
    compose(s, d, issueOptions());
    QCOMPARE(s.pages().size(), 1);
    const RecordedPage& page = s.pages().front();
    const double lh = lineHeight(false);
    const QStringList texts = described(page);
    // the heading: no payment lines, the note's own type and three column titles
    QVERIFY(texts.contains(at(7, 55, true, "DdT")));
    QVERIFY(texts.contains(at(110, 55, true, "Data emissione 10/03/2026")));
    QVERIFY(texts.contains(at(165, 55, true, "Num. Progres. 42")));
    QVERIFY(texts.contains(at(110, 45, true, "C.Fisc. ")));
    QVERIFY(!find(page, QStringLiteral("Unitario")) && !find(page, QStringLiteral("Pagamento 30 gg da fattura al 14/04/2026")));
    QVERIFY(texts.contains(at(136, 80, false, "12345")));
    QVERIFY(texts.contains(at(7, 80, false, "A1")));
    // the transport block from TOTALE_TOP - 35 at the code column; the values at fixed places
    const double y0 = 265 - 35;
    const QStringList transport{
        at(7, y0, false, "Valuta documento  Euro"),
        at(7, y0 + lh, false, "Trasporto a mezzo Mittente"),
        at(7, y0 + 2 * lh, false, "Causale trasporto Vendita"),
        at(7, y0 + 3 * lh, false, "Porto             Franco"),
        at(7, y0 + 4 * lh, false, "Aspetto dei beni  Scatola"),
        at(7, y0 + 5 * lh, false, "Vettore           Rapido Srl"),
        at(7, y0 + 6 * lh, false, QString::fromUtf8("Città Vettore     Reggio")),
        at(7, 265, false,
           "Data Inizio Trasporto            Ora Inizio Trasporto       Colli       Peso Kg   F.Vettore o Conduc. F.Cessionario"),
        at(10, 275, false, "11/03/2026"),
        at(70, 275, false, "09:30"),
        at(110, 275, false, "3"),
        at(130, 275, false, "12,5"),
    };
    for (const QString& line : transport)
        QVERIFY2(texts.contains(line), qPrintable(line));
    const DrawOp* port = find(page, QStringLiteral("  Luogo destinazione  Parma"));
    QVERIFY(port && port->y() == y0 + 3 * lh && port->x() > 5);
    QVERIFY(find(page, QStringLiteral("  Indir.Vettore Via Po 1")));
    QCOMPARE(linesOf(page),
             (QStringList{"rect 5,5 109,70", "line 5,74 151,74", "line 5,79.5 151,79.5", "line 5,74 5,215",
                          "line 28,74 28,215", "line 134,74 134,215", "line 151,74 151,215", "line 5,215 151,215",
                          "line 5,260 200,260"}));

    // a new page once a row ends at or below 210 mm (240 - 30)
    const int perPage = rowsPerPage(210);
    d.rows.assign(size_t(perPage), d.rows.front());
    RecordingSurface full;
    compose(full, d, issueOptions());
    QCOMPARE(full.pages().size(), 2);
    QVERIFY(find(full.pages()[1], QStringLiteral("DdT")) && find(full.pages()[1], QStringLiteral("Num. Progres. 42")));
    QVERIFY(find(full.pages()[1], QStringLiteral("Valuta documento  Euro")));
    QVERIFY(!find(full.pages()[0], QStringLiteral("Valuta documento  Euro")));
}

void TestDocumentPages::quote_data()
{
    QTest::addColumn<bool>("heading");
    QTest::addColumn<bool>("logo");
    QTest::newRow("heading") << true << false;
    QTest::newRow("heading and logo") << true << true;
    QTest::newRow("no heading") << false << false;
}

void TestDocumentPages::quote()
{
    QFETCH(bool, heading);
    QFETCH(bool, logo);
    DocumentSnapshot q;
    q.kind = DocumentKind::Preventivo;
    q.date = QDate(2026, 2, 1);
    q.customer = {"", " Giulia ", " Ferrari ", "", "Via Garibaldi 12 ", "43100", "Parma", "PR", "FRRGLI", "0123"};
    q.rows = {row("2", "CODICE-DI-RICAMBIO-MOLTO-LUNGO-OLTRE-40-CARATTERI", "Pompa", "10,00", "20,00", "4,40",
                  "24,40", "22", "5"),
              row("1", "L", "Manodopera", "", "", "", "", "22")};
    q.total = number(u"24,40"_s);
    q.notes = QStringLiteral("Ritiro in sede\r\nGaranzia 12 mesi");
    DocumentPrintCompany c = workshop();
    c.data.flags.fill(true);
    c.data.flags[10] = false;   // no fax
    c.logo = logoImage();
    PageOptions o;
    o.quoteHeading = heading;
    o.logo = logo;
    o.deliveryDate = QDate(2026, 2, 20);
    o.font = issueOptions().font;
    RecordingSurface s;
    compose(s, q, o, c);
    QCOMPARE(s.pages().size(), 1);
    const RecordedPage& page = s.pages().front();
    const QStringList texts = described(page);
    const double lh = lineHeight(false);
    const double bh = lineHeight(true);

    QVERIFY(texts.contains(at(115, 55, true, "preventivo del 01/02/2026")));
    QVERIFY(texts.contains(at(115, 65, true, "consegnato il 20/02/2026")));
    QVERIFY(texts.contains(at(115, 20, true, "Ferrari")));
    QVERIFY(texts.contains(at(155, 20, true, "Giulia")));
    QVERIFY(texts.contains(at(115, 30, true, "Via Garibaldi 12")));
    QVERIFY(texts.contains(at(115, 40, true, "43100 Parma PR")));
    QVERIFY(!find(page, QStringLiteral("C.Fisc. FRRGLI")) && !find(page, QStringLiteral("C.Fisc. ")));

    // the company items whose flag is set, shifted 25 mm with the logo, in a box of 93 or 113 mm
    // (the layout's 5 mm prints at 7 mm, inside the frame that stands at the print margin)
    const double b = logo ? 5 + 25 : 7;
    const QStringList company{
        at(b, 10, true, "Officina Rossi"),
        at(b, 20, true, "Via Emilia 5"),
        at(b, 40, true, "20100"),
        at(b + 62, 40, true, "MI"),
        at(b + 10, 40, true, "Milano"),
        at(b + 67, 40, true, "Italia"),
        at(b, 50, true, "P.Iva          01234567890"),
        at(b, 30, true, "Tel 02 111"),
        at(b + 42, 30, true, "Tel 02 222"),
        at(b, 55, true, "CF             RSSMRA70A01F205X"),
        at(b, 60, true, "C.C.I.A.A.     MI-123"),
        at(b, 65, true, "Numero iscriz. N-456"),
    };
    for (const QString& item : company)
        QVERIFY2(texts.contains(item) == heading, qPrintable(item));
    QVERIFY(!find(page, QStringLiteral("fax 02 333")));
    const QStringList lines = linesOf(page);
    QCOMPARE(lines.contains(QStringLiteral("rect 5,5 93,70")), heading && !logo);
    QCOMPARE(lines.contains(QStringLiteral("rect 5,5 113,70")), heading && logo);
    QCOMPARE(lines.mid(heading ? 1 : 0),
             (QStringList{"line 5,74 198,74", "line 5,79.5 198,79.5", "line 5,74 5,259", "line 38,74 38,259",
                          "line 143,74 143,259", "line 159,74 159,259", "line 185,74 185,259", "line 113,74 113,273",
                          "line 198,74 198,273", "line 5,259 198,259", "line 113,273 198,273"}));
    QCOMPARE(page.ops.front().kind == DrawOp::Kind::Picture, logo);

    // rows: code cut to 40, the unit price with its VAT at UNIT_LEFT, the total as the grid shows
    // it right-aligned, the discount at TOT_LEFT + 25; a row without price prints 0,00
    QVERIFY(texts.contains(at(145, 80, false, "2")));
    QVERIFY(texts.contains(at(7, 80, false, "CODICE-DI-RICAMBIO-MOLTO-LUNGO-OLTRE-40-")));
    QVERIFY(texts.contains(at(115, 80, false, "12,20")));
    QVERIFY(texts.contains(endingAt(rightEdge(162), 80, false, "24,40")));
    QVERIFY(texts.contains(at(187, 80, false, "5")));
    QCOMPARE(textsAtY(page, 80 + lh), (QStringList{"1", "L", "Manodopera", "0,00", "0,00", "0"}));
    QVERIFY(texts.contains(at(187, 75, true, "Sc%")));
    QVERIFY(texts.contains(at(115, 75, true, "C.Unitario")));

    // the total in bold right-aligned after its label, an empty line, then the notes at the left
    const DrawOp* label = find(page, QStringLiteral("Totale in Euro Iva compresa "));
    QVERIFY(label && label->font.bold && label->x() == 115 && label->y() == 265);
    QVERIFY(texts.contains(endingAt(rightEdge(label->p2.x(), true), 265, true, "24,40")));
    QVERIFY(texts.contains(at(7, 265 + 2 * bh, false, "NOTE: Ritiro in sede")));
    QVERIFY(texts.contains(at(7, 265 + 2 * bh + lh, false, "Garanzia 12 mesi")));

    // A long quote continues under the same heading without the country; the total comes once.
    if (heading && !logo) {
        q.rows.assign(size_t(rowsPerPage(253)) + 1, q.rows.front());
        RecordingSurface pages;
        compose(pages, q, o, c);
        QCOMPARE(pages.pages().size(), 2);
        const RecordedPage& next = pages.pages()[1];
        QVERIFY(find(pages.pages()[0], QStringLiteral("Italia")) && !find(next, QStringLiteral("Italia")));
        QVERIFY(find(next, QStringLiteral("Officina Rossi")) && find(next, QStringLiteral("preventivo del 01/02/2026")));
        QVERIFY(!find(pages.pages()[0], QStringLiteral("Totale in Euro Iva compresa ")));
        QVERIFY(find(next, QStringLiteral("Totale in Euro Iva compresa ")));
    }
}

void TestDocumentPages::fontAndLogo()
{
    // The options' font over Arial; a name that cannot be drawn leaves Arial.
    for (const auto& [name, drawn] : {std::pair{"Courier New", "Courier New"}, std::pair{"Nessun Font", "Arial"}}) {
        PageOptions o = issueOptions();
        o.font = PrintFont{QString::fromUtf8(name), 12, true, true, false};
        RecordingSurface s;
        compose(s, invoice(), o);
        const DrawOp* name1 = find(s.pages().front(), QStringLiteral("Officina Rossi"));
        QCOMPARE(name1->font.name, QString::fromUtf8(drawn));
        QCOMPARE(name1->font.points, 12.0);
        QVERIFY(name1->font.italic && name1->font.bold);
        QVERIFY(!find(s.pages().front(), QStringLiteral("Manodopera"))->font.bold);
    }

    // The logo at 2, 24 sized 25 x 25 moves the five company elements 23 mm, not the customer;
    // a company without a readable logo prints none and moves nothing.
    for (const bool readable : {true, false}) {
        DocumentPrintCompany c = workshop();
        if (readable)
            c.logo = logoImage();
        PageOptions o = issueOptions();
        o.logo = true;
        RecordingSurface s;
        compose(s, invoice(), o, c);
        const RecordedPage& page = s.pages().front();
        const double shift = readable ? 23 : 0;
        for (const char* text : {"Officina Rossi", "Via Emilia 5", "20100 Milano (MI )", "02 111",
                                 "P.Iva 01234567890 C.F.RSSMRA70A01F205X"})
            QCOMPARE(find(page, QString::fromUtf8(text))->x(), readable ? 5 + shift : 7);
        QCOMPARE(find(page, QStringLiteral("Ferrari"))->x(), 110.0);
        QCOMPARE(find(page, QStringLiteral("Fattura"))->x(), 7.0);
        const auto pictures = std::count_if(page.ops.begin(), page.ops.end(),
                                            [](const DrawOp& op) { return op.kind == DrawOp::Kind::Picture; });
        QCOMPARE(pictures, readable ? 1 : 0);
        if (readable) {
            QCOMPARE(page.ops.front().p1, QPointF(2, 24));
            QCOMPARE(page.ops.front().p2, QPointF(27, 49));
        }
    }
}

void TestDocumentPages::companyFromArchive()
{
    test::Fixture f;
    QVERIFY(f.db().exec(QStringLiteral("DELETE FROM DITTA")));
    QVERIFY(!loadDocumentPrintCompany(f.db()).present);

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(logoImage().save(&buffer, "PNG"));
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO DITTA (DENOMINAZIONE, PROV, TEL1, C_DEN, C_FAX, LOGO) "
                                       "VALUES (?, 'MI', '02 111', 1, 0, ?)"),
                        {QStringLiteral("Officina dell'Angelo"), png}));
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO DITTA (DENOMINAZIONE) VALUES ('Seconda')")));
    DocumentPrintCompany c = loadDocumentPrintCompany(f.db());
    QVERIFY(c.present);
    QCOMPARE(c.data.texts[0], QStringLiteral("Officina dell'Angelo"));
    QCOMPARE(c.data.texts[4], QStringLiteral("MI"));
    QCOMPARE(c.data.texts[8], QStringLiteral("02 111"));
    QVERIFY(c.data.flags[0] && !c.data.flags[10]);
    QCOMPARE(c.logo.size(), QSize(8, 8));

    QVERIFY(f.db().exec(QStringLiteral("UPDATE DITTA SET LOGO = ?"), {QByteArray("not a picture")}));
    c = loadDocumentPrintCompany(f.db());
    QVERIFY(c.present && c.logo.isNull());
}

void TestDocumentPages::invoicePdf()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("pdftotext is not installed");
    RecordingSurface s;
    compose(s, invoice(), issueOptions());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("fattura.pdf"));
    QVERIFY(writePdf(s.pages(), file));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000) && p.exitCode() == 0);
    const QString text = QString::fromUtf8(p.readAllStandardOutput()).simplified();
    QVERIFY2(text.contains(QStringLiteral("Num. Progres. 42")), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("Totale in Euro 3.078,18")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("1.234,50")));
}

// A layout whose rows would leave the page (or whose values would overflow the arithmetic of the
// page) is not composed at all: the callers have refused it with a message by then.
void TestDocumentPages::layoutOffThePageDrawsNothing()
{
    const auto fiscal = [] { return defaultLayout(LayoutKind::Fiscal); };
    std::vector<PrintLayout> layouts(4, fiscal());
    layouts[0].firstRow.top = 999;
    layouts[1].firstRow.top = std::numeric_limits<int>::min();
    layouts[2].vatLeft = std::numeric_limits<int>::max();
    layouts[3].total.top = -1000;
    for (const PrintLayout& l : layouts) {
        RecordingSurface s;
        QVERIFY(!composeDocument(s, invoice(), l, workshop(), issueOptions()));
        QCOMPARE(s.documentCount(), 0);
        QVERIFY(s.pages().isEmpty());
    }
    RecordingSurface s;
    QVERIFY(composeDocument(s, invoice(), fiscal(), workshop(), issueOptions()));
}

QTEST_MAIN(TestDocumentPages)
#include "test_documentpages.moc"
