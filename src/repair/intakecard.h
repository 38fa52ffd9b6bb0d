#pragma once
// The intake card of a device taken in for repair (a RICEZIONI record) and the rules of the
// intake windows that need no window: the internal notes filled from the customer's phones, the
// warning about a delivery date before the reception date, and the required code.

#include <QDate>
#include <QString>

#include <optional>

namespace qv {

struct IntakeCard {
    QString codice;          // number of the card, typed; required, not unique
    QDate dataRicezione;     // reception
    QDate dataConsegna;      // promised delivery
    QString apparato;        // kind of device
    QString modello;
    QString codCli;          // the customer's code
    QString cognCli;         // the customer's surname, first name and address as they were when
    QString nomeCli;         // chosen; not updated when the customer changes
    QString indirizzo;
    QString note;            // description of the fault
    QString noteInterno;     // internal notes (internal window only)

    bool operator==(const IntakeCard&) const = default;

    // A new card: both dates are today, everything else empty. A stored card keeps its own dates.
    static IntakeCard newCard(const QDate& today);
};

// The limits the windows put on typed texts.
inline constexpr int kIntakeCodeLength = 5;
inline constexpr int kIntakeTextLength = 40;

// ---- internal notes ----

// The customer's phones as stored (CLIENTI.TELEFONI and CELLULARE).
struct CustomerPhones {
    QString telefoni;
    QString cellulare;
};

// The internal notes after a customer is chosen in the internal window: with a telephone, the
// notes become "Telefono: " + telephone (what they held is replaced); then with a mobile,
// "  Cellulare: " + mobile is appended. A customer with no record (nullopt) leaves the notes
// as they are; so does one with neither number.
QString internalNotesForCustomer(const QString& currentNotes, const std::optional<CustomerPhones>& phones);

// ---- delivery date ----

// What changed a date picker: the user, or the program (loading a card, the default dates).
enum class DateChange { ByUser, ByProgram };

struct IntakeWarning {
    QString text;            // shown with the error icon; the dates stay as they are
};

// The check run when the delivery date changes: only a change by the user, with the delivery
// date earlier than the reception date, gives the warning. A change of the reception date gives
// nothing. Saving is never prevented.
std::optional<IntakeWarning> deliveryDateChanged(const QDate& reception, const QDate& delivery, DateChange by);

inline constexpr const char* kMsgConsegnaAntecedente =
    "La data di consegna non puo' essere antecedente della data di ricezione!";

// ---- saving ----

// The check of "Salva": an empty code (blanks only) gives the warning and the focus goes to the
// code box; nullopt when the card can be stored.
std::optional<QString> intakeSaveRefusal(const IntakeCard& card);

inline constexpr const char* kMsgCodiceObbligatorio = "Il campo Codice è OBBLIGATORIO";

// ---- the customer list ----

// A line of the customer list: code trimmed in 11 characters, surname trimmed in 25, two
// blanks, first name trimmed in 25, one blank, address trimmed in 50. A customer without a
// surname (a company) shows its name as customerDisplayName() gives it, over the room of
// surname and first name.
QString intakeCustomerLine(const QString& codice, const QString& cognome, const QString& nome, const QString& indirizzo,
                           const QString& ragioneSociale = {});

} // namespace qv
