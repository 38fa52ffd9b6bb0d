#include "support/archivegenerator.h"

#include "support/inserter.h"
#include "support/italiandata.h"
#include "warehouse/historysearch.h"

#include <algorithm>
#include <array>

namespace qv::bench {

// ---------------------------------------------------------------- helpers

namespace {

constexpr const char* kLabourCode = "MAN";
constexpr std::int64_t kHourlyRateCents = 3500;

std::int64_t vatOf(std::int64_t taxableCents, int rate)
{
    return divRoundEven(taxableCents * rate, 100);
}

// Taxable price of a price row: cost plus mark-up, less discount, to the cent.
std::int64_t taxablePrice(std::int64_t costCents, int markup, int discount)
{
    return divRoundEven(costCents * (100 + markup) * (100 - discount), 10000);
}

// Splits total into n parts between 1 and 2*average-1, deterministically, summing to total.
std::vector<int> spread(Rng& rng, int n, std::int64_t total)
{
    std::vector<int> out(std::size_t(std::max(n, 0)), 0);
    if (n <= 0 || total <= 0)
        return out;
    const std::int64_t avg = std::max<std::int64_t>(1, total / n);
    std::int64_t sum = 0;
    for (auto& v : out) {
        v = int(rng.between(std::max<std::int64_t>(1, avg / 2), avg + avg / 2));
        sum += v;
    }
    // Bring the sum to total one row at a time on random documents.
    while (sum < total) {
        ++out[rng.below(out.size())];
        ++sum;
    }
    while (sum > total) {
        int& v = out[rng.below(out.size())];
        if (v > 1) {
            --v;
            --sum;
        }
    }
    return out;
}

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

const std::string kTenBlanks(10, ' ');

// A code made of a prefix and a zero-padded number ("CL000042").
std::string codeOf(const char* prefix, std::int64_t n, int width)
{
    std::string code(prefix);
    code += zeroPadded(n, width);
    return code;
}

} // namespace

// ---------------------------------------------------------------- ArchiveGenerator

ArchiveGenerator::ArchiveGenerator(Database& db, GeneratorOptions options)
    : m_db(db)
    , m_opt(options)
    , m_root(options.seed)
{
    m_lastDay = daysFromCivil(m_opt.lastYear, 12, 31);
    m_firstDay = daysFromCivil(m_opt.lastYear - m_opt.years + 1, 1, 1);
}

ArchiveGenerator::~ArchiveGenerator() = default;

bool ArchiveGenerator::fail(const QString& why)
{
    if (m_error.isEmpty())
        m_error = why;
    return false;
}

std::unique_ptr<Inserter> ArchiveGenerator::inserter(const char* table,
                                                                       const std::vector<const char*>& columns)
{
    auto ins = std::make_unique<Inserter>(m_db, table, columns);
    if (!ins->ok())
        fail(ins->error());
    return ins;
}

bool ArchiveGenerator::run()
{
    Transaction tx(m_db);
    if (!tx.ok())
        return fail(m_db.lastError());
    // The history search's indexes are built once the history is filled: kept up to date line
    // by line, a million lines would take twenty times as long.
    for (const QString& index : historySearchIndexNames())
        if (!m_db.exec(QStringLiteral("DROP INDEX IF EXISTS %1").arg(index)))
            return fail(m_db.lastError());
    const bool ok = parameters() && company() && customers() && suppliers() && collaborators() && articles()
        && movementsAndStock() && quotes() && invoices() && commitments();
    if (!ok)
        return false;
    if (ensureHistorySearchIndexes(m_db, [this](const QString& sql) { return m_db.exec(sql); })
        != int(historySearchIndexNames().size()))
        return fail(m_db.lastError());
    if (!tx.commit())
        return fail(m_db.lastError());
    return true;
}

bool ArchiveGenerator::parameters()
{
    auto ins = inserter("PREFERENZE_EURO", {"TARIFFA_ORARIA", "ALIQUOTA_IVA", "IVA2", "IVA3", "IVA4", "CODICE_MANODOPERA",
                                            "SCONTO1", "SCONTO2", "SCONTO3", "FLAG_SCARICO", "FLAG_ARTICOLI",
                                            "COLORE_TESTO", "COLORE_CAMPO", "COLORE_LABEL"});
    if (!ins->ok())
        return false;
    const std::int64_t grey = 224 + 256 * 224 + 65536 * 224;
    ins->text(amountA(kHourlyRateCents)).integer(22).integer(10).integer(4).integer(0).text(kLabourCode)
        .integer(5).integer(10).integer(15).integer(1).integer(1).integer(0).integer(grey).integer(0);
    if (!ins->insert())
        return fail(ins->error());
    m_counts.push_back({"PREFERENZE_EURO", 1});
    return true;
}

bool ArchiveGenerator::company()
{
    auto ins = inserter("DITTA", {"DENOMINAZIONE", "INDIRIZZO", "LOCALITA", "STATO", "PROV", "CAP", "PARTITA_IVA",
                                  "COD_FISCALE", "TEL1", "TEL2", "FAX", "CIIAA", "N_ISCRIZIONE", "LOGO", "C_DEN",
                                  "C_IND", "C_LOCA", "C_STATO", "C_PROV", "C_CAP", "C_PIVA", "C_CF", "C_T1", "C_T2",
                                  "C_FAX", "C_CCIA", "C_NUM"});
    if (!ins->ok())
        return false;
    Rng rng = m_root.fork("DITTA");
    const std::string piva = vatNumber(rng);
    ins->text("Bianchi Riparazioni S.n.c.").text("Via Emilia Est, 45").text("Parma").text("Italia").text("PR")
        .text("43123").text(piva).text(piva).text("0521 234567").text("347 1234567").text("0521 234568")
        .text("CCIAA di Parma").text("REA PR-231456").null();
    for (int i = 0; i < 13; ++i)
        ins->integer(i < 9 ? 1 : 0);
    if (!ins->insert())
        return fail(ins->error());
    m_counts.push_back({"DITTA", 1});
    return true;
}

CustomerData ArchiveGenerator::person(Rng& rng, bool isCompany, std::string code, bool* female, std::int64_t* birth)
{
    CustomerData c;
    c.code = std::move(code);
    const Town& town = rng.pick(towns());
    c.cap = town.cap;
    c.city = town.name;
    c.prov = town.prov;
    c.address = std::string(rng.pick(streets())) + ", " + std::to_string(rng.between(1, 180));
    if (rng.percent(8))
        c.address += "/" + std::string(1, char('A' + rng.below(4)));
    *female = rng.percent(45);
    *birth = daysFromCivil(int(rng.between(1935, 2002)), int(rng.between(1, 12)), int(rng.between(1, 28)));
    if (isCompany) {
        const std::string form = rng.pick(companyForms());
        const std::string who = rng.pick(surnames());
        c.company = form == "di" ? std::string(rng.pick(companyWords())) + " di " + who + " " + rng.pick(maleNames())
                                 : std::string(rng.pick(companyWords())) + " " + who + " " + form;
        c.surname = kTenBlanks;
        c.name = kTenBlanks;
        c.piva = vatNumber(rng);
        c.cf = c.piva;
    } else {
        c.surname = rng.pick(surnames());
        c.name = *female ? rng.pick(femaleNames()) : rng.pick(maleNames());
        c.company = kTenBlanks;
        c.cf = fiscalCode(c.surname, c.name, *birth, *female, town);
        if (rng.percent(5))
            c.piva = vatNumber(rng); // a private person with a VAT number of his own
    }
    return c;
}

bool ArchiveGenerator::customers()
{
    auto ins = inserter("CLIENTI", {"CODICE", "COGNOME", "NOME", "RAG_SOC", "INDIRIZZO", "CAP", "CITTA", "PROV",
                                    "TELEFONI", "CELLULARE", "FAX", "EMAIL", "URL", "C_FISCALE", "P_IVA", "NOTE", "FOTO",
                                    "SC1", "SC2", "SC3", "NESSUNO", "MANUT_1", "MANUT_2", "MANUT_3", "MANUT_4",
                                    "COSTO1", "COSTO2", "COSTO3", "COSTO4", "DATA_1", "DATA_2", "DATA_3", "DATA_4",
                                    "MANUT_PERIODICA", "COSTO_PERIODICO", "GIORNO"});
    if (!ins->ok())
        return false;
    static const char* notes[] = {"Cliente abituale", "Chiamare prima di passare", "Pagamento sempre in contanti",
                                  "Citofono guasto: telefonare", "Preferisce essere contattato via e-mail",
                                  "Ha un contratto di assistenza annuale"};
    Rng rng = m_root.fork("CLIENTI");
    m_customers.clear();
    m_customers.reserve(std::size_t(m_opt.customers));
    for (int i = 0; i < m_opt.customers; ++i) {
        bool female = false;
        std::int64_t birth = 0;
        const bool isCompany = rng.percent(15);
        CustomerData c = person(rng, isCompany, codeOf("CL", i + 1, 6), &female, &birth);
        const Town* town = nullptr;
        for (const Town& t : towns())
            if (c.city == t.name)
                town = &t;
        const std::string mailLocal = isCompany ? "info." + lower(trimmed(c.company).substr(0, 12))
                                                : lower(c.name) + "." + lower(c.surname);
        ins->text(c.code).text(c.surname).text(c.name).text(c.company).text(c.address).text(c.cap).text(c.city)
            .text(c.prov)
            .opt(rng.percent(70) ? phone(rng, *town) : std::string())
            .opt(rng.percent(60) ? mobile(rng) : std::string())
            .opt(isCompany && rng.percent(30) ? phone(rng, *town) : std::string())
            .opt(rng.percent(40) ? emailOf(mailLocal, rng) : std::string())
            .opt(isCompany && rng.percent(30) ? "www." + lower(std::string(rng.pick(makers()))) + std::to_string(i) + ".it"
                                              : std::string())
            .text(c.cf).opt(c.piva)
            .opt(rng.percent(6) ? std::string(rng.pick(notes)) : std::string())
            .null();
        // The preset quote discount: at most one of the four flags.
        const int d = rng.percent(85) ? 0 : int(rng.between(1, 3));
        ins->integer(d == 1).integer(d == 2).integer(d == 3).integer(d == 0);
        // A few customers have a maintenance calendar.
        const int visits = rng.percent(5) ? int(rng.between(1, 4)) : 0;
        for (int s = 0; s < 4; ++s)
            ins->opt(s < visits ? std::string(rng.pick(maintenanceJobs())) : std::string());
        for (int s = 0; s < 4; ++s)
            ins->opt(s < visits ? amountA(rng.between(40, 250) * 100) : std::string());
        for (int s = 0; s < 4; ++s)
            ins->opt(s < visits ? isoDate(m_lastDay - rng.between(0, 365) + 180) : std::string());
        if (rng.percent(2))
            ins->text(rng.pick(maintenanceJobs())).text(amountA(rng.between(20, 90) * 100)).text(number(rng.between(1, 28)));
        else
            ins->null().null().null();
        if (!ins->insert())
            return fail(ins->error());
        m_customers.push_back(std::move(c));
    }
    m_counts.push_back({"CLIENTI", ins->rows()});
    return true;
}

bool ArchiveGenerator::suppliers()
{
    auto ins = inserter("FORNITORI", {"CODICE", "COGNOME", "NOME", "RAG_SOC", "INDIRIZZO", "CAP", "CITTA", "PROV",
                                      "TELEFONI", "CELLULARE", "FAX", "EMAIL", "URL", "C_FISCALE", "P_IVA", "NOTE"});
    if (!ins->ok())
        return false;
    Rng rng = m_root.fork("FORNITORI");
    for (int i = 0; i < m_opt.suppliers; ++i) {
        bool female = false;
        std::int64_t birth = 0;
        const bool isCompany = rng.percent(90);
        CustomerData c = person(rng, isCompany, codeOf("F", i + 1, 5), &female, &birth);
        const Town* town = &towns().front();
        for (const Town& t : towns())
            if (c.city == t.name)
                town = &t;
        ins->text(c.code).text(c.surname).text(c.name).text(c.company).text(c.address).text(c.cap).text(c.city)
            .text(c.prov).text(phone(rng, *town)).opt(rng.percent(50) ? mobile(rng) : std::string())
            .opt(rng.percent(60) ? phone(rng, *town) : std::string())
            .text(emailOf("ordini.f" + std::to_string(i + 1), rng))
            .opt(rng.percent(50) ? "www.fornitore" + std::to_string(i + 1) + ".it" : std::string())
            .text(c.cf).opt(c.piva.empty() ? vatNumber(rng) : c.piva)
            .opt(rng.percent(10) ? std::string("Consegna in 48 ore") : std::string());
        if (!ins->insert())
            return fail(ins->error());
    }
    m_counts.push_back({"FORNITORI", ins->rows()});
    return true;
}

bool ArchiveGenerator::collaborators()
{
    auto ins = inserter("COLLABORATORI", {"CODICE", "COGNOME", "NOME", "RAG_SOC", "INDIRIZZO", "CAP", "CITTA", "PROV",
                                          "TELEFONI", "CELLULARE", "FAX", "EMAIL", "URL", "C_FISCALE", "P_IVA", "NOTE"});
    if (!ins->ok())
        return false;
    Rng rng = m_root.fork("COLLABORATORI");
    m_collaborators.clear();
    for (int i = 0; i < m_opt.collaborators; ++i) {
        bool female = false;
        std::int64_t birth = 0;
        CustomerData c = person(rng, false, codeOf("T", i + 1, 3), &female, &birth);
        ins->text(c.code).text(c.surname).text(c.name).text(c.company).text(c.address).text(c.cap).text(c.city)
            .text(c.prov).null().text(mobile(rng)).null().text(emailOf(c.name + "." + c.surname, rng)).null()
            .text(c.cf).opt(rng.percent(30) ? vatNumber(rng) : std::string())
            .opt(rng.percent(20) ? std::string("Tecnico esterno") : std::string());
        if (!ins->insert())
            return fail(ins->error());
        m_collaborators.emplace_back(c.code, trimmed(c.surname) + "  " + trimmed(c.name));
    }
    m_counts.push_back({"COLLABORATORI", ins->rows()});
    return true;
}

namespace {
struct PriceRow {
    int markup = 0, discount = 0;
    std::int64_t taxable = 0, vat = 0, total = 0;
};
} // namespace

bool ArchiveGenerator::articles()
{
    std::vector<const char*> cols = {"CODICE", "DESCRIZIONE", "DESCR_ESTESA", "MODELLO", "CODICE_FORNITORE", "BARCODE",
                                     "COSTO_ARTICOLO", "ALIQUOTA_IVA", "FOTO"};
    static const char* rowFields[] = {"RICARICO", "SCONTO", "IMPONIBILE", "IMPORTO_IVA", "TOTALE_IVATO",
                                      "ARROTONDAMENTO", "PREZZO_VENDITA"};
    static const char* suffix[] = {"", "1", "2", "3", "4"};
    std::vector<std::string> names; // the inserter copies the names it is given
    for (const char* f : rowFields)
        for (const char* s : suffix)
            names.push_back(std::string(f) + s);
    for (const auto& n : names)
        cols.push_back(n.c_str());
    auto ins = inserter("ARTICOLI_EURO", cols);
    if (!ins->ok())
        return false;
    Rng rng = m_root.fork("ARTICOLI_EURO");
    m_articles.clear();
    m_articles.reserve(std::size_t(m_opt.articles));
    for (int i = 0; i < m_opt.articles; ++i) {
        const ArticleKind& kind = rng.pick(articleKinds());
        ArticleData a;
        const std::string maker = rng.pick(makers());
        a.code = std::string(kind.prefix) + zeroPadded(i + 1, 5);
        a.model = upper(maker.substr(0, 3)) + "-" + std::to_string(rng.between(100, 9999));
        a.description = (std::string(kind.description) + " " + maker + " " + a.model).substr(0, 48);
        a.extended = "per " + lower(std::string(rng.pick(devices()))) + " " + rng.pick(makers());
        a.supplierCode = m_opt.suppliers > 0 ? "F" + zeroPadded(rng.between(1, m_opt.suppliers), 5) : std::string();
        a.unit = kind.unit;
        a.location = rng.percent(80) ? std::string(rng.pick(locations())) : std::string(" ");
        a.costCents = rng.between(kind.minCostCents, kind.maxCostCents);
        a.vatRate = rng.percent(95) ? 22 : 10;
        a.minQty = rng.percent(40) ? int(rng.between(1, 10)) : 0;

        std::array<PriceRow, 5> rows;
        const int filled = rng.percent(30) ? 5 : 3; // rows 0 to 2, or all five
        for (int r = 0; r < 5; ++r) {
            PriceRow& p = rows[std::size_t(r)];
            p.markup = r == 0 ? int(rng.between(30, 120)) : std::max(5, rows[0].markup - 10 * r);
            p.discount = r >= 3 ? int(rng.between(0, 2)) * 5 : 0;
            p.taxable = taxablePrice(a.costCents, p.markup, p.discount);
            p.vat = vatOf(p.taxable, a.vatRate);
            p.total = p.taxable + p.vat;
        }
        a.price0Cents = rows[0].taxable;
        a.total0Cents = rows[0].total;

        ins->text(a.code).text(a.description).text(a.extended).text(a.model).opt(a.supplierCode)
            .opt(rng.percent(60) ? "80" + zeroPadded(std::int64_t(rng.below(100000000000ull)), 11) : std::string())
            .text(amountA(a.costCents)).text(number(a.vatRate)).null();
        // The seven price fields, each for rows 0 to 4.
        for (int f = 0; f < 7; ++f) {
            for (int r = 0; r < 5; ++r) {
                if (r >= filled) {
                    ins->null();
                    continue;
                }
                const PriceRow& p = rows[std::size_t(r)];
                switch (f) {
                case 0: ins->text(number(p.markup)); break;
                case 1: ins->text(number(p.discount)); break;
                case 2: ins->text(amountA(p.taxable)); break;
                case 3: ins->text(amountA(p.vat)); break;
                case 4: ins->text(amountA(p.total)); break;
                case 5: ins->text("0"); break;
                default: ins->text(amountA(p.total)); break;
                }
            }
        }
        if (!ins->insert())
            return fail(ins->error());
        m_articles.push_back(std::move(a));
    }
    m_counts.push_back({"ARTICOLI_EURO", ins->rows()});
    return true;
}

int ArchiveGenerator::pickArticle(Rng& rng) const
{
    const int n = int(m_articles.size());
    // A fifth of the articles (the common spare parts) get most of the movements.
    if (rng.percent(60))
        return int(rng.below(std::uint64_t(std::max(1, n / 5))));
    return int(rng.below(std::uint64_t(n)));
}

bool ArchiveGenerator::movementsAndStock()
{
    if (m_articles.empty())
        return true;
    auto ins = inserter("STORICO_MAG_EURO",
                        {"CODICE", "CODICE_FORNITORE", "DESCRIZIONE", "DESCR_ESTESA", "CAUSALE_MOV", "TOTALE_IVATO",
                         "PREZZO_VENDITA", "DATA_ULTIMO_MOV", "QT_PRESENTE", "TOT_QT_CARICATA", "TOT_QT_SCARICATA",
                         "MOLTIPLICO", "COSTO_PRECEDENTE", "VAL_QT_INIZIALE", "VAL_QT_CARICATO", "VAL_QT_SCARICATO",
                         "UBICAZIONE", "QT_MINIMA", "QT_INIZIALE", "COSTO_MEDIO"});
    if (!ins->ok())
        return false;
    Rng rng = m_root.fork("STORICO_MAG_EURO");
    const std::int64_t span = m_lastDay - m_firstDay + 1;
    const std::int64_t n = m_opt.movements;
    // Sale numbers grow over the years like the document counters.
    const std::int64_t invoicesIssued = std::max<std::int64_t>(1, m_opt.invoices * 8 / 10);
    const std::int64_t receiptsIssued = std::max<std::int64_t>(1, m_opt.invoices * 15 / 100);
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t day = m_firstDay + i * span / n;
        ArticleData& a = m_articles[std::size_t(pickArticle(rng))];
        std::string reason;
        std::int64_t load = 0, unload = 0;
        const std::int64_t costBefore = a.costCents;
        if (!a.inHistory) {
            a.inHistory = true;
            reason = "Aggiunto in Anagrafica Articoli";
            load = rng.between(0, 20);
        } else {
            int r = int(rng.below(100));
            // A well-stocked article is not reordered: the event becomes a sale.
            if (a.qty >= 15 && ((r >= 55 && r < 75) || r >= 94))
                r = 0;
            if (r < 55) {
                unload = rng.percent(80) ? 1 : rng.between(2, 5);
                const int kind = int(rng.below(100));
                if (kind < 75)
                    reason = "Scarico per vendita Fatt. n.ro " + std::to_string(1 + i * invoicesIssued / n);
                else if (kind < 95)
                    reason = "Scarico per vendita R.F. n.ro " + std::to_string(1 + i * receiptsIssued / n);
                else
                    reason = "Scarico per vendita Ddt n.ro " + std::to_string(1 + i * 2000 / n);
            } else if (r < 75) {
                load = rng.between(5, 20);
                reason = rng.percent(70) ? "Carico per acquisto (ordine)" : "Carico per acquisto";
                if (rng.percent(20)) // the supplier changed the price
                    a.costCents = std::max<std::int64_t>(5, a.costCents + a.costCents * rng.between(-5, 8) / 100);
            } else if (r < 80) {
                unload = rng.between(1, 2);
                reason = "Scarico manuale in Magazzino";
            } else if (r < 83) {
                load = 1;
                reason = "Carico per reso da Cliente";
            } else if (r < 85) {
                unload = 1;
                reason = "Scarico per reso a Fornitore";
            } else if (r < 90) {
                if (rng.percent(50)) {
                    load = rng.between(1, 3);
                    reason = "Carico per inventario";
                } else {
                    unload = rng.between(1, 3);
                    reason = "Scarico per inventario";
                }
            } else if (r < 94) {
                a.costCents = std::max<std::int64_t>(5, a.costCents + a.costCents * rng.between(-10, 10) / 100);
                reason = "Variazione Costo articolo";
            } else {
                load = rng.between(1, 10);
                reason = "Carico manuale in Magazzino";
            }
            if (unload > a.qty) { // nothing to unload: the article is reordered instead
                unload = 0;
                load = rng.between(5, 20);
                reason = "Carico per acquisto (ordine)";
            }
        }
        if (a.costCents != costBefore) {
            a.previousCost = costBefore;
            a.price0Cents = taxablePrice(a.costCents, 60, 0);
            a.total0Cents = a.price0Cents + vatOf(a.price0Cents, a.vatRate);
        }
        a.qty += load - unload;
        if (load)
            a.lastLoad = load;
        if (unload)
            a.lastUnload = unload;
        a.lastDay = day;
        a.lastReason = reason;
        ins->text(a.code).opt(a.supplierCode).text(a.description).text(a.extended).text(reason)
            .text(amountA(a.costCents)).text(amountA(a.total0Cents)).text(isoDate(day)).text(number(a.qty))
            .text(number(load)).text(number(unload)).text(number(load)).text(amountA(a.previousCost))
            .text(amountA(a.qty * a.costCents)).text(amountA(load * a.costCents)).text(amountA(unload * a.costCents))
            .text(a.location).text(number(a.minQty)).null().null();
        if (!ins->insert())
            return fail(ins->error());
    }
    m_counts.push_back({"STORICO_MAG_EURO", ins->rows()});

