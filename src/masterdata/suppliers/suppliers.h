#pragma once
// Suppliers (FORNITORI): the payment calendar of the suppliers window and the look-ups other
// windows make (orders, supplier invoices, articles, e-mail).
//
// The calendar holds four dated amounts and one monthly payment. The four date pickers show
// the supplier's stored due dates; a picker shows today only for a new supplier or a due date
// that was never stored. Showing a supplier never writes its dates: a save stores a picker's
// date for a new supplier, and for an existing one only when the user changed that picker.

#include "masterdata/registry/partystore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace qv {

class Database;

namespace suppliers {

// One payment of the calendar: its date picker and amount box, and their fields. The pickers
// are numbered as on the window, so DTPicker2 goes with p2 and SCADE_3.
struct CalendarSlot {
    const char* picker;       // DTPicker1 ...
    const char* amountBox;    // p1 ...
    const char* dateField;    // SCADE_1 ...
    const char* amountField;  // IMPORTO1 ...
};
const std::array<CalendarSlot, 4>& calendarSlots();

// The monthly payment: day `g` (GIORNO), amount `CP` (IMPORTO_MENSILE), description `pm`
// (CADENZA_MENSILE).
inline constexpr int kMonthDayLength = 2;
inline constexpr int kMonthlyAmountLength = 14;
inline constexpr int kTextLength = 50;   // IMPORTO1..4, CADENZA_MENSILE

// The date a picker shows for a stored due date (ISO text, or a date): the stored date, or
// today for a new record or a date that is empty or unreadable.
QDate dueDateShown(const QVariant& stored, bool newRecord, const QDate& today);
// Whether a save writes a picker's date: always for a new record; for an existing one only
// when the picker no longer shows what it showed when the record was read.
bool dueDateWritten(bool newRecord, const QDate& shownWhenRead, const QDate& shownNow);

} // namespace suppliers

// A supplier, as the party store reads it.
using Fornitore = Party;

// The supplier with this code (compared trimmed, without regard to case), or nullopt.
inline std::optional<Fornitore> leggiFornitore(Database& db, const QString& codice)
{
    return readParty(db, PartyTable::Fornitori, codice);
}
// Every supplier ordered by surname and first name, as the suppliers window lists them.
inline QList<Fornitore> elencoFornitori(Database& db)
{
    return listParties(db, PartyTable::Fornitori);
}

} // namespace qv
