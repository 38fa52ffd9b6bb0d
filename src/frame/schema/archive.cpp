#include "frame/schema/archive.h"

#include "warehouse/historysearch.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

// The schema script is a resource of the static core library: it must be registered by hand.
static void initCoreResources()
{
    Q_INIT_RESOURCE(core);
}

namespace qv {

namespace {

// Declared types of the field kinds (see docs/schema.md).
enum class Kind { Text, Memo, YesNo, Integer, IntegerZero, Long, Date, Ole };

struct Field {
    const char* name;
    Kind kind;
    int size = 0;
};

struct Step {
    const char* table;
    bool newTable;
    std::vector<Field> fields;
};

QString declaredType(const Field& f)
{
    switch (f.kind) {
    case Kind::Text: return QStringLiteral("TEXT(%1) COLLATE NOCASE").arg(f.size);
    case Kind::Memo: return QStringLiteral("LONGTEXT COLLATE NOCASE");
    case Kind::YesNo: return QStringLiteral("BOOLINT DEFAULT 0");
    case Kind::Integer: return QStringLiteral("SMALLINT");
    case Kind::IntegerZero: return QStringLiteral("SMALLINT DEFAULT 0");
    case Kind::Long: return QStringLiteral("INTEGER");
    case Kind::Date: return QStringLiteral("DATETEXT");
    case Kind::Ole: return QStringLiteral("BLOB");
    }
    return {};
}

Field T(const char* n, int size) { return {n, Kind::Text, size}; }
Field D(const char* n) { return {n, Kind::Date}; }
Field B(const char* n) { return {n, Kind::YesNo}; }
Field I(const char* n) { return {n, Kind::Integer}; }
Field L(const char* n) { return {n, Kind::Long}; }
Field M(const char* n) { return {n, Kind::Memo}; }

const std::vector<Step>& upgradeSteps()
{
    static const std::vector<Step> steps = {
        {"PREFERENZE_EURO", false, {B("FLAG_SCARICO")}},
        {"SCADENZE", true, {D("SCADE_1"), D("SCADE_2"), D("SCADE_3"), D("SCADE_4"), T("IMPORTO_1", 20),
                            T("IMPORTO_2", 20), T("IMPORTO_3", 20), T("IMPORTO_4", 20), D("CADENZA_MENSILE"),
                            T("IMPORTO_MENSILE", 20), T("GIORNO", 2)}},
        {"ACQUISTI", true, {T("CREDITORE", 50), I("N_FATTURA"), T("IMPORTO", 50), D("DATA_FATTURA"),
                            T("ACCONTO", 50), T("IMPORTO_SCAD", 50), D("DATA_SCAD"), D("DATA_ACCONTO"), M("NOTE")}},
        {"TABELLA_CONTI", true, {T("CODICE", 10), T("DENOMINAZIONE", 50)}},
        {"CAUSALI", true, {T("CODICE", 10), T("DESCRIZIONE", 50), T("TIPO_MOVIMENTO", 50)}},
        {"PRIMA_NOTA", true, {D("DATA"), T("CONTO", 50), T("CAUSALE", 50), T("CODICE_CONTO", 50),
                              T("TIPO_MOVIMENTO", 50), I("NRO_DOCUMENTO"), D("DATA_DOCUMENTO"),
                              T("IMPORTO_MOVIMENTO", 50), T("CODICE_CASUALE", 10)}},
        {"ARTICOLI_EURO", false, {{"FOTO", Kind::Ole}}},
        {"MAGAZZINO_EURO", false, {T("UNITA_MISURA", 100)}},
        {"ID_FATTURA", false, {{"num_fat", Kind::IntegerZero}, {"num_rf", Kind::IntegerZero}, T("RATA", 100),
                               D("SCAD1"), D("SCAD2"), D("SCAD3"), D("SCAD4"), D("SCAD5"), D("SCAD6")}},
        {"FORNITORI", false, {D("SCADE_1"), D("SCADE_2"), D("SCADE_3"), D("SCADE_4"), T("IMPORTO1", 50),
                              T("IMPORTO2", 50), T("IMPORTO3", 50), T("IMPORTO4", 50), T("GIORNO", 50),
                              T("IMPORTO_MENSILE", 50), T("CADENZA_MENSILE", 50)}},
        {"CLIENTI", false, {B("SC1"), B("SC2"), B("SC3"), B("NESSUNO")}},
        {"DITTA", false, {B("C_DEN"), B("C_IND"), B("C_LOCA"), B("C_CAP"), B("C_CF"), B("C_T2"), B("C_NUM"),
                          B("C_CCIA"), B("C_FAX"), B("C_T1"), B("C_PIVA"), B("C_PROV"), B("C_STATO")}},
        {"WRITE", false, {T("HTTP", 100)}},
        {"ID_DDT", false, {T("Luogo", 50)}},
        {"IMPEGNI_EURO", false, {T("ID_PREVENTIVO", 50)}},
        {"ORDINI", true, {T("FORNITORE", 50), D("DATA_ORDINE"), M("ORDINE"), T("INDIRIZZO", 50), T("CODICE", 10),
                          T("TIPO_PAG", 50), T("BANCA", 80)}},
        {"PREFERENZE_EURO", false, {L("COLORE_CAMPO"), L("COLORE_TESTO"), L("COLORE_LABEL"), I("SCONTO1"),
                                    I("SCONTO2"), I("SCONTO3")}},
        {"ARTICOLI_EURO", false, {T("PREZZO_VENDITA1", 50), T("PREZZO_VENDITA2", 50), T("PREZZO_VENDITA3", 50),
                                  T("PREZZO_VENDITA4", 50), T("RICARICO1", 50), T("RICARICO2", 50),
                                  T("RICARICO3", 50), T("RICARICO4", 50), T("IMPONIBILE1", 50),
                                  T("IMPONIBILE2", 50), T("IMPONIBILE3", 50), T("IMPONIBILE4", 50),
                                  T("TOTALE_IVATO1", 50), T("TOTALE_IVATO2", 50), T("TOTALE_IVATO3", 50),
                                  T("TOTALE_IVATO4", 50), T("ARROTONDAMENTO1", 50), T("ARROTONDAMENTO2", 50),
                                  T("ARROTONDAMENTO3", 50), T("ARROTONDAMENTO4", 50), T("SCONTO1", 50),
                                  T("SCONTO2", 50), T("SCONTO3", 50), T("SCONTO4", 50), T("IMPORTO_IVA1", 50),
                                  T("IMPORTO_IVA2", 50), T("IMPORTO_IVA3", 50), T("IMPORTO_IVA4", 50)}},
    };
    return steps;
}

// Indexes that the look-ups of the program need and that every archive gets at its upgrade:
// the trimmed code ("TRIM(CODICE) = TRIM(?) COLLATE NOCASE": stored codes may carry blanks,
// letter case does not count) and the registry trees, read whole from the index in their order.
struct IndexDef {
    const char* name;
    const char* table;
    const char* field;      // must exist for the index to be made
    const char* expression;
};
const IndexDef kIndexes[] = {
    {"IX_CLIENTI_CODICE_T", "CLIENTI", "CODICE", "TRIM(CODICE) COLLATE NOCASE"},
    {"IX_FORNITORI_CODICE_T", "FORNITORI", "CODICE", "TRIM(CODICE) COLLATE NOCASE"},
    {"IX_COLLABORATORI_CODICE_T", "COLLABORATORI", "CODICE", "TRIM(CODICE) COLLATE NOCASE"},
    {"IX_ARTICOLI_EURO_CODICE_T", "ARTICOLI_EURO", "CODICE", "TRIM(CODICE) COLLATE NOCASE"},
    {"IX_MAGAZZINO_EURO_CODICE_T", "MAGAZZINO_EURO", "CODICE", "TRIM(CODICE) COLLATE NOCASE"},
    {"IX_STORICO_MAG_EURO_CODICE_T", "STORICO_MAG_EURO", "CODICE", "TRIM(CODICE) COLLATE NOCASE"},
    {"IX_CLIENTI_ELENCO", "CLIENTI", "RAG_SOC", "COGNOME, NOME, CODICE, RAG_SOC"},
    {"IX_FORNITORI_ELENCO", "FORNITORI", "RAG_SOC", "COGNOME, NOME, CODICE, RAG_SOC"},
    {"IX_COLLABORATORI_ELENCO", "COLLABORATORI", "RAG_SOC", "COGNOME, NOME, CODICE, RAG_SOC"},
};

QString readResource(const QString& name)
{
    static const bool registered = (initCoreResources(), true);
    Q_UNUSED(registered);
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString zeroCounters(Database& db)
{
    QStringList sets;
    for (const QString& c : db.columns(QStringLiteral("NUMERI")))
        sets << Database::quoteName(c) + QStringLiteral("=0");
    return sets.join(QLatin1Char(','));
}

} // namespace

QString sqlTypeText(int size)
{
    return declaredType(T("", size));
}

bool createBaseSchema(Database& db)
{
    const QString sql = readResource(QStringLiteral(":/schema/baseschema.sql"));
    if (sql.isEmpty())
        return false;
    Transaction tx(db);
    // A new archive starts with the document counters at zero and no password asked.
    return tx.ok() && db.execScript(sql)
        && db.exec(QStringLiteral("INSERT INTO NUMERI DEFAULT VALUES"))
        && db.exec(QStringLiteral("UPDATE NUMERI SET %1").arg(zeroCounters(db)))
        && db.exec(QStringLiteral("INSERT INTO PASSWORD (PASW) VALUES (?)"), {QStringLiteral("K905K")})
        && db.setUserVersion(kSchemaVersion) && tx.commit();
}

int aggiornaArchivi(Database& db)
{
    // One read of what the file holds: table names and their fields, without regard to case.
    QHash<QString, QSet<QString>> existing;
    const SqlRows r = db.query(QStringLiteral(
        "SELECT lower(m.name), lower(p.name) FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type='table'"));
    for (const auto& row : r.rows)
        existing[row.at(0).toString()].insert(row.at(1).toString());

    int added = 0;
    bool began = false;
    for (const Step& step : upgradeSteps()) {
        const QString table = QString::fromLatin1(step.table);
        const QString key = table.toLower();
        const bool exists = existing.contains(key);
        if (step.newTable) {
            if (exists)
                continue; // an existing table keeps what it has and gains nothing
            QStringList defs;
            for (const Field& f : step.fields)
                defs << Database::quoteName(QString::fromLatin1(f.name)) + QLatin1Char(' ') + declaredType(f);
            if (!began)
                began = db.begin();
            if (db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(Database::quoteName(table), defs.join(QStringLiteral(", "))))) {
                ++added;
                auto& cols = existing[key];
                for (const Field& f : step.fields)
                    cols.insert(QString::fromLatin1(f.name).toLower());
            }
            continue;
        }
        if (!exists)
            continue; // no table, no fields
        for (const Field& f : step.fields) {
            const QString name = QString::fromLatin1(f.name);
            if (existing[key].contains(name.toLower()))
                continue; // an existing field keeps its type and size
            if (!began)
                began = db.begin();
            if (db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                            .arg(Database::quoteName(table), Database::quoteName(name), declaredType(f)))) {
                ++added;
                existing[key].insert(name.toLower());
            }
        }
    }
    for (const IndexDef& ix : kIndexes) {
        const QString table = QString::fromLatin1(ix.table);
        const QString index = QString::fromLatin1(ix.name);
        const auto cols = existing.constFind(table.toLower());
        if (cols == existing.constEnd() || !cols->contains(QString::fromLatin1(ix.field).toLower())
            || db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?"), {index}).isValid())
            continue;
        if (!began)
            began = db.begin();
        if (db.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                        .arg(Database::quoteName(index), Database::quoteName(table), QString::fromLatin1(ix.expression))))
            ++added;
    }
    added += ensureHistorySearchIndexes(db, &began);
    if (db.userVersion() < kSchemaVersion) {
        if (!began)
            began = db.begin();
        db.setUserVersion(kSchemaVersion);
    }
    if (began)
        db.commit();
    return added;
}

ArchiveOpen openArchive(const QString& path)
{
    ArchiveOpen out;
    const bool isNew = !QFileInfo::exists(path);
    out.db = Database::open(path, isNew ? Database::OpenMode::ReadWriteCreate : Database::OpenMode::ReadWrite,
                            &out.error);
    if (!out.db)
        return out;
    const int version = out.db->userVersion();
    if (version > kSchemaVersion) {
        out.error = QStringLiteral("L'archivio %1 è stato scritto da una versione più recente di Quarvello: "
                                   "aggiornare il programma per poterlo usare.")
                        .arg(path);
        out.db.reset();
        return out;
    }
    const bool empty = out.db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master")).toInt() == 0;
    if (empty) {
        if (!createBaseSchema(*out.db)) {
            out.error = QStringLiteral("Impossibile creare l'archivio %1: %2").arg(path, out.db->lastError());
            out.db.reset();
            return out;
        }
        out.created = true;
    }
    aggiornaArchivi(*out.db);
    return out;
}

} // namespace qv