    // The stock record of each article, as the last movement left it.
    auto stock = inserter("MAGAZZINO_EURO",
                          {"CODICE", "DESCRIZIONE", "DESCR_ESTESA", "CODICE_FORNITORE", "UBICAZIONE", "UNITA_MISURA",
                           "QT_PRESENTE", "TOT_QT_CARICATA", "TOT_QT_SCARICATA", "QT_MINIMA", "COSTO_PRECEDENTE",
                           "TOTALE_IVATO", "PREZZO_VENDITA", "VAL_QT_INIZIALE", "VAL_QT_CARICATO", "VAL_QT_SCARICATO",
                           "CAUSALE_MOV", "DATA_ULTIMO_MOV", "AVVISO_MINIMA", "AVVISO_ORDINE", "MINIMO_ORDINE",
                           "QT_MAX", "QT_INIZIALE"});
    if (!stock->ok())
        return false;
    Rng srng = m_root.fork("MAGAZZINO_EURO");
    for (const ArticleData& a : m_articles) {
        const std::string reason = a.inHistory ? a.lastReason : std::string("Aggiunto in Anagrafica Articoli");
        const std::int64_t day = a.inHistory ? a.lastDay : m_firstDay;
        stock->text(a.code).text(a.description).text(a.extended).opt(a.supplierCode).text(a.location).text(a.unit)
            .text(number(a.qty)).text(number(a.lastLoad)).text(number(a.lastUnload)).text(number(a.minQty))
            .text(amountA(a.previousCost)).text(amountA(a.costCents)).text(amountA(a.total0Cents))
            .text(amountA(a.qty * a.costCents)).text(amountA(a.lastLoad * a.costCents))
            .text(amountA(a.lastUnload * a.costCents)).text(reason).text(isoDate(day))
            .integer(a.minQty > 0 ? 1 : 0).integer(srng.percent(20) ? 1 : 0)
            .opt(srng.percent(20) ? number(srng.between(5, 50)) : std::string())
            .opt(srng.percent(20) ? number(srng.between(50, 500)) : std::string()).null();
        if (!stock->insert())
            return fail(stock->error());
    }
    m_counts.push_back({"MAGAZZINO_EURO", stock->rows()});

