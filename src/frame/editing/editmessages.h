#pragma once
// The texts the editing windows show.

#include <QString>

namespace qv {

// How the questions name a table's records: "del cliente", and the field whose value tells
// one record from another (empty when none does). A table not listed: "del record", CODICE.
struct RecordWords {
    QString noun;
    QString idField;
};
RecordWords recordWords(const QString& table);
// "Confermi cancellazione <noun> <id>?"; without an id, "Confermi cancellazione <noun>?".
QString deleteQuestionText(const QString& noun, const QString& id);
// The bare words, for a question that does not name its record yet; prefer the above.
inline constexpr const char* kMsgConfermiCancellazione = "Confermi cancellazione ";

inline constexpr const char* kMsgChiusuraConOperazione =
    "Si tenta di chiudere una finestra nella quale risulta attiva un'operazione sui dati: Continuo?";
// The wording of the intake and attached-print windows.
inline constexpr const char* kMsgChiusuraConOperazioneUn =
    "Si tenta di chiudere un finestra nella quale risulta attiva un'operazione sui dati: Continuo?";
inline constexpr const char* kMsgSalvataggioFallito =
    "Impossibile salvare il record: i dati non sono stati memorizzati.";
inline constexpr const char* kMsgCancellazioneFallita =
    "Impossibile eliminare il record: nessun dato è stato cancellato.";
inline constexpr const char* kMsgDataNonValida = "Data non valida: ";
inline constexpr const char* kMsgNumeroNonValido = "Numero non valido: ";

// The one place where a failed save or delete becomes the text the user reads: the cause in
// Italian comes first (disk full, read-only, locked by another program), then these words, then
// the technical detail. detail is the archive's error text (Database::lastError()).
QString saveFailureText(const QString& detail);
QString deleteFailureText(const QString& detail);

} // namespace qv
