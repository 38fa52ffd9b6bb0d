#include "frame/company/companystore.h"

#include "platform/database.h"

#include <QStringList>

namespace qv {

const std::array<CompanyColumn, kCompanyTexts>& companyColumns()
{
    static const std::array<CompanyColumn, kCompanyTexts> columns{{
        {&Company::denominazione, "DENOMINAZIONE", "C_DEN"},
        {&Company::indirizzo, "INDIRIZZO", "C_IND"},
        {&Company::localita, "LOCALITA", "C_LOCA"},
        {&Company::stato, "STATO", "C_STATO"},
        {&Company::prov, "PROV", "C_PROV"},
        {&Company::cap, "CAP", "C_CAP"},
        {&Company::partitaIva, "PARTITA_IVA", "C_PIVA"},
        {&Company::codiceFiscale, "COD_FISCALE", "C_CF"},
        {&Company::tel1, "TEL1", "C_T1"},
        {&Company::tel2, "TEL2", "C_T2"},
        {&Company::fax, "FAX", "C_FAX"},
        {&Company::cciaa, "CIIAA", "C_CCIA"},
        {&Company::numeroIscrizione, "N_ISCRIZIONE", "C_NUM"},
    }};
    return columns;
}

namespace {

// The texts' columns, then the flags' columns, then LOGO: the order of every statement here.
QStringList allColumns()
{
    QStringList texts;
    QStringList flags;
    for (const CompanyColumn& c : companyColumns()) {
        texts << QLatin1String(c.column);
        flags << QLatin1String(c.flagColumn);
    }
    return texts + flags + QStringList{QStringLiteral("LOGO")};
}

} // namespace

std::optional<Company> loadCompany(Database& db, QString* error)
{
    if (error)
        error->clear();
    const SqlRows r =
        db.query(QStringLiteral("SELECT %1 FROM DITTA ORDER BY rowid LIMIT 1").arg(allColumns().join(QLatin1Char(','))));
    if (!r.ok) {
        if (error)
            *error = db.lastError();
        return std::nullopt;
    }
    if (r.rows.empty())
        return std::nullopt;
    const QVariantList& row = r.rows.front();
    Company c;
    int i = 0;
    for (const CompanyColumn& col : companyColumns()) {
        const QVariant v = row.value(i);
        c.*col.text = v.isNull() ? QString() : v.toString();
        c.suPreventivo[size_t(i)] = row.value(kCompanyTexts + i).toInt() != 0;
        ++i;
    }
    c.logo = row.value(2 * kCompanyTexts).toByteArray();
    return c;
}

void blankEmptyTexts(Company& c)
{
    for (const CompanyColumn& col : companyColumns())
        if ((c.*col.text).isEmpty())
            c.*col.text = QStringLiteral(" ");
}

bool saveCompany(Database& db, const Company& c, QString* error)
{
    QVariantList values;
    for (const CompanyColumn& col : companyColumns())
        values << c.*col.text;
    for (bool on : c.suPreventivo)
        values << (on ? 1 : 0);
    values << (c.logo.isEmpty() ? QVariant() : QVariant(c.logo));

    const QStringList columns = allColumns();
    Transaction t(db);
    bool ok = t.ok();
    if (ok) {
        const SqlRows first = db.query(QStringLiteral("SELECT rowid FROM DITTA ORDER BY rowid LIMIT 1"));
        if (!first.ok) {
            ok = false;
        } else if (!first.rows.empty()) {
            QStringList sets;
            for (const QString& column : columns)
                sets << column + QStringLiteral(" = ?");
            values << first.rows.front().value(0);
            ok = db.exec(QStringLiteral("UPDATE DITTA SET %1 WHERE rowid = ?").arg(sets.join(QLatin1Char(','))), values);
        } else {
            const QString marks = QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','));
            ok = db.exec(QStringLiteral("INSERT INTO DITTA (%1) VALUES (%2)").arg(columns.join(QLatin1Char(',')), marks),
                         values);
        }
    }
    ok = ok && t.commit();
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

} // namespace qv