    // Articles whose cost changed over the years show today's cost and price row 0.
    Statement upd(m_db.handle(), QStringLiteral("UPDATE ARTICOLI_EURO SET COSTO_ARTICOLO=?, RICARICO='60', SCONTO='0', "
                                                "IMPONIBILE=?, IMPORTO_IVA=?, TOTALE_IVATO=?, PREZZO_VENDITA=? "
                                                "WHERE rowid=?"));
    if (!upd.ok())
        return fail(upd.error());
    for (std::size_t k = 0; k < m_articles.size(); ++k) {
        const ArticleData& a = m_articles[k];
        if (a.previousCost == 0)
            continue;
        upd.reset();
        upd.bind({QString::fromStdString(amountA(a.costCents)), QString::fromStdString(amountA(a.price0Cents)),
                  QString::fromStdString(amountA(a.total0Cents - a.price0Cents)),
                  QString::fromStdString(amountA(a.total0Cents)), QString::fromStdString(amountA(a.total0Cents)),
                  qint64(k + 1)});
        upd.step();
        if (upd.failed())
            return fail(upd.error());
    }
    return true;
}

std::int64_t ArchiveGenerator::documentRow(Rng& rng, Inserter& ins, const std::string& id, bool labourAllowed)
{
    std::string qt, code, description;
    std::int64_t unit = 0;
    int rate = 22;
    int discount = 0;
    std::int64_t qty = 1;
    if (labourAllowed && rng.percent(30)) {
        qty = rng.percent(70) ? 1 : rng.between(2, 4);
        code = kLabourCode;
        description = std::string("Manodopera: ") + rng.pick(jobs());
        unit = kHourlyRateCents;
    } else {
        const ArticleData& a = m_articles[std::size_t(pickArticle(rng))];
        qty = rng.percent(75) ? 1 : rng.between(2, 5);
        code = a.code;
        description = a.description;
        unit = a.price0Cents;
        rate = a.vatRate;
        if (rng.percent(15))
            discount = int(rng.between(1, 3)) * 5;
    }
    const std::int64_t taxable = divRoundEven(qty * unit * (100 - discount), 100);
    const std::int64_t vat = vatOf(taxable, rate);
    ins.text(id).text(number(qty)).text(code).text(description).text(amountA(unit)).text(amountA(taxable))
        .text(amountB(vat)).text(amountA(taxable + vat)).text(number(rate)).text(number(discount));
    return ins.insert() ? taxable + vat : -1;
}

