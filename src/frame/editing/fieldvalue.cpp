#include "frame/editing/fieldvalue.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace qv {

FieldKind fieldKindOf(const QString& declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.startsWith(QLatin1String("DATE")))
        return FieldKind::Date;
    if (t.startsWith(QLatin1String("BOOL")))
        return FieldKind::YesNo;
    if (t.startsWith(QLatin1String("BLOB")))
        return FieldKind::Picture;
    if (t.contains(QLatin1String("INT")))
        return FieldKind::Integer;
    return FieldKind::Text;
}

QDate parseUserDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,2})[/.\-](\d{1,2})[/.\-](\d{2}|\d{4})\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        year += year < 30 ? 2000 : 1900;
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString fieldText(const QVariant& stored, FieldKind kind)
{
    if (stored.isNull() || !stored.isValid())
        return {};
    if (kind == FieldKind::Date) {
        const QString s = stored.toString();
        QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (!d.isValid())
            d = parseUserDate(s);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : s;
    }
    return stored.toString();
}

bool fieldValue(const QString& text, FieldKind kind, QVariant* out)
{
    switch (kind) {
    case FieldKind::Date: {
        if (text.trimmed().isEmpty()) {
            *out = QVariant();
            return true;
        }
        const QDate d = parseUserDate(text);
        if (!d.isValid())
            return false;
        *out = d.toString(Qt::ISODate);
        return true;
    }
    case FieldKind::Integer:
    case FieldKind::YesNo: {
        if (text.trimmed().isEmpty()) {
            *out = QVariant();
            return true;
        }
        bool ok = false;
        const qlonglong n = text.trimmed().toLongLong(&ok);
        if (!ok)
            return false;
        *out = n;
        return true;
    }
    case FieldKind::Text:
    case FieldKind::Picture:
        break;
    }
    *out = text;
    return true;
}

} // namespace qv
