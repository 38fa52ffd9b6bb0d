#pragma once
// The pieces of a document print that are not drawing: which kind and layout family a document
// prints with, the number a preview shows, the default name of its PDF file, and writing that
// file so that a failed write leaves any file already there untouched.

#include "documents/document.h"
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
// ("Fattura 42 del 13-12-2026.pdf"; a quote by its name: "Preventivo Rossi del 13-12-2026.pdf").
// Characters that cannot stand in a file name become "-".
QString pdfFileName(PrintKind kind, qint64 number, const QString& quoteName, const QDate& date);

// Writes the pages into the PDF file: first beside it under a temporary name, then in its place,
// so that a failed write leaves the folder as it was. Returns an empty string on success, else the
// Italian message with its cause first (read-only folder, disk full, ...).
QString savePdf(const QList<RecordedPage>& pages, const QString& fileName);

} // namespace qv
