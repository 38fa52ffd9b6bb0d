#pragma once
// A prepared "INSERT INTO t (columns) VALUES (?, ...)" for filling large tables fast: values are
// bound in column order straight from UTF-8 strings, and insert() checks that every column
// received one.

#include "platform/database.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv::bench {

class Inserter {
public:
    Inserter(Database& db, const char* table, const std::vector<const char*>& columns);
    ~Inserter();

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    std::int64_t rows() const { return m_rows; }

    Inserter& text(const std::string& s);
    Inserter& text(const char* s) { return text(std::string(s)); }
    // Text, or NULL when empty (a box left empty stores no value).
    Inserter& opt(const std::string& s) { return s.empty() ? null() : text(s); }
    Inserter& integer(std::int64_t v);
    Inserter& null();
    // Stores the row bound so far; false (see error()) when a column was left out or the insert failed.
    bool insert();

private:
    const char* m_table;
    int m_columns;
    int m_col = 0;
    std::int64_t m_rows = 0;
    std::unique_ptr<Statement> m_st;
    QString m_error;
};

} // namespace qv::bench