bool ArchiveGenerator::quotes()
{
    if (m_opt.quotes <= 0)
        return true;
    auto head = inserter("ID_PREV", {"ID", "ID_CLIENTE", "nome_cli", "cogn_cli", "indirizzo", "note", "data_prev",
                                     "data_consegna", "SCONTO_TOTALE", "TARIFFA", "TOTALE_LIRE", "TOTALE_EURO"});
    auto rows = inserter("PREVENTIVI", {"ID", "qt", "COD_ART", "articolo", "unitario", "TOT_UNITARIO", "IMPOSTA",
                                        "TOTALE", "PERCENT_IVA", "SCONTO_RIGA"});
    if (!head->ok() || !rows->ok())
        return false;
    Rng rng = m_root.fork("ID_PREV");
    const std::vector<int> counts = spread(rng, m_opt.quotes, m_opt.quoteRows);
    const std::int64_t span = m_lastDay - m_firstDay + 1;
    m_quotes.clear();
    int perYear = 0, lastYear = 0;
    for (int i = 0; i < m_opt.quotes; ++i) {
        const std::int64_t day = m_firstDay + std::int64_t(i) * span / m_opt.quotes;
        int y, m, d;
        civilFromDays(day, &y, &m, &d);
        perYear = y == lastYear ? perYear + 1 : 1;
        lastYear = y;
        QuoteData q;
        const std::string name = "P" + std::to_string(y) + "-" + zeroPadded(perYear, 5);
        // A new quote stores its name padded to 20 characters, a rewritten one trimmed.
        q.id = rng.percent(80) ? padded(name, 20) : name;
        q.customer = m_customers.empty() || rng.percent(3) ? -1 : int(rng.below(m_customers.size()));
        q.deliveryDay = day + rng.between(2, 30);
        if (rng.percent(35))
            q.note = std::string("Riparazione ") + lower(std::string(rng.pick(devices()))) + " " + rng.pick(makers())
                + ": " + lower(std::string(rng.pick(jobs())));
        const std::string discount = rng.percent(10) ? number(rng.between(1, 3) * 5) : std::string();
        std::int64_t total = 0;
        for (int r = 0; r < counts[std::size_t(i)]; ++r) {
            const std::int64_t t = documentRow(rng, *rows, q.id, true);
            if (t < 0)
                return fail(rows->error());
            total += t;
        }
        q.total = amountA(total);
        head->text(q.id);
        if (q.customer >= 0) {
            const CustomerData& c = m_customers[std::size_t(q.customer)];
            head->text(c.code).text(trimmed(c.name)).text(trimmed(c.surname)).text(c.address.substr(0, 50));
        } else {
            head->null().null().null().null();
        }
        head->opt(q.note).text(isoDate(day)).text(isoDate(q.deliveryDay)).opt(discount).text(amountA(kHourlyRateCents))
            .text(q.total).null();
        if (!head->insert())
            return fail(head->error());
        m_quotes.push_back(std::move(q));
    }
    m_counts.push_back({"ID_PREV", head->rows()});
    m_counts.push_back({"PREVENTIVI", rows->rows()});
    return true;
}

