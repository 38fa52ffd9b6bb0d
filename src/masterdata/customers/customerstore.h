#pragma once
// The customers as the picker ("Elenco Clienti") lists them: surname, first name, company
// name, address, postal code, town, province, fiscal code, VAT number, code and the three
// discount flags, in table order or by one of four columns.

#include "masterdata/customers/customerpicker.h"
#include "platform/database.h"

#include <QStringList>
#include <optional>

namespace qv::customers {

enum class PickerOrder { Table, Cognome, Nome, RagioneSociale, Citta };

// The titles of the picker's columns, as the rows hold them.
const QStringList& pickerColumns();
// Every customer, in the order asked (ties in table order).
SqlRows pickerRows(Database& db, PickerOrder order);
// One customer by its code (trimmed, without regard to case), with the picker's columns;
// nullopt when there is none.
std::optional<PickedCustomer> pickedByCode(Database& db, const QString& code);
// A row of pickerRows() as a customer.
PickedCustomer pickedFromRow(const QVariantList& row);

} // namespace qv::customers
