#include "frame/parameters/companydata.h"

#include "platform/recordset.h"

namespace qv {

const std::array<CompanyItem, kCompanyItems>& companyItems()
{
    static const std::array<CompanyItem, kCompanyItems> items{{
        {"DENOMINAZIONE", "denominazione", "Standard", 30, "C_DEN", "SSCheck1"},
        {"INDIRIZZO", "indirizzo", "Standard", 30, "C_IND", "SSCheck2"},
        {"LOCALITA", "localita", "Standard", 25, "C_LOCA", "SSCheck3"},
        {"STATO", "stato", "Standard", 8, "C_STATO", "SSCheck4"},
        {"PROV", "prov", "UCase", 2, "C_PROV", "SSCheck5"},
        {"CAP", "cap", "Integer", 5, "C_CAP", "SSCheck6"},
        {"PARTITA_IVA", "piva", "Integer", 11, "C_PIVA", "SSCheck7"},
        {"COD_FISCALE", "cf", "CodFisc", 16, "C_CF", "SSCheck8"},
        {"TEL1", "tel1", "Phone", 14, "C_T1", "SSCheck9"},
        {"TEL2", "tel2", "Phone", 14, "C_T2", "SSCheck10"},
        {"FAX", "fax", "Phone", 14, "C_FAX", "SSCheck11"},
        {"CIIAA", "ccia", "Standard", 28, "C_CCIA", "SSCheck12"},
        {"N_ISCRIZIONE", "iscriz", "Standard", 28, "C_NUM", "SSCheck13"},
    }};
    return items;
}

void fillBlanks(CompanyData& d)
{
    for (QString& t : d.texts)
        if (t.isEmpty())
            t = QStringLiteral(" ");
}

CompanyData readCompany(const RecordSet& rs)
{
    CompanyData d;
    const auto& items = companyItems();
    for (int i = 0; i < kCompanyItems; ++i) {
        const QVariant v = rs.value(QLatin1String(items[size_t(i)].field));
        d.texts[size_t(i)] = v.isNull() ? QString() : v.toString();
        d.flags[size_t(i)] = rs.value(QLatin1String(items[size_t(i)].flag)).toInt() != 0;
    }
    d.logo = rs.value(QStringLiteral("LOGO")).toByteArray();
    return d;
}

bool storeCompany(RecordSet& rs, const CompanyData& d, QString* error)
{
    const auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    if (rs.editMode() == RecordSet::EditMode::None)
        return fail(QStringLiteral("Il record non è in modifica"));
    const auto& items = companyItems();
    bool ok = true;
    for (int i = 0; ok && i < kCompanyItems; ++i) {
        ok = rs.setValue(QLatin1String(items[size_t(i)].field), d.texts[size_t(i)])
            && rs.setValue(QLatin1String(items[size_t(i)].flag), d.flags[size_t(i)]);
    }
    if (ok)
        ok = rs.setValue(QStringLiteral("LOGO"), d.logo.isEmpty() ? QVariant() : QVariant(d.logo));
    if (!ok || !rs.update())
        return fail(rs.lastError());
    return true;
}

} // namespace qv
