#pragma once
// The pieces of a document print that are not drawing: which kind and layout family a document
// prints with, the number a preview shows and the name its PDF file is offered under.

#include "documents/document.h"
#include "platform/drawing/pdfsurface.h"
#include "platform/drawing/recordingsurface.h"
#include "printing/issue.h"
#include "printing/layouts.h"

#include <QDate>
#include <QList>
#include <QString>

namespace qv {

class Database;

PrintKind printKindOf(DocumentKind kind);
LayoutFamily layoutFamilyOf(PrintKind kind);
// Whether the document is paid through the payment panel (invoice, receipt, deferred invoice).
bool hasPayment(PrintKind kind);
// Whether a duplicate of the kind exists (issued invoices, tax receipts and deferred invoices).
bool hasDuplicate(PrintKind kind);

// The number a preview shows: the pending number of the kind's counter, read without writing
// (0 for a quote, which has none). A counter that cannot give one is reported.
struct PreviewNumber {
    qint64 number = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
PreviewNumber previewNumber(Database& db, PrintKind kind);

// The name a PDF file is offered under: the document's kind, number and date
// ("Fattura 42 del 13-12-2026.pdf"; a quote by its name: "Preventivo Rossi del 13-12-2026.pdf");
// a duplicate's name starts with "Duplicato", so that it never takes the original's place.
// Characters that cannot stand in a file name become "-". (PDF files are written with
// savePdf() and stagePdf() of pdfsurface.h.)
QString pdfFileName(PrintKind kind, qint64 number, const QString& quoteName, const QDate& date,
                    bool duplicate = false);

} // namespace qv
