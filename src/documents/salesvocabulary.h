#pragma once
// The words of the sales documents: their states, the head table of each kind, the type texts
// stored in TIPO_DOC, the code typed and the quantities of a delivery note.

#include "documents/document.h"

#include <QString>

#include <optional>

namespace qv {

inline constexpr const char* kStatoNonEmesso = "Non emesso";
inline constexpr const char* kStatoEmesso = "Emesso";

// The head table a kind of document lives in: the kind table's own (sales documents live in
// Invoices and DeliveryNotes). The three words below read the kind table.
using SalesFamily = HeadTable;
SalesFamily familyOf(DocumentKind kind);

// TIPO_DOC of a kind: "Fattura", "RF", "Fat.Diff.", "Ddt" (empty for a quote).
QString documentTypeText(DocumentKind kind);
// The kind of a stored TIPO_DOC, compared trimmed and without regard to case; nullopt for a
// text that is none of the four (an invoice head without a type).
std::optional<DocumentKind> documentKindOf(const QString& tipoDoc);
// Whether a stored state is "Emesso" (trimmed, without regard to case).
bool isIssuedState(const QString& state);
// The code a typed answer becomes: trimmed, cut to 20 characters, trimmed again.
QString salesCode(const QString& typed);
// The quantity of a delivery-note row as its grid shows and stores it: a whole number from 1 to 8
// gets a leading zero ("03"), anything else its plain Italian text ("12", "2,5").
QString deliveryQuantityText(const Decimal& quantity);

} // namespace qv
