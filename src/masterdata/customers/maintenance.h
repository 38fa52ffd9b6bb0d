#pragma once
// The customer's maintenance calendar: four dated operations and a monthly one, filled from
// the operations catalogue LAVORAZIONI_EURO, whose entries the customers window lists as
// "<operation in 50 characters> <cost in 14 characters>" in table order.

#include <QString>
#include <QStringList>

namespace qv {
class Database;
}

namespace qv::customers {

inline const QString kElencoOperazioni = QStringLiteral("Elenco Operazioni");

// One entry of the operations list.
QString operationEntry(const QString& operazione, const QString& costo);
// The entries of the catalogue in table order.
QStringList operationEntries(Database& db);

// What choosing an entry writes into the target slot: the description box keeps the
// operation part (the first 50 characters), the cost box the cost part (the last 14), each
// without the blanks that only pad it.
struct SlotFill {
    QString descrizione;
    QString costo;
};
SlotFill slotFillOf(const QString& entry);

} // namespace qv::customers