bool ArchiveGenerator::invoices()
{
    if (m_opt.invoices <= 0)
        return true;
    auto head = inserter("ID_FATTURA", {"ID", "ID_CLIENTE", "DATA_EMISSIONE", "TARIFFA", "nome_cli", "cogn_cli",
                                        "RAG_SOC", "indirizzo", "piva", "cf", "note", "TIPO_DOC", "stato_doc",
                                        "TOTALE_LIRE", "TOTALE_NUMERICO", "TOTALE_EURO", "num_fat", "num_rf",
                                        "PAGAMENTO", "RATA", "SCAD1", "SCAD2", "SCAD3", "SCAD4", "SCAD5", "SCAD6"});
    auto rows = inserter("FATTURE", {"id", "qt", "COD_ART", "articolo", "unitario", "TOT_UNITARIO", "IMPOSTA",
                                     "TOTALE", "PERCENT_IVA", "SCONTO_RIGA"});
    if (!head->ok() || !rows->ok())
        return false;
    Rng rng = m_root.fork("ID_FATTURA");
    // The kind of each document first: deferred invoices keep no rows of their own.
    enum Kind { Invoice, Receipt, Deferred };
    std::vector<Kind> kinds(std::size_t(m_opt.invoices));
    int withRows = 0;
    for (auto& k : kinds) {
        const int r = int(rng.below(100));
        k = r < 80 ? Invoice : r < 96 ? Receipt : Deferred;
        withRows += k != Deferred;
    }
    const std::vector<int> counts = spread(rng, withRows, m_opt.invoiceRows);
    static const char* payments[] = {"CONTANTI", "CONTANTI", "CONTANTI", "POS", "POS", "CARTA CRED",
                                     "30 gg da f", "30 gg da f", "60 gg da f", "90 gg da f"};
    static const char* notes[] = {"Intervento a domicilio", "Ritiro e riconsegna a carico del cliente",
                                  "Garanzia 12 mesi sulle parti sostituite", "Apparecchio ritirato in negozio"};
    const std::int64_t span = m_lastDay - m_firstDay + 1;
    const int notIssuedFrom = m_opt.invoices - std::max(1, m_opt.invoices / 200); // the last few wait to be printed
    int fatt = 0, rf = 0, withRowsIndex = 0;
    std::array<int, 3> perYear{};
    int lastYear = 0;
    for (int i = 0; i < m_opt.invoices; ++i) {
        const Kind kind = kinds[std::size_t(i)];
        const std::int64_t day = m_firstDay + std::int64_t(i) * span / m_opt.invoices;
        int y, m, d;
        civilFromDays(day, &y, &m, &d);
        if (y != lastYear)
            perYear = {};
        lastYear = y;
        const bool issued = kind == Deferred || i < notIssuedFrom;
        const CustomerData& c = m_customers[rng.below(m_customers.size())];
        std::string id;
        std::int64_t total = 0;
        if (kind != Deferred) {
            const int seq = ++perYear[std::size_t(kind)];
            id = (kind == Invoice ? "FT" : "RF") + std::to_string(y) + "-" + zeroPadded(seq, 5);
            for (int r = 0; r < counts[std::size_t(withRowsIndex)]; ++r) {
                const std::int64_t t = documentRow(rng, *rows, id, true);
                if (t < 0)
                    return fail(rows->error());
                total += t;
            }
            ++withRowsIndex;
        } else {
            total = rng.between(2000, 150000);
        }
        const std::string totalText = amountA(total);
        const int numFat = issued && kind != Receipt ? ++fatt : 0;
        const int numRf = issued && kind == Receipt ? ++rf : 0;
        if (kind == Deferred)
            head->null();
        else
            head->text(id);
        head->text(c.code).text(isoDate(day));
        if (kind == Deferred)
            head->null();
        else
            head->text(amountA(kHourlyRateCents));
        head->text(trimmed(c.name)).text(trimmed(c.surname)).text(c.company).text(c.address).opt(c.piva).opt(c.cf);
        head->opt(kind != Deferred && rng.percent(10) ? std::string(rng.pick(notes)) : std::string());
        head->text(kind == Invoice ? "Fattura" : kind == Receipt ? "RF" : "Fat.Diff.")
            .text(issued ? "Emesso" : "Non emesso");
        if (kind == Deferred)
            head->null().text(totalText).text(totalText);
        else
            head->text(totalText).text(totalText).null();
        head->integer(numFat).integer(numRf);
        if (issued) {
            const std::string pay = rng.pick(payments);
            head->text(pay).null();
            if (pay == "POS" || pay == "CARTA CRED")
                head->text(isoDate(day));
            else if (pay[0] >= '0' && pay[0] <= '9')
                head->text(isoDate(day + (pay[0] - '0') * 10));
            else
                head->null();
        } else {
            head->null().null().null();
        }
        head->null().null().null().null().null();
        if (!head->insert())
            return fail(head->error());
    }
    m_counts.push_back({"ID_FATTURA", head->rows()});
    m_counts.push_back({"FATTURE", rows->rows()});
    if (!m_db.exec(QStringLiteral("UPDATE NUMERI SET FATT=?, RF=?, DDT=0"), {fatt, rf}))
        return fail(m_db.lastError());
    return true;
}

