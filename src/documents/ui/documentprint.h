#pragma once
// Where the document windows hand over to printing: the window calls stampaDocumento() with its
// print request, which shows the print window "reports" (or, for a duplicate, "duplicazione")
// in front and hands the request to it; once the document is issued, the print window says so
// to the asking window (documentoEmesso). No document window talks to a printer itself.

#include <QString>

#include <functional>

class QWidget;

namespace qv {

struct RichiestaStampa;

// Shows the print window for the request. `emesso` runs with the request's id when the
// document is issued (while `from` exists). Without a print window the request is dropped
// and the user is told that the print is not available yet.
void stampaDocumento(QWidget* from, const RichiestaStampa& r, std::function<void(const QString&)> emesso = {});

inline constexpr const char* kPrintWindowName = "reports";
inline constexpr const char* kDuplicateWindowName = "duplicazione";
inline constexpr const char* kMsgStampaNonDisponibile =
    "La stampa dei documenti non è ancora disponibile in questa versione del programma.";

} // namespace qv
