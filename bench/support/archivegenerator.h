#pragma once
// Fills a new archive with a large, realistic data set: customers, suppliers, collaborators,
// articles with their stock records and ten years of stock movements, invoices with their rows,
// quotes with their rows, commitments, the parameters record and the company record.
//
// The same seed gives the same archive. Each table has its own random stream (Rng::fork), so a
// later benchmark that adds a table, or changes the size of one, leaves the others unchanged.
// The tables are filled in an order where each step can use what the earlier ones kept in
// memory (customers, articles, quotes): call the steps through run(), or in that order.

#include "platform/database.h"
#include "support/rng.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv::bench {

class Inserter;

struct GeneratorOptions {
    int customers = 50000;
    int suppliers = 5000;
    int collaborators = 50;
    int articles = 30000;
    std::int64_t movements = 1000000;
    int invoices = 20000;
    std::int64_t invoiceRows = 200000;
    int quotes = 10000;
    std::int64_t quoteRows = 50000;
    int commitments = 1000;
    std::uint64_t seed = 20240601;
    // The data spans ten years, the last one ending on this date.
    int lastYear = 2024;
    int years = 10;
};

struct CustomerData {
    std::string code, surname, name, company, address, cap, city, prov, cf, piva;
};

struct ArticleData {
    std::string code, description, extended, model, supplierCode, unit, location;
    std::int64_t costCents = 0;
    std::int64_t price0Cents = 0; // taxable selling price of price row 0
    std::int64_t total0Cents = 0; // the same with VAT
    int vatRate = 22;
    int minQty = 0;
    // Stock state, updated by the movements.
    bool inHistory = false;
    std::int64_t qty = 0, lastLoad = 0, lastUnload = 0, previousCost = 0, lastDay = 0;
    std::string lastReason;
};

struct QuoteData {
    std::string id; // as stored in ID_PREV (padded or trimmed)
    int customer = -1;
    std::int64_t deliveryDay = 0;
    std::string note, total;
};

struct TableCount {
    const char* table;
    std::int64_t rows;
};

class ArchiveGenerator {
public:
    ArchiveGenerator(Database& db, GeneratorOptions options);
    ~ArchiveGenerator();

    // Every step in one transaction. False with error() set when a write failed.
    bool run();
    QString error() const { return m_error; }
    // Rows written by each step, in the order written.
    const std::vector<TableCount>& counts() const { return m_counts; }

    // The steps, in the order run() calls them.
    bool parameters();
    bool company();
    bool customers();
    bool suppliers();
    bool collaborators();
    bool articles();
    bool movementsAndStock(); // STORICO_MAG_EURO, then MAGAZZINO_EURO with the final stock
    bool quotes();
    bool invoices();          // ID_FATTURA and FATTURE, then the counters of NUMERI
    bool commitments();

    const std::vector<CustomerData>& customerData() const { return m_customers; }
    const std::vector<ArticleData>& articleData() const { return m_articles; }
    const GeneratorOptions& options() const { return m_opt; }
    std::int64_t firstDay() const { return m_firstDay; }
    std::int64_t lastDay() const { return m_lastDay; }

private:
    bool fail(const QString& why);
    std::unique_ptr<Inserter> inserter(const char* table, const std::vector<const char*>& columns);
    CustomerData person(Rng& rng, bool company, std::string code, bool* female, std::int64_t* birth);
    int pickArticle(Rng& rng) const;
    // One document row; returns its total with VAT in cents.
    std::int64_t documentRow(Rng& rng, Inserter& ins, const std::string& id, bool labourAllowed);

    Database& m_db;
    GeneratorOptions m_opt;
    Rng m_root;
    QString m_error;
    std::int64_t m_firstDay = 0;
    std::int64_t m_lastDay = 0;
    std::vector<TableCount> m_counts;
    std::vector<CustomerData> m_customers;
    std::vector<ArticleData> m_articles;
    std::vector<std::pair<std::string, std::string>> m_collaborators; // code, "surname  name"
    std::vector<QuoteData> m_quotes;
};

} // namespace qv::bench