bool ArchiveGenerator::commitments()
{
    if (m_opt.commitments <= 0 || m_collaborators.empty() || m_customers.empty())
        return true;
    auto ins = inserter("IMPEGNI_EURO", {"NRO", "COLLABORATORE", "id_coll", "CLIENTE", "ID_CLIENTE", "DATA_CONSEGNA",
                                         "NOTE", "IMPORTO", "STATO_LAVORI", "ID_PREVENTIVO"});
    if (!ins->ok())
        return false;
    Rng rng = m_root.fork("IMPEGNI_EURO");
    for (int i = 0; i < m_opt.commitments; ++i) {
        const auto& coll = m_collaborators[rng.below(m_collaborators.size())];
        // Older commitments are closed, the latest ones in progress or still to start.
        const int age = m_opt.commitments - i;
        const char* stateCode = age > m_opt.commitments / 3 ? "C" : rng.percent(50) ? "I" : "S";
        ins->text(std::to_string(i + 1)).text(coll.second).text(coll.first);
        // A quote that the planning assigned, or a customer's scheduled maintenance visit.
        const QuoteData* q = nullptr;
        if (!m_quotes.empty() && rng.percent(75)) {
            // Recent quotes are the ones being worked on.
            const std::size_t n = m_quotes.size();
            q = &m_quotes[n - 1 - rng.below(std::min<std::size_t>(n, std::size_t(m_opt.commitments) * 2))];
            if (q->customer < 0)
                q = nullptr;
        }
        if (q) {
            const CustomerData& c = m_customers[std::size_t(q->customer)];
            ins->text(trimmed(c.name) + " " + trimmed(c.surname)).text(padded(c.code, 10))
                .text(isoDate(q->deliveryDay)).text(q->note).text(q->total).text(stateCode).text(padded(q->id, 20));
        } else {
            const CustomerData& c = m_customers[rng.below(m_customers.size())];
            ins->text(trimmed(c.name) + " " + trimmed(c.surname)).text(padded(c.code, 10))
                .text(isoDate(m_lastDay - rng.between(0, 200)))
                .text(padded(rng.pick(maintenanceJobs()), 50)).text(padded(amountA(rng.between(40, 250) * 100), 14))
                .text(stateCode).text("§");
        }
        if (!ins->insert())
            return fail(ins->error());
    }
    m_counts.push_back({"IMPEGNI_EURO", ins->rows()});
    return true;
}

} // namespace qv::bench
