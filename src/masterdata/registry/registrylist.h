#pragma once
// The list print of a registry ("Stampa" in the customers, suppliers and collaborators
// windows): a heading, two empty lines, a header line and one line per record with surname,
// first name, address, postal code, town and province, each cut to 28 characters, in
// columns at 5, 56, 107, 157, 208 and 259 mm on a landscape page. A value is also cut to
// the width of its column, so that it never runs into the next one; a company (no surname,
// no first name) prints its company name in the surname's column.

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

// The width a column's values may take, in millimetres (up to the next column, or to the
// page's right margin for the last one).
double registryListColumnWidth(int column, double pageWidth);
// A value cut to 28 characters and then to the width, as it prints.
QString fitRegistryValue(const DrawingSurface& s, const QString& value, double width);

// Reads the six columns of every record of the table, in table order; a company's name
// stands in the surname's place.
RegistryListSnapshot readRegistryList(Database& db, const QString& table, const QString& heading);

// Draws the list on the surface (a landscape page) and ends the document. A page that is
// full goes on on a new one, which repeats the header line.
void drawRegistryList(DrawingSurface& s, const RegistryListSnapshot& list);

// A landscape A4 page in millimetres.
inline QSizeF landscapeA4() { return {297.0, 210.0}; }

} // namespace qv
