#pragma once
// The texts the editing windows show.

namespace qv {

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

} // namespace qv
