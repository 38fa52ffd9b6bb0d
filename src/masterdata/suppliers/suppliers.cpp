#include "masterdata/suppliers/suppliers.h"

#include "frame/editing/fieldvalue.h"

namespace qv {

namespace suppliers {

const std::array<CalendarSlot, 4>& calendarSlots()
{
    static const std::array<CalendarSlot, 4> calendar{{
        {"DTPicker1", "p1", "SCADE_1", "IMPORTO1"},
        {"DTPicker3", "p3", "SCADE_2", "IMPORTO2"},
        {"DTPicker2", "p2", "SCADE_3", "IMPORTO3"},
        {"DTPicker4", "p4", "SCADE_4", "IMPORTO4"},
    }};
    return calendar;
}

QDate dueDateShown(const QVariant& stored, bool newRecord, const QDate& today)
{
    if (newRecord)
        return today;
    if (stored.typeId() == QMetaType::QDate && stored.toDate().isValid())
        return stored.toDate();
    const QString text = stored.toString().trimmed();
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid())
        d = parseUserDate(text);
    return d.isValid() ? d : today;
}

bool dueDateWritten(bool newRecord, const QDate& shownWhenRead, const QDate& shownNow)
{
    return newRecord || shownNow != shownWhenRead;
}

} // namespace suppliers

} // namespace qv
