#pragma once
// The printed pages of the sales documents on pre-printed stationery: invoice, tax receipt,
// deferred invoice, delivery note and quote, and the duplicates of invoices and receipts. Every
// text lands at the millimetres of the chosen layout; long documents continue on new pages under
// the same heading, and the totals come once, after the last row.
//
// The composers only draw: they take values (the document as its window shows it, the layout,
// the company, the options) and never ask, read the archive or write it. The same call draws on
// the printer, into a PDF file and on the recording that the preview shows, so what the preview
// shows is what the paper gets.
//
//   DocumentPrintCompany company = loadDocumentPrintCompany(db);
//   PageOptions o; o.number = prepared.number; o.payment = payment; o.font = fonts.load(path).font;
//   composeDocument(surface, snapshot, *layout.layout, company, o);   // one copy, ended

#include "documents/snapshot.h"
#include "frame/parameters/companydata.h"
#include "platform/drawing/printfont.h"
#include "printing/layouts.h"
#include "printing/payment.h"

#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

namespace qv {

class Database;
class DrawingSurface;

// The workshop as the documents print it: the first DITTA record (texts in companyItems() order,
// the thirteen quote flags) and its logo decoded. `present` is false when the table has no record:
// the company block is then left out.
struct DocumentPrintCompany {
    bool present = false;
    CompanyData data;
    QImage logo;   // null when there is none or it cannot be decoded: the logo is then left out
};
DocumentPrintCompany loadDocumentPrintCompany(Database& db);

// What a copy is for. A duplicate (of an invoice, a tax receipt or a deferred invoice) prints the
// stored number under "Duplicato Fattura" / "Duplicato Ricevuta Fiscale" / "Duplicato Fattura
// differita, Ddt del ..." on every page, and no payment lines; the receipt duplicate keeps ten
// characters of each code. Any other kind prints as issued.
enum class PageUse { Issue, Duplicate };

struct PageOptions {
    PageUse use = PageUse::Issue;
    qint64 number = 0;               // after "Num. Progres.": the pending number, or the stored one
    bool logo = false;               // the company logo, with the company block moved right
    std::optional<Payment> payment;  // the lines under the date (invoice, receipt, deferred invoice)
    PrintFont font;                  // the print font (caratteri.cfg as read, made effective)
    bool quoteHeading = true;        // quote: the company heading with the items whose flag is set
    QDate deliveryDate;              // quote: "consegnato il "
};

// Draws one copy of the document: every page, then endDocument(). The same call serves the
// printer, the PDF file and the preview (with its continuation pages). The kind is the snapshot's:
// Fattura, Ricevuta, FatturaDifferita, Ddt or Preventivo. A deferred invoice prints the delivery
// note's date in its type ("Fattura differita, Ddt del ...", the snapshot's date) and the start of
// transport as "Data emissione " (the snapshot's transport.startDate). The layout is of the fiscal family for
// the first four and of the quote family for quotes.
// Nothing is drawn nearer the paper's edge than kPrintMargin (platform/drawing/printmargin.h):
// the frames start at the margin and a layout coordinate below margin + 2 mm prints there.
// A layout with a layoutProblem() on the surface's page draws nothing and returns false (the
// callers read layouts through readLayout(), which refuses them with a message first).
bool composeDocument(DrawingSurface& s, const DocumentSnapshot& doc, const PrintLayout& layout,
                     const DocumentPrintCompany& company, const PageOptions& options);

// The texts of the page model, shared with the tests and the windows.
// The document type printed at TIPODOC.
QString printedDocumentType(DocumentKind kind, PageUse use, const DocumentSnapshot& doc);
// The date printed after "Data emissione ": the start of transport for a deferred invoice, else
// the document's date.
QDate printedIssueDate(const DocumentSnapshot& doc);
// The kinds whose copies after the issue are marked as duplicates.
bool hasDuplicatePage(DocumentKind kind);

} // namespace qv
