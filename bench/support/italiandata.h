#pragma once
// Values that look like a real Italian workshop's archive: names, towns, streets, article
// descriptions, and the texts the program stores (amounts "1.234,50", ISO dates).

#include "support/rng.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qv::bench {

struct Town {
    const char* name;
    const char* cap;
    const char* prov;
    const char* phonePrefix;
    const char* cadastral; // four-character town code of the fiscal code
};

struct ArticleKind {
    const char* prefix;      // three letters of the article code
    const char* description; // base description
    int minCostCents;
    int maxCostCents;
    const char* unit;        // unit of measure of the stock record
};

const std::vector<Town>& towns();
const std::vector<const char*>& surnames();
const std::vector<const char*>& maleNames();
const std::vector<const char*>& femaleNames();
const std::vector<const char*>& streets();
const std::vector<const char*>& companyWords();
const std::vector<const char*>& companyForms();
const std::vector<ArticleKind>& articleKinds();
const std::vector<const char*>& makers();
const std::vector<const char*>& devices();
const std::vector<const char*>& jobs();
const std::vector<const char*>& maintenanceJobs();
const std::vector<const char*>& locations();

// Amount format A: grouped thousands, two decimals ("1.234,50", "0,00", "-3,00").
std::string amountA(std::int64_t cents);
// Amount format B ("###,###.00"): as A but no "0" before the comma (",50", ",00").
std::string amountB(std::int64_t cents);
// A whole quantity as the stock boxes store it ("12", "-3").
std::string number(std::int64_t n);
// Rounds value/divisor to the nearest whole number, a tie to the even neighbour.
std::int64_t divRoundEven(std::int64_t value, std::int64_t divisor);

// Days since 1970-01-01 <-> ISO-8601 date text.
std::int64_t daysFromCivil(int y, int m, int d);
std::string isoDate(std::int64_t days);
void civilFromDays(std::int64_t days, int* y, int* m, int* d);

// Text left-justified and padded with blanks to width (cut when longer).
std::string padded(std::string s, std::size_t width);
std::string zeroPadded(std::int64_t n, int width);
std::string upper(std::string s);
std::string lower(std::string s);

// A plausible fiscal code for a person (letters of the surname and name, birth date, town).
std::string fiscalCode(const std::string& surname, const std::string& name, std::int64_t birthDays,
                       bool female, const Town& town);
// Eleven digits of a VAT number with a valid check digit.
std::string vatNumber(Rng& rng);
std::string phone(Rng& rng, const Town& town);
std::string mobile(Rng& rng);
std::string emailOf(std::string local, Rng& rng);

} // namespace qv::bench
