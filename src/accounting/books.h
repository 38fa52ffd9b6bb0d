#pragma once
// The accounts (TABELLA_CONTI) and the accounting reasons (CAUSALI) that classify the cash-book
// entries: the checks of "Salva" in their editors, the rows their grids show, and the lists the
// cash book chooses from.
//
// Codes are stored as typed (the key filter upper-cases them and takes no blanks); older
// records may carry blanks that pad them to 10 characters, so every comparison trims both sides
// and ignores case.

#include "platform/database.h"
#include "platform/messages.h"

#include <QString>
#include <optional>
#include <vector>

namespace qv {

inline constexpr const char* kEntrata = "ENTRATA";
inline constexpr const char* kUscita = "USCITA";

enum class MovementType { Entrata, Uscita };
QString movementText(MovementType t);
// "ENTRATA" or "USCITA" (blanks around and case ignored); nullopt for anything else.
std::optional<MovementType> movementOf(const QString& text);

inline constexpr const char* kMsgContoIncompleto =
    "Avvertenza: il salvataggio dei dati è possibile solo dopo il completamento di tutti i campi!";
inline constexpr const char* kMsgCausaleIncompleta =
    "Avvertenza: il salvataggio dei dati è possibile solo dopo il completamento di tutti i campi e la "
    "selezione di ENTRATA O USCITA!";

// Which box a refused save points at.
enum class BookField { Codice, Denominazione, TipoMovimento };

struct BookRefusal {
    QString message;
    MsgIcon icon = MsgIcon::Information;
    BookField field = BookField::Codice;
};

// The boxes of an account at "Salva": both must hold something besides blanks.
std::optional<BookRefusal> checkAccount(const QString& code, const QString& name);
// The boxes of a reason at "Salva", and whether ENTRATA or USCITA was clicked during this
// new record or modification.
std::optional<BookRefusal> checkReason(const QString& code, const QString& description, bool typeChosen);

struct Account {
    QString code;   // trimmed
    QString name;
};
struct Reason {
    QString code;   // trimmed
    QString description;
    std::optional<MovementType> type;
};

// In table order; a read that fails gives an empty list and *error.
std::vector<Account> readAccounts(Database& db, QString* error = nullptr);
std::vector<Reason> readReasons(Database& db, QString* error = nullptr);

// The rows the editors' grids show, in table order (the order of their data source).
SqlRows accountGridRows(Database& db);
SqlRows reasonGridRows(Database& db);

// How a list shows an item: the code padded to `width` characters, a blank, the rest.
QString listItemText(const QString& code, const QString& rest, int width = 10);

} // namespace qv
