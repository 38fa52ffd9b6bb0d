#pragma once
// The workshop's own company as one typed value: the single record of DITTA (the first in table
// order) with its thirteen texts, the logo (the bytes of the image file) and the thirteen flags
// that choose which texts a quote prints. The company window reads and stores it here; the
// documents, the intake card, the advice sheets and the supplier orders print its texts.

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace qv {

class Database;

inline constexpr int kCompanyTexts = 13;

struct Company {
    QString denominazione;
    QString indirizzo;
    QString localita;
    QString stato;
    QString prov;
    QString cap;
    QString partitaIva;
    QString codiceFiscale;
    QString tel1;
    QString tel2;
    QString fax;
    QString cciaa;              // chamber of commerce registration
    QString numeroIscrizione;   // registration number
    QByteArray logo;            // empty: no logo
    // Which texts a quote prints, in the order of companyColumns().
    std::array<bool, kCompanyTexts> suPreventivo{};
};

// A text of the company with its DITTA column and the column of its quote flag, in the order
// name, address, town, country, province, postcode, VAT number, fiscal code, telephone 1,
// telephone 2, fax, chamber registration, registration number.
struct CompanyColumn {
    QString Company::*text;
    const char* column;
    const char* flagColumn;
};
const std::array<CompanyColumn, kCompanyTexts>& companyColumns();

// The company; nullopt when DITTA holds no record, or when it cannot be read (*error then holds
// the archive's words; it is empty for a missing record). A null text reads as an empty one.
std::optional<Company> loadCompany(Database& db, QString* error = nullptr);

// Every empty text becomes a single blank, so that no company text is stored empty.
void blankEmptyTexts(Company& c);

// Stores the company into the first DITTA record, or as the first record when there is none,
// in one transaction. False, with the archive's words in *error, when nothing was stored.
bool saveCompany(Database& db, const Company& c, QString* error = nullptr);

} // namespace qv
