#pragma once
// Where the document windows hand over to printing: the window sets its print request
// (state().RICHIESTA_STAMPA) and calls stampaDocumento(), which shows the print window
// "reports" (or, for a duplicate, "duplicazione") in front; that window takes the request. No document window talks to a
// printer itself.

class QWidget;

namespace qv {

// Shows the print window for the request set. Without a print window the request is dropped
// and the user is told that the print is not available yet.
void stampaDocumento(QWidget* from);

inline constexpr const char* kPrintWindowName = "reports";
inline constexpr const char* kDuplicateWindowName = "duplicazione";
inline constexpr const char* kMsgStampaNonDisponibile =
    "La stampa dei documenti non è ancora disponibile in questa versione del programma.";

} // namespace qv
