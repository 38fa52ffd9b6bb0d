#pragma once
// How one imported value becomes a stored value: the destination field's kind comes from the
// archive's schema (its declared type), and a value that does not fit the field is refused with
// its reason, never cut into another value.

#include "maintenance/importsource.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace qv {

class Database;

struct DestinationField {
    enum class Kind { Text, LongText, SmallInteger, Integer, Logical, Date, DecimalText, Blob };
    QString name;   // as the schema spells it
    Kind kind = Kind::Text;
    int size = 0;   // characters of a Text field
};

// The fields of a table of the archive, in table order, with their kinds read from the
// declared types of the schema. Empty when the table does not exist.
QList<DestinationField> destinationFields(Database& db, const QString& table);

// The stored value of a source value, or the reason it is refused.
struct ConvertedValue {
    QVariant value;    // what is bound (an invalid QVariant binds NULL)
    QString refusal;   // empty when the value fits
    bool ok() const { return refusal.isEmpty(); }
};

// Converts by the destination's kind:
//  - text is trimmed; text longer than the field is refused; numbers become the program's
//    Italian text with the decimals they were written with ("12.50" gives "12,50"); dates
//    dd/MM/yyyy; yes/no "S" or "N";
//  - whole-number fields take whole numbers in their range (16 or 32 bits);
//  - yes/no fields take yes/no values, numbers (0 is no) and the usual words
//    (S, N, SI, NO, T, F, Y, TRUE, FALSE, VERO, FALSO, 1, 0);
//  - date fields take dates and the texts yyyy-MM-dd, dd/MM/yyyy, dd/MM/yy (1930-2029) and
//    yyyyMMdd, stored as ISO-8601 text;
//  - pictures take the bytes of an image (an Access OLE wrapper is taken off).
// An empty or missing value stores an empty text, NULL in fields of other kinds, 0 in yes/no
// fields.
ConvertedValue convertValue(const QVariant& value, SourceField::Kind kind, const DestinationField& dest);

// The image file inside a stored picture: the bytes from the first JPEG, PNG, GIF or BMP
// signature on (an Access OLE object wraps the file in a header of its own). Empty when none.
QByteArray pictureBytes(const QByteArray& stored);

// Codes of customers and articles: the key every document uses, unique in its table.
// Compared trimmed and without regard to ASCII case, as the archive compares them.
QString codeKey(const QString& code);
// The tables whose CODICE is a unique code chosen by the user.
bool hasUniqueCode(const QString& table);

} // namespace qv
