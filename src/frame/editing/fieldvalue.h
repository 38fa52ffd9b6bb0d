#pragma once
// How a field's stored value is shown in a text control and read back from it.
// Dates are stored as ISO-8601 text and shown as dd/MM/yyyy; a two-digit year typed by the
// user falls in 1930-2029. Whole numbers are stored as integers; everything else is text as
// typed (amounts keep their Italian text).

#include <QString>
#include <QVariant>

namespace qv {

enum class FieldKind { Text, Date, Integer, YesNo, Picture };

// The kind of a column from its declared type ("DATETEXT", "SMALLINT", "BOOLINT", ...).
FieldKind fieldKindOf(const QString& declaredType);

// The text a text control shows for a stored value.
QString fieldText(const QVariant& stored, FieldKind kind);

// The value to store for a control's text; false when the text is no valid value of the kind
// (an impossible date, letters in a number). Empty text stores NULL for dates and numbers.
bool fieldValue(const QString& text, FieldKind kind, QVariant* out);

// A date typed by the user: d/M/yyyy or d/M/yy (1930-2029), also with "-" or "."; invalid
// QDate when it is none.
QDate parseUserDate(const QString& text);

} // namespace qv
