#pragma once
// The customer's documents (tab "Documenti emessi"): the invoices and delivery notes whose
// ID_CLIENTE is the customer's code, for the two grids and for the four prints ("Stampa
// Fatture emesse", "Stampa Fatt. da emettere", "Stampa DdT emessi", "Stampa DdT da emettere").

#include "platform/drawing/printfont.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace qv {
class Database;
class DrawingSurface;
}

namespace qv::customers {

enum class DocumentPrint { FattureEmesse, FattureDaEmettere, DdtEmessi, DdtDaEmettere };

struct DocumentsTable {
    QStringList columns;            // as the grid or the print names them
    QList<QVariantList> rows;
};

// The grids: the customer's invoices (ID_FATTURA) and delivery notes (ID_DDT), by code.
DocumentsTable customerInvoices(Database& db, const QString& codice);
DocumentsTable customerDeliveryNotes(Database& db, const QString& codice);

struct DocumentsPrintSnapshot {
    QString heading;                // "   Documenti Fiscali emessi" or "   Documenti Fiscali emessi DdT"
    PrintFont font{QStringLiteral("Courier New"), 10};
    DocumentsTable table;           // column labels as printed ("Totale Euro", "Luogo destinazione")
};

// The documents of one print for the customer's code (compared trimmed, case aside).
DocumentsPrintSnapshot readDocumentsPrint(Database& db, DocumentPrint kind, const QString& codice);

// The print: heading, an empty line; for each document every column's label at 5 mm and its
// value at 50 mm on the same line, then 57 underscores at 5 mm. A full page goes on on the next one. Ends the document.
void drawDocumentsPrint(DrawingSurface& s, const DocumentsPrintSnapshot& snap);

// How a stored value is written: dates as dd/MM/yyyy, everything else as stored.
QString documentValueText(const QVariant& v);

} // namespace qv::customers
