#include "masterdata/customers/customername.h"

namespace qv::customers {

QString customerDisplayName(const QString& surname, const QString& name, const QString& company)
{
    const QString s = surname.trimmed();
    const QString n = name.trimmed();
    if (s.isEmpty()) {
        const QString c = company.trimmed();
        return c.isEmpty() ? n : c;
    }
    return n.isEmpty() ? s : s + QLatin1Char(' ') + n;
}

QString customerSurnameColumn(const QString& surname, const QString& company)
{
    return surname.trimmed().isEmpty() ? company.trimmed() : surname;
}

} // namespace qv::customers
