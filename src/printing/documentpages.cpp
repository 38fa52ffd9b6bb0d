#include "printing/documentpages.h"

#include "documents/taxrules.h"
#include "platform/database.h"
#include "platform/decimal.h"
#include "platform/drawing/printmargin.h"
#include "platform/drawing/surface.h"
#include "platform/numberformats.h"

#include <cmath>

namespace qv {

namespace {

// Company items by their place in companyItems().
enum CompanyIndex {
    kName = 0, kStreet, kTown, kCountry, kProvince, kPostcode, kVatNumber, kFiscalCode,
    kPhone1, kPhone2, kFax, kChamber, kRegistration
};

// Logo picture and the shift of the company elements when it is printed.
constexpr double kLogoLeft = 2;
constexpr double kLogoTop = 24;
constexpr double kLogoSize = 25;
constexpr int kFiscalLogoShift = 23;
constexpr int kQuoteLogoShift = 25;

// Nothing is drawn nearer the paper's edge than kPrintMargin: the frames start there, and a
// text stands at least kTextInset inside them, so that a text placed at a frame's edge (the
// company block and the code column of the default layouts, at 5 mm) does not touch its line.
constexpr double kTextInset = 2;
const int kTextLeft = int(std::ceil(kPrintMargin + kTextInset));
const int kTextTop = int(std::ceil(kPrintMargin));

QString dateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// A column "cut or padded to n characters": cut to n; the padding blanks are not drawn, since
// every column is placed at its own X.
QString cut(const QString& text, int n)
{
    QString t = text.left(n);
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

// A text that ends the line, with the top of its line at (x, y).
void lineAt(DrawingSurface& s, double x, double y, const QString& text)
{
    s.moveTo(x, y);
    s.print(text);
}

void textAt(DrawingSurface& s, double x, double y, const QString& text)
{
    s.moveTo(x, y);
    s.printText(text);
}

// The text ends where twelve digits of the current font starting at x would end, so that
// amounts line up in any font; a longer text starts left of x rather than being cut.
double rightAlignedX(const DrawingSurface& s, double x, const QString& text)
{
    return x + s.textWidth(QStringLiteral("000000000000")) - s.textWidth(text);
}

void rightAlignedAt(DrawingSurface& s, double x, double y, const QString& text)
{
    textAt(s, rightAlignedX(s, x, text), y, text);
}

// A price with its VAT, by the rule the grid and the totals use: p + calcolaIva(p, v), to the
// cent, in amount format; so a price of 0,34 at 22 % prints 0,42 as the grid's total does. A row
// without a rate counts as 0 %.
QString priceWithVat(const DocumentRow& r)
{
    const Decimal& p = r.unitPrice;
    return formatA((p + calcolaIva(p, r.rate.value_or(Decimal(0)))).rounded(2));
}

bool isFiscalInvoice(DocumentKind k)
{
    return k == DocumentKind::Fattura || k == DocumentKind::Ricevuta || k == DocumentKind::FatturaDifferita;
}

// One copy being drawn: the surface, the document, the working layout (with the logo shift)
// and what every page repeats.
class Composer {
public:
    Composer(DrawingSurface& surface, const DocumentSnapshot& document, const PrintLayout& layout,
             const DocumentPrintCompany& workshop, const PageOptions& options)
        : s(surface), doc(document), L(layout), company(workshop), o(options)
    {
        logo = o.logo && company.present && !company.logo.isNull();
        if (logo) {
            const int shift = doc.kind == DocumentKind::Preventivo ? kQuoteLogoShift : kFiscalLogoShift;
            for (LayoutPoint* p : {&L.company, &L.companyStreet, &L.companyTown, &L.companyTaxIds, &L.companyPhone})
                p->left += shift;
        }
        // no text nearer the edge than the frames allow
        const LayoutKind family = kindInfo(doc.kind).layout;
        const std::vector<LayoutElement>& elements = layoutElements(family);
        for (const LayoutElement& e : elements) {
            if (!e.topField.isEmpty())
                *L.coordinate(e.topField) = std::max(*L.coordinate(e.topField), kTextTop);
            if (!e.leftField.isEmpty())
                *L.coordinate(e.leftField) = std::max(*L.coordinate(e.leftField), kTextLeft);
        }
        duplicate = o.use == PageUse::Duplicate && hasDuplicatePage(doc.kind);
    }

    void run()
    {
        setFont();
        switch (doc.kind) {
        case DocumentKind::Fattura:
        case DocumentKind::Ricevuta:
        case DocumentKind::FatturaDifferita:
            invoice();
            break;
        case DocumentKind::Ddt:
            deliveryNote();
            break;
        case DocumentKind::Preventivo:
            quote();
            break;
        }
        s.endDocument();
    }

private:
    const QString& company_(int i) const { return company.data.texts[size_t(i)]; }

    void setFont()
    {
        s.setFontName(QStringLiteral("Arial"));
        s.setFontName(o.font.name);   // a name that cannot be drawn leaves Arial
        s.setFontSize(o.font.points);
        s.setItalic(o.font.italic);
        s.setUnderline(false);
        s.setBold(false);
    }

    void drawLogo()
    {
        if (logo)
            s.picture(company.logo, kLogoLeft, kLogoTop, kLogoSize, kLogoSize);
    }

    // ---- fiscal documents: invoice, receipt, deferred invoice, delivery note ----

    void fiscalCompanyBlock()
    {
        if (!company.present)
            return;
        lineAt(s, L.company.left, L.company.top, company_(kName));
        lineAt(s, L.companyStreet.left, L.companyStreet.top, company_(kStreet));
        const QString& prov = company_(kProvince);
        const QString town = prov.size() > 1
                                 ? company_(kPostcode) + QLatin1Char(' ') + company_(kTown) + QStringLiteral(" (") + prov
                                       + QStringLiteral(" )")
                                 : company_(kPostcode) + QLatin1Char(' ') + company_(kTown) + prov;
        lineAt(s, L.companyTown.left, L.companyTown.top, town);
        // each label only beside a value of more than one character
        const QString& vat = company_(kVatNumber);
        const QString& cf = company_(kFiscalCode);
        const QString ids = (vat.size() > 1 ? QStringLiteral("P.Iva ") + vat : vat)
                            + (cf.size() > 1 ? QStringLiteral(" C.F.") + cf : cf);
        lineAt(s, L.companyTaxIds.left, L.companyTaxIds.top, ids);
        lineAt(s, L.companyPhone.left, L.companyPhone.top, company_(kPhone1));
    }

    void numberLine()
    {
        lineAt(s, L.number.left, L.number.top, QStringLiteral("Num. Progres. ") + QString::number(o.number));
    }

    // The document's type; a deferred invoice of several notes names them all, going on to
    // further lines rather than into the date printed beside it.
    void documentTypeLines()
    {
        const QString type = printedDocumentType(doc.kind, o.use, doc);
        const bool dateBeside =
            L.date.left > L.documentType.left && std::abs(L.date.top - L.documentType.top) < s.textHeight();
        const double room = L.date.left - L.documentType.left - 2;
        QStringList lines{type};
        const QString separator = QStringLiteral(", n. ");
        if (doc.kind == DocumentKind::FatturaDifferita && dateBeside && s.textWidth(type) > room) {
            lines.clear();
            const QStringList parts = type.split(separator);
            QString line = parts.front();
            for (qsizetype i = 1; i < parts.size(); ++i) {
                const QString longer = line + separator + parts.at(i);
                if (s.textWidth(longer + QLatin1Char(',')) <= room) {
                    line = longer;
                    continue;
                }
                lines << line + QLatin1Char(',');
                line = QStringLiteral("n. ") + parts.at(i);
            }
            lines << line;
        }
        for (qsizetype i = 0; i < lines.size(); ++i)
            lineAt(s, L.documentType.left, L.documentType.top + double(i) * s.textHeight(), lines.at(i));
    }

    void typeAndDate()
    {
        documentTypeLines();
        lineAt(s, L.date.left, L.date.top, QStringLiteral("Data emissione ") + dateText(printedIssueDate(doc)));
        if (o.use == PageUse::Duplicate || !o.payment || !isFiscalInvoice(doc.kind))
            return;
        for (const QString& line : paymentLines(*o.payment)) {
            s.setCurrentX(L.date.left);
            s.print(line);
        }
    }

    void fiscalCustomerBlock()
    {
        const CustomerBlock& c = doc.customer;
        lineAt(s, L.customerCompany.left, L.customerCompany.top, c.companyName);
        lineAt(s, L.customerSurname.left, L.customerSurname.top, c.surname);
        lineAt(s, L.customerName.left, L.customerName.top, c.name);
        lineAt(s, L.customerStreet.left, L.customerStreet.top, c.address);
        lineAt(s, L.customerTown.left, L.customerTown.top,
               c.postalCode + QLatin1Char(' ') + c.town + QLatin1Char(' ') + c.province);
        lineAt(s, L.customerFiscalCode.left, L.customerFiscalCode.top, QStringLiteral("C.Fisc. ") + c.fiscalCode);
        lineAt(s, L.customerVat.left, L.customerVat.top, QStringLiteral("P.Iva ") + c.vatNumber);
    }

    // The row table and its totals box: the rules above and below the column titles, the column
    // rules down to rowsBottom, the totals box down to TOTALE_TOP + 8. Invoices and quotes differ
    // only in where the rows end and where the rule before the row total stands.
    void tableFrame(double rowsBottom, double totalRule)
    {
        const double left = kPrintMargin;
        const double top = std::max(L.firstRow.top - 6.0, kPrintMargin);
        const double right = L.vatLeft + 18.0;
        const double boxBottom = L.total.top + 8.0;
        s.line(left, top, right, top);
        s.line(left, L.firstRow.top - 0.5, right, L.firstRow.top - 0.5);
        s.line(left, top, left, rowsBottom);
        for (double x : {L.descriptionLeft - 2.0, L.firstRow.left - 2.0, totalRule, L.rowTotalLeft + 23.0})
            s.line(x, top, x, rowsBottom);
        for (double x : {L.unitPriceLeft - 2.0, right})
            s.line(x, top, x, boxBottom);
        s.line(left, rowsBottom, right, rowsBottom);
        s.line(L.unitPriceLeft - 2.0, boxBottom, right, boxBottom);
    }

    // The box around the company block, from the margin to 109 x 70 mm.
    void headingBox(double right) { s.rectangle(kPrintMargin, kPrintMargin, right, 70); }

    void invoiceFrame()
    {
        headingBox(109);
        tableFrame(L.total.top - 30.0, L.rowTotalLeft - 1.0);
    }

    void invoiceHeading()
    {
        const bool receipt = doc.kind == DocumentKind::Ricevuta;
        s.setBold(true);
        drawLogo();
        invoiceFrame();
        fiscalCompanyBlock();
        numberLine();
        typeAndDate();
        fiscalCustomerBlock();
        const double y = L.firstRow.top - 5;
        textAt(s, L.firstRow.left, y, QStringLiteral("QT"));
        textAt(s, L.codeLeft, y, QStringLiteral("Codice"));
        textAt(s, L.descriptionLeft, y, QStringLiteral("Descrizione Articolo"));
        textAt(s, L.unitPriceLeft, y, QStringLiteral("Unitario"));
        textAt(s, L.rowTotalLeft, y, receipt ? QStringLiteral("Totale") : QStringLiteral("Imponibile"));
        if (!receipt)
            textAt(s, L.vatLeft, y, QStringLiteral("Iva%"));
        lineAt(s, L.vatLeft + 10, y, QStringLiteral("Sc%"));
        s.moveTo(0, L.firstRow.top);
        s.setBold(false);
    }

    QString codeText(const QString& code) const
    {
        // the deferred invoice and the receipt duplicate keep ten characters of the code
        if (doc.kind == DocumentKind::FatturaDifferita || (duplicate && doc.kind == DocumentKind::Ricevuta))
            return cut(code, 10);
        return code.trimmed();
    }

    void invoiceRow(const SnapshotRow& r)
    {
        const double y = s.currentY();
        textAt(s, L.firstRow.left, y, cut(r.row.quantityText(), 5));
        textAt(s, L.codeLeft, y, codeText(r.row.code));
        textAt(s, L.descriptionLeft, y, cut(r.row.description, 48));
        if (doc.kind == DocumentKind::Ricevuta) {
            // the row's total is the grid's, the one the receipt's total adds up
            textAt(s, L.unitPriceLeft, y, priceWithVat(r.row));
            rightAlignedAt(s, L.rowTotalLeft, y, formatA(r.total));
        } else {
            // an amount is never cut: a figure that lost its first digits would print a wrong price
            rightAlignedAt(s, L.unitPriceLeft, y, formatA(r.row.unitPrice));
            rightAlignedAt(s, L.rowTotalLeft, y, formatA(r.taxable));
            textAt(s, L.vatLeft, y, r.row.rateText());
        }
        lineAt(s, L.vatLeft + 10, y, cut(r.row.discountText(), 3));
    }

    void invoiceTotals()
    {
        if (doc.kind != DocumentKind::Ricevuta) {
            // one line per rate used: its taxable amount and its VAT, each right-aligned in
            // twelve digits, then the rate
            lineAt(s, L.vatSummary.left, L.vatSummary.top, QStringLiteral("Riepilogo Iva  "));
            const double vatX = L.vatSummary.left + s.textWidth(QStringLiteral("000000000000"));
            for (const SnapshotSlot& slot : doc.vatSlots) {
                if (!slot.used)
                    continue;
                const double y = s.currentY();
                rightAlignedAt(s, L.vatSummary.left, y, formatA(slot.taxable));
                rightAlignedAt(s, vatX, y, formatA(slot.vat));
                const QString rate = slot.slotRate ? formatRate(*slot.slotRate) : QString();
                s.print(QStringLiteral("  ") + rate + QLatin1Char('%'));
            }
        }
        s.setBold(true);
        if (doc.kind != DocumentKind::Ricevuta) {
            lineAt(s, L.taxable.left, L.taxable.top, QStringLiteral("Imponibile     ") + formatA(doc.taxable));
            lineAt(s, L.tax.left, L.tax.top, QStringLiteral("Imposta  ") + formatA(doc.vat));
        }
        lineAt(s, L.total.left, L.total.top, QStringLiteral("Totale in Euro ") + formatA(doc.total));
    }

    void invoice()
    {
        invoiceHeading();
        const double full = L.vatSummary.top - 10.0;
        for (const auto& r : doc.rows) {
            invoiceRow(r);
            // a full page continues on a new one, even after the last row
            if (s.currentY() >= full) {
                s.newPage();
                invoiceHeading();
            }
        }
        invoiceTotals();
    }

    // ---- delivery note ----

    void deliveryFrame()
    {
        const double left = kPrintMargin;
        const double top = std::max(L.firstRow.top - 6.0, kPrintMargin);
        const double right = L.firstRow.left + 15.0;
        const double bottom = L.total.top - 50.0;
        headingBox(109);
        s.line(left, top, right, top);
        s.line(left, L.firstRow.top - 0.5, right, L.firstRow.top - 0.5);
        s.line(left, top, left, bottom);
        for (double x : {L.descriptionLeft - 2.0, L.firstRow.left - 2.0, right})
            s.line(x, top, x, bottom);
        s.line(left, bottom, right, bottom);
        s.line(left, L.total.top - 5.0, 200, L.total.top - 5.0);
    }

    void deliveryHeading()
    {
        s.setBold(true);
        drawLogo();
        deliveryFrame();
        fiscalCompanyBlock();
        numberLine();
        typeAndDate();
        fiscalCustomerBlock();
        const double y = L.firstRow.top - 5;
        textAt(s, L.firstRow.left, y, QStringLiteral("QT"));
        textAt(s, L.codeLeft, y, QStringLiteral("Codice"));
        lineAt(s, L.descriptionLeft, y, QStringLiteral("Descrizione Articolo"));
        s.setBold(false);
        s.moveTo(0, L.firstRow.top);
    }

    void deliveryNote()
    {
        deliveryHeading();
        const double full = L.vatSummary.top - 30.0;
        for (const auto& r : doc.rows) {
            const double y = s.currentY();
            textAt(s, L.firstRow.left, y, cut(deliveryQuantityText(r.row.quantity), 5));
            textAt(s, L.codeLeft, y, r.row.code.trimmed());
            lineAt(s, L.descriptionLeft, y, cut(r.row.description, 48));
            if (s.currentY() >= full) {
                s.newPage();
                deliveryHeading();
            }
        }
        const TransportData& t = doc.transport;
        s.moveTo(L.codeLeft, L.total.top - 35);
        const auto line = [&](const QString& text) {
            s.setCurrentX(L.codeLeft);
            s.print(text);
        };
        line(QStringLiteral("Valuta documento  ") + QStringLiteral("Euro"));
        line(QStringLiteral("Trasporto a mezzo ") + t.means);
        line(QStringLiteral("Causale trasporto ") + t.reason);
        s.setCurrentX(L.codeLeft);
        s.printText(QStringLiteral("Porto             ") + t.port);
        s.print(QStringLiteral("  Luogo destinazione  ") + t.destination);
        line(QStringLiteral("Aspetto dei beni  ") + t.goodsLook);
        line(QStringLiteral("Vettore           ") + t.carrier);
        s.setCurrentX(L.codeLeft);
        s.printText(QStringLiteral("Città Vettore     ") + t.carrierTown);
        s.print(QStringLiteral("  Indir.Vettore ") + t.carrierAddress);
        lineAt(s, L.codeLeft, L.total.top,
               QStringLiteral("Data Inizio Trasporto            Ora Inizio Trasporto       Colli       Peso Kg   "
                              "F.Vettore o Conduc. F.Cessionario"));
        // the transport values stand at fixed places whatever the layout
        const double y = L.total.top + 10;
        textAt(s, 10, y, dateText(t.startDate));
        textAt(s, 70, y, t.startTime);
        textAt(s, 110, y, t.packages);
        lineAt(s, 130, y, t.weight);
    }

    // ---- quote ----

    void quoteHeading(bool withCountry)
    {
        s.setBold(true);
        drawLogo();
        lineAt(s, L.documentType.left, L.documentType.top, printedDocumentType(doc.kind, o.use, doc));
        lineAt(s, L.date.left, L.date.top, QStringLiteral("consegnato il ") + dateText(o.deliveryDate));
        if (o.quoteHeading) {
            headingBox(logo ? 113 : 93);
            if (company.present)
                quoteCompanyItems(withCountry);
        }
        const CustomerBlock& c = doc.customer;
        lineAt(s, L.customerCompany.left, L.customerCompany.top, c.companyName.trimmed());
        lineAt(s, L.customerSurname.left, L.customerSurname.top, c.surname.trimmed());
        lineAt(s, L.customerName.left, L.customerName.top, c.name.trimmed());
        lineAt(s, L.customerStreet.left, L.customerStreet.top, c.address.trimmed());
        lineAt(s, L.customerTown.left, L.customerTown.top,
               c.postalCode.trimmed() + QLatin1Char(' ') + c.town.trimmed() + QLatin1Char(' ') + c.province.trimmed());
        quoteFrame();
        const double y = L.firstRow.top - 5;
        textAt(s, L.firstRow.left, y, QStringLiteral("QT"));
        textAt(s, L.codeLeft, y, QStringLiteral("Codice"));
        textAt(s, L.descriptionLeft, y, QStringLiteral("Descrizione Articolo"));
        textAt(s, L.unitPriceLeft, y, QStringLiteral("C.Unitario"));
        textAt(s, L.rowTotalLeft, y, QStringLiteral("C.Totale"));
        lineAt(s, L.rowTotalLeft + 25, y, QStringLiteral("Sc%"));
        s.moveTo(0, L.firstRow.top);
        s.setBold(false);
    }

    void quoteCompanyItems(bool withCountry)
    {
        const auto item = [&](int i, double x, double y, const QString& label) {
            if (company.data.flags[size_t(i)])
                lineAt(s, x, y, label + company_(i));
        };
        const double townX = L.companyTown.left;
        item(kName, L.company.left, L.company.top, {});
        item(kStreet, L.companyStreet.left, L.companyStreet.top, {});
        item(kPostcode, townX, L.companyTown.top, {});
        item(kProvince, townX + 62, L.companyTown.top, {});
        item(kTown, townX + 10, L.companyTown.top, {});
        if (withCountry)
            item(kCountry, townX + 67, L.companyTown.top, {});
        item(kVatNumber, L.companyTaxIds.left, L.companyTaxIds.top, QStringLiteral("P.Iva          "));
        item(kPhone1, L.companyPhone.left, L.companyPhone.top, QStringLiteral("Tel "));
        item(kPhone2, L.companyPhone.left + 42, L.companyPhone.top, QStringLiteral("Tel "));
        item(kFax, L.companyPhone.left, L.companyPhone.top + 5, QStringLiteral("fax "));
        item(kFiscalCode, townX, L.companyTaxIds.top + 5, QStringLiteral("CF             "));
        item(kChamber, townX, L.companyTaxIds.top + 10, QStringLiteral("C.C.I.A.A.     "));
        item(kRegistration, townX, L.companyTaxIds.top + 15, QStringLiteral("Numero iscriz. "));
    }

    void quoteFrame() { tableFrame(L.total.top - 6, L.rowTotalLeft - 3.0); }

    void quote()
    {
        quoteHeading(true);
        const double full = L.total.top - 12.0;
        for (const auto& r : doc.rows) {
            const double y = s.currentY();
            textAt(s, L.firstRow.left, y, cut(r.row.quantityText(), 5));
            textAt(s, L.codeLeft, y, cut(r.row.code, 40));
            textAt(s, L.descriptionLeft, y, cut(r.row.description, 48));
            textAt(s, L.unitPriceLeft, y, priceWithVat(r.row));
            rightAlignedAt(s, L.rowTotalLeft, y, formatA(r.total));
            lineAt(s, L.rowTotalLeft + 25, y, r.row.discountText());
            if (s.currentY() >= full) {
                s.newPage();
                quoteHeading(false);   // the continuation heading leaves out the country
            }
        }
        s.setBold(true);
        s.moveTo(L.total.left, L.total.top);
        const QString label = QStringLiteral("Totale in Euro Iva compresa ");
        s.printText(label);
        const QString total = formatA(doc.total);
        s.moveTo(rightAlignedX(s, L.total.left + s.textWidth(label), total), L.total.top);
        s.print(total);
        s.print();
        s.setBold(false);
        QString notes = doc.notes;
        notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList lines = notes.split(QLatin1Char('\n'));
        s.setCurrentX(kTextLeft);
        s.print(QStringLiteral("NOTE: ") + lines.front());
        for (qsizetype i = 1; i < lines.size(); ++i) {
            s.setCurrentX(kTextLeft);
            s.print(lines[i]);
        }
    }

    DrawingSurface& s;
    const DocumentSnapshot& doc;
    PrintLayout L;
    const DocumentPrintCompany& company;
    const PageOptions& o;
    bool logo = false;
    bool duplicate = false;
};

} // namespace

DocumentPrintCompany loadDocumentPrintCompany(Database& db)
{
    DocumentPrintCompany c;
    QStringList fields;
    for (const CompanyItem& item : companyItems())
        fields << QLatin1String(item.field);
    for (const CompanyItem& item : companyItems())
        fields << QLatin1String(item.flag);
    fields << QStringLiteral("LOGO");
    const SqlRows r = db.query(QStringLiteral("SELECT %1 FROM DITTA ORDER BY rowid LIMIT 1").arg(fields.join(QLatin1Char(','))));
    if (!r.ok || r.rows.empty())
        return c;
    const QVariantList& row = r.rows.front();
    c.present = true;
    for (int i = 0; i < kCompanyItems; ++i) {
        const QVariant& text = row.at(i);
        c.data.texts[size_t(i)] = text.isNull() ? QString() : text.toString();
        c.data.flags[size_t(i)] = row.at(kCompanyItems + i).toInt() != 0;
    }
    c.data.logo = row.at(2 * kCompanyItems).toByteArray();
    if (!c.data.logo.isEmpty())
        c.logo = QImage::fromData(c.data.logo);
    return c;
}

bool composeDocument(DrawingSurface& s, const DocumentSnapshot& doc, const PrintLayout& layout,
                     const DocumentPrintCompany& company, const PageOptions& options)
{
    const LayoutKind family = kindInfo(doc.kind).layout;
    if (layoutProblem(family, layout, s.pageSize()))
        return false;
    Composer(s, doc, layout, company, options).run();
    return true;
}

bool hasDuplicatePage(DocumentKind kind)
{
    return kind == DocumentKind::Fattura || kind == DocumentKind::Ricevuta || kind == DocumentKind::FatturaDifferita;
}

QDate printedIssueDate(const DocumentSnapshot& doc)
{
    return doc.kind == DocumentKind::FatturaDifferita ? doc.transport.startDate : doc.date;
}

QString printedDocumentType(DocumentKind kind, PageUse use, const DocumentSnapshot& doc)
{
    const DocumentKindInfo& k = kindInfo(kind);
    // A quote names its date in small letters, as its stationery reads.
    if (kind == DocumentKind::Preventivo)
        return QStringLiteral("preventivo del ") + dateText(doc.date);
    const QString title = QString::fromUtf8(use == PageUse::Duplicate && k.hasDuplicate ? k.duplicateTitle : k.title);
    if (kind != DocumentKind::FatturaDifferita)
        return title;
    // A deferred invoice names every note it bills, by number and date; one composed without
    // them names its date only.
    if (doc.deliveryNotes.empty())
        return title + QStringLiteral(", Ddt del ") + dateText(doc.date);
    QStringList notes;
    for (const DeliveryNoteRef& n : doc.deliveryNotes)
        notes << deliveryNoteReference(n);
    return title + QStringLiteral(", DdT ") + notes.join(QStringLiteral(", "));
}

} // namespace qv
