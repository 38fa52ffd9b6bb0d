#pragma once
// What the jobs window hands to the invoice window with "Comp.Fatt": a closed job's quote, or a
// maintenance visit's customer, amount and note. The invoice window composes it
// (Fatture::componiDaLavorazione).

#include <QString>

namespace qv {

struct FatturaDaLavorazione {
    QString PREVENTIVO_DA_FATTURARE;   // the quote's ID trimmed; empty for a maintenance visit
    QString CLIENTE_IMPEGNO;           // the customer's code, trimmed
    QString IMPORTO_IMPEGNO;           // the commitment's amount as stored
    QString NOTE_IMPEGNO;              // the commitment's note
};

} // namespace qv
