#include "repair/operations.h"

#include "platform/database.h"

#include <algorithm>

namespace qv {

std::optional<Decimal> readCost(const QString& text)
{
    const std::optional<Decimal> value = Decimal::parse(text);
    if (!value || value->isNegative())
        return std::nullopt;
    return value;
}

QString costText(const Decimal& cost)
{
    // toItalian() rounds to the decimals asked; asking for the value's own scale keeps it exact.
    return cost.toItalian(std::max(2, cost.scale()));
}

std::variant<OperationRefusal, QString> checkOperation(const OperationForm& form)
{
    if (form.operazione.trimmed().isEmpty())
        return OperationRefusal{QStringLiteral("Il campo Opreazione è OBBLIGATORIO"), MsgIcon::Warning,
                                OperationField::Operazione};
    if (form.costo.trimmed().isEmpty())
        return OperationRefusal{QStringLiteral("Il campo Costo è OBBLIGATORIO"), MsgIcon::Warning,
                                OperationField::Costo};
    bool tooLarge = false;
    const std::optional<Decimal> parsed = Decimal::parse(form.costo, &tooLarge);
    if (tooLarge)
        return OperationRefusal{AmountOverflow::userMessage(), MsgIcon::Error, OperationField::Costo};
    if (!parsed || parsed->isNegative())
        return OperationRefusal{QStringLiteral("Costo non valido: ") + form.costo.trimmed(), MsgIcon::Warning,
                                OperationField::Costo};
    const QString stored = costText(*parsed);
    // The stored text must fit the field the other windows read it from.
    if (stored.size() > kOperationCostLength)
        return OperationRefusal{AmountOverflow::userMessage(), MsgIcon::Error, OperationField::Costo};
    return stored;
}

std::vector<Operation> readOperations(Database& db, QString* error)
{
    std::vector<Operation> out;
    const SqlRows rows = db.query(QStringLiteral("SELECT CODICE, OPERAZIONE, COSTO, NOTE FROM LAVORAZIONI_EURO ORDER BY rowid"));
    if (!rows.ok) {
        if (error)
            *error = rows.error;
        return out;
    }
    out.reserve(rows.rows.size());
    for (const QVariantList& r : rows.rows)
        out.push_back(Operation{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                                r.value(3).toString()});
    return out;
}

} // namespace qv
