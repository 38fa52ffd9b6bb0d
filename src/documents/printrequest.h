#pragma once
// What a document window hands to the print window with its request: the document as the window
// shows it, taken once when "Stampa" (or "Duplicato") is pressed. The print reads this value,
// never the window's widgets.

#include "documents/salesstore.h"
#include "documents/snapshot.h"
#include "documents/totals.h"

#include <QDate>
#include <QString>

#include <memory>

namespace qv {

struct DocumentoInStampa {
    DocumentSnapshot snapshot;   // the texts printed
    // A deferred invoice is stored when it is issued: the document to store and its totals.
    SalesDocument document;
    Totals totals;
    // A quote: whether the company heading is printed (a quote without customer has none), and
    // the delivery date written on it.
    bool quoteHeading = true;
    QDate deliveryDate;
};

// A document window asks the print window to print a stored document (or, with `duplicato`, the
// duplicate window to reprint an issued one).
struct RichiestaStampa {
    QString id;                        // the document's name or number, trimmed
    bool duplicato = false;
    // What the asking window shows, taken when the print was asked.
    std::shared_ptr<const DocumentoInStampa> dati;
};

} // namespace qv
