#pragma once
// The list print of a registry ("Stampa" in the customers, suppliers and collaborators
// windows): a heading, two empty lines, a header line and one line per record with surname,
// first name, address, postal code, town and province, each cut to 28 characters, in
// columns at 5, 56, 107, 157, 208 and 259 mm on a landscape page.

#include "platform/drawing/printfont.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <array>

namespace qv {

class Database;
class DrawingSurface;

struct RegistryListSnapshot {
    QString heading;                                  // "**** Elenco Clienti ****"
    PrintFont font{QStringLiteral("Courier New"), 10};   // the document print font
    QList<std::array<QString, 6>> rows;               // COGNOME NOME INDIRIZZO CAP CITTA PROV
};

// The header texts and the column positions in millimetres.
const QStringList& registryListHeader();                  // Cognome Nome Indirizzo Cap Citta Prov
const std::array<double, 6>& registryListColumns();       // 5 56 107 157 208 259

// Reads the six columns of every record of the table, in table order.
RegistryListSnapshot readRegistryList(Database& db, const QString& table, const QString& heading);

// Draws the list on the surface (a landscape page) and ends the document. A page that is
// full goes on on a new one, which repeats the header line.
void drawRegistryList(DrawingSurface& s, const RegistryListSnapshot& list);

// A landscape A4 page in millimetres.
inline QSizeF landscapeA4() { return {297.0, 210.0}; }

} // namespace qv
