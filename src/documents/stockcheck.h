#pragma once
// The stock warnings of a sale: an article added to an invoice while none is in stock, and a
// quantity typed beyond the stock present (the quantity is then brought down to it). The
// warnings are values; the window shows them.

#include "platform/decimal.h"

#include <QString>
#include <optional>

namespace qv {

class Database;

// The stock present of an article (MAGAZZINO_EURO.QT_PRESENTE, its code compared trimmed and
// without regard to case); nullopt when the article has no stock record.
std::optional<Decimal> presentQuantity(Database& db, const QString& code);

// The warning for an article added while its stock present is 0; nullopt otherwise.
std::optional<QString> zeroStockWarning(const QString& description, const std::optional<Decimal>& present);

// A quantity typed for a row: beyond the stock present it becomes the stock present, with the
// warning to show.
struct SoldQuantity {
    QString text;                  // what the cell takes
    std::optional<QString> warning;
};
SoldQuantity checkSoldQuantity(const QString& typed, const QString& description, const std::optional<Decimal>& present);

} // namespace qv
