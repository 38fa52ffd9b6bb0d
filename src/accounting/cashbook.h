#pragma once
// The cash book (PRIMA_NOTA): the check of an entry at "Salva", the values an entry takes from
// the chosen account and reason, and the rows of its grid.
//
// An entry copies the account's code and name and the reason's code, description and movement
// type, so a later change of an account or a reason leaves the stored entries as they were.
// IMPORTO_MOVIMENTO stays a text field (older archives hold the amount as it was typed); it is
// always read as an exact Decimal and stored as Italian text without grouping, with at least two
// decimals ("1234,50"). NRO_DOCUMENTO holds a whole number of up to five digits.

#include "accounting/books.h"
#include "platform/decimal.h"

#include <QDate>
#include <QString>
#include <variant>

namespace qv {

inline constexpr const char* kMsgNotaIncompleta =
    "Avvertenza: il salvataggio è possibile solo dopo il completamento di tutti i campi!";
inline constexpr const char* kMsgImportoNonValido = "Importo non valido: ";
inline constexpr const char* kMsgNumeroDocumentoNonValido = "Numero del documento non valido: ";

// The boxes of an entry as the window reads them.
struct CashEntryForm {
    QString date;          // data_p_nota, dd/MM/yyyy
    QString accountCode;   // cc
    QString accountName;   // conto
    QString reasonCode;    // cs
    QString reason;        // causale
    QString movementType;  // t_m
    QString docNumber;     // cod
    QString docDate;       // data_riferimento, dd/MM/yyyy
    QString amount;        // SOLDI
};

enum class CashField { Data, Conto, Causale, TipoMovimento, NumeroDocumento, DataDocumento, Importo };

struct CashRefusal {
    QString message;
    MsgIcon icon = MsgIcon::Information;
    CashField field = CashField::Data;
};

// What is stored for an accepted entry, typed.
struct CashEntry {
    QDate date;
    QString accountCode, accountName, reasonCode, reason;
    MovementType type = MovementType::Entrata;
    qint64 docNumber = 0;
    QDate docDate;
    Decimal amount;
    // The amount as IMPORTO_MOVIMENTO holds it.
    QString amountText() const;
};

// Every box must be filled (kMsgNotaIncompleta, information icon); then the amount must be a
// number (kMsgImportoNonValido and the text), the document number a whole number of at most
// five digits, the movement type ENTRATA or USCITA and both dates real dates.
std::variant<CashEntry, CashRefusal> checkCashEntry(const CashEntryForm& form);

// The two lists an entry is chosen from, and the tables behind them.
enum class BookList { Conti, Causali };

// An entry refused for its account or reason when that list has nothing to choose from: the
// question that says which table is empty and offers to open its window ("Tabella Conti",
// "Causali Contabili"). nullopt for any other refusal.
struct EmptyListQuestion {
    BookList list;
    Question question;
};
std::optional<EmptyListQuestion> emptyListQuestion(const CashRefusal& refusal, size_t accounts, size_t reasons);

// A receipt (ENTRATA) that names a document number: the cash book looks for an instalment of
// that document it may record as collected.
bool namesDocument(const CashEntry& e);

// The amount as stored: no grouping, at least two decimals, every typed decimal kept.
QString storedAmountText(const Decimal& amount);

// What choosing an account or a reason writes into the entry's boxes. A reason's description
// is cut at the 50 characters of CAUSALE; its movement type is set only when it is ENTRATA or
// USCITA.
struct ChosenReason {
    QString code, reason;
    std::optional<MovementType> type;
};
ChosenReason chooseReason(const Reason& r);

// A stored date as dd/MM/yyyy: ISO text ("2026-03-14", or with a time after the day) is turned
// round directly, anything else read as the editing windows read dates; empty stays empty.
QString storedDateText(const QString& stored);

// The grid of the cash-book window: every entry in table order (the order of its data source),
// dates as dd/MM/yyyy and amounts as stored.
SqlRows cashBookGridRows(Database& db);

} // namespace qv
