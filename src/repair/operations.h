#pragma once
// The operations catalogue (LAVORAZIONI_EURO): the standard jobs of the workshop with their
// cost, from which the document windows take labour rows and the customers window takes
// maintenance descriptions.
//
// checkOperation() runs the checks of "Salva" on what the user typed and returns why the save
// stops (the message, its icon and the box to focus) or the cost as it is stored. The code's
// uniqueness is the editing machinery's code check (frame/editing/codecheck.h).
// readOperations() lists the catalogue in table order for the windows that take from it.

#include "platform/decimal.h"
#include "platform/messages.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace qv {

class Database;

// Lengths of the catalogue's text boxes.
inline constexpr int kOperationCodeLength = 5;
inline constexpr int kOperationTextLength = 40;
inline constexpr int kOperationCostLength = 12;

// What the user typed in the catalogue window.
struct OperationForm {
    QString codice;
    QString operazione;
    QString costo;
};

enum class OperationField { Codice, Operazione, Costo };

struct OperationRefusal {
    QString message;
    MsgIcon icon = MsgIcon::Warning;
    OperationField field = OperationField::Operazione;
};

// The cost text read as an exact amount: Italian separators ("12", "12,5", ",50", "1.234,50");
// nullopt for anything else, negative amounts included.
std::optional<Decimal> readCost(const QString& text);
// The stored text of a cost: no grouping, at least two decimals and every decimal typed
// ("12" gives "12,00", "1.234,5" gives "1234,50", "0,125" stays "0,125").
QString costText(const Decimal& cost);

// The checks of "Salva", in order: the description, the cost (required, readable, within the
// field's length). Returns the refusal, or the cost text to store.
std::variant<OperationRefusal, QString> checkOperation(const OperationForm& form);

// One record of the catalogue, as stored.
struct Operation {
    QString codice;
    QString operazione;
    QString costo;
    QString note;
};

// The catalogue in table order; an unreadable table gives an empty list and *error.
std::vector<Operation> readOperations(Database& db, QString* error = nullptr);

} // namespace qv
