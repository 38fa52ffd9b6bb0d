#pragma once
// The pieces of a document print that are not drawing: the number a preview shows and the name
// its PDF file is offered under. What a kind prints with (its layouts, its payment, its
// duplicate) is its row in the table of document kinds (documents/documentkind.h).

#include "documents/document.h"
#include "documents/documentkind.h"
#include "platform/drawing/pdfsurface.h"
#include "platform/drawing/recordingsurface.h"
#include "printing/issue.h"
#include "printing/layouts.h"

#include <QDate>
#include <QList>
#include <QString>

namespace qv {

class Database;

// The number a preview shows: the pending number of the kind's counter, read without writing
// (0 for a quote, which has none). A counter that cannot give one is reported.
struct PreviewNumber {
    qint64 number = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
PreviewNumber previewNumber(Database& db, DocumentKind kind);

// The name a PDF file is offered under: the document's kind, number and date
// ("Fattura 42 del 13-12-2026.pdf"; a quote by its name: "Preventivo Rossi del 13-12-2026.pdf");
// a duplicate's name starts with "Duplicato", so that it never takes the original's place.
// Characters that cannot stand in a file name become "-". (PDF files are written with
// savePdf() and stagePdf() of pdfsurface.h.)
QString pdfFileName(DocumentKind kind, qint64 number, const QString& quoteName, const QDate& date,
                    bool duplicate = false);

} // namespace qv
