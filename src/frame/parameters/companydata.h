#pragma once
// The workshop's own company data: the single record of DITTA, with its logo (the bytes of the
// image file) and the thirteen flags that choose which items are printed on quotes.

#include <QByteArray>
#include <QString>

#include <array>

namespace qv {

class RecordSet;

// One company item: its field, the text box that shows it with the box's input kind and
// maximum length, and the flag (with its check box) that prints it on quotes.
struct CompanyItem {
    const char* field;
    const char* box;
    const char* kind;
    int maxLength;
    const char* flag;
    const char* check;
};

inline constexpr int kCompanyItems = 13;

// The items in their order: name, address, town, country, province, postcode, VAT number,
// fiscal code, telephone 1, telephone 2, fax, chamber registration, registration number.
const std::array<CompanyItem, kCompanyItems>& companyItems();

struct CompanyData {
    std::array<QString, kCompanyItems> texts;
    std::array<bool, kCompanyItems> flags{};
    QByteArray logo;   // the image file's bytes; empty: no logo
};

// Every empty item becomes a single blank, so that no company item is stored empty.
void fillBlanks(CompanyData& d);

// The company data of the data source's current record (or of its edit buffer).
CompanyData readCompany(const RecordSet& rs);

// Writes the data into the data source's edit buffer (it must be adding or editing) and stores
// the record. False, with the edit buffer kept, when the store fails; *error holds the reason.
bool storeCompany(RecordSet& rs, const CompanyData& d, QString* error = nullptr);

} // namespace qv
