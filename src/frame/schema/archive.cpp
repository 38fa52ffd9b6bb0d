#include "frame/schema/archive.h"

#include "frame/schema/storeupgrades.h"
#include "warehouse/historysearch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QtEndian>
#include <optional>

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
        // e-mail: the sender, the SMTP user (the password lives in the keyring), TLS required,
        // and the outcome of each sending
        // the procedure parameter: new invoice rows of an article take the article's own rate
        {"PREFERENZE_EURO", false, {B("ALIQUOTA_ARTICOLO")}},
        {"SERVER", false, {T("MITTENTE", 255), T("SMTP_UTENTE", 255), B("TLS_OBBLIGATORIO")}},
        {"EMAIL_INVIATE", false, {T("ESITO", 255)}},
        // the instalments collected, recorded from the cash book
        {"RATE_INCASSATE", true, {T("ID", 20), I("RATA"), D("DATA_INCASSO")}},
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
        && db.exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId))
        && db.setUserVersion(kSchemaVersion) && tx.commit();
}

int aggiornaArchivi(Database& db, QString* failure)
{
    // The whole upgrade is one transaction, begun at its first write: an up-to-date archive
    // is not written at all. A step that fails undoes every step before it.
    std::optional<Transaction> tx;
    auto inTransaction = [&] {
        if (!tx)
            tx.emplace(db);
        return tx->ok();
    };
    auto write = [&](const QString& sql) { return inTransaction() && db.exec(sql); };
    auto fail = [&](const QString& step) {
        // The message is made before the rollback, which keeps the first error anyway.
        const QString message = db.failureMessage(
            QStringLiteral("l'aggiornamento dell'archivio non è riuscito al passo «%1»; "
                           "l'archivio è rimasto com'era").arg(step));
        tx.reset();
        if (failure)
            *failure = message;
        return -1;
    };

    // One read of what the file holds: table names and their fields, without regard to case.
    QHash<QString, QSet<QString>> existing;
    const SqlRows r = db.query(QStringLiteral(
        "SELECT lower(m.name), lower(p.name) FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type='table'"));
    if (!r.ok)
        return fail(QStringLiteral("lettura delle tabelle"));
    for (const auto& row : r.rows)
        existing[row.at(0).toString()].insert(row.at(1).toString());

    int added = 0;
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
            if (!write(QStringLiteral("CREATE TABLE %1 (%2)").arg(Database::quoteName(table), defs.join(QStringLiteral(", ")))))
                return fail(QStringLiteral("creazione della tabella %1").arg(table));
            ++added;
            auto& cols = existing[key];
            for (const Field& f : step.fields)
                cols.insert(QString::fromLatin1(f.name).toLower());
            continue;
        }
        if (!exists)
            continue; // no table, no fields
        for (const Field& f : step.fields) {
            const QString name = QString::fromLatin1(f.name);
            if (existing[key].contains(name.toLower()))
                continue; // an existing field keeps its type and size
            if (!write(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                           .arg(Database::quoteName(table), Database::quoteName(name), declaredType(f))))
                return fail(QStringLiteral("aggiunta del campo %1 alla tabella %2").arg(name, table));
            ++added;
            existing[key].insert(name.toLower());
        }
    }
    for (const IndexDef& ix : kIndexes) {
        const QString table = QString::fromLatin1(ix.table);
        const QString index = QString::fromLatin1(ix.name);
        const auto cols = existing.constFind(table.toLower());
        if (cols == existing.constEnd() || !cols->contains(QString::fromLatin1(ix.field).toLower())
            || db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type='index' AND name=?"), {index}).isValid())
            continue;
        if (!write(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                       .arg(Database::quoteName(index), Database::quoteName(table), QString::fromLatin1(ix.expression))))
            return fail(QStringLiteral("creazione dell'indice %1").arg(index));
        ++added;
    }
    // The history search reads one index per searched field.
    const int searchIndexes = ensureHistorySearchIndexes(db, write);
    if (searchIndexes < 0)
        return fail(QStringLiteral("creazione degli indici di ricerca dello storico"));
    added += searchIndexes;
    // An older archive learns its identity and version with the same transaction.
    if (db.scalar(QStringLiteral("PRAGMA application_id")).toInt() != kApplicationId
        && !write(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId)))
        return fail(QStringLiteral("registrazione dell'identità dell'archivio"));
    if (db.userVersion() < kSchemaVersion && !(inTransaction() && db.setUserVersion(kSchemaVersion)))
        return fail(QStringLiteral("registrazione della versione dell'archivio"));
    if (tx && !tx->commit())
        return fail(QStringLiteral("conferma dell'aggiornamento"));
    return added;
}

namespace {

// Tables that every archive has had since its first version and that no upgrade creates: a file
// without the archive's identity in its header is taken as an older archive only when it holds
// them all.
const char* const kBaseTables[] = {"PASSWORD", "NUMERI", "CLIENTI", "ARTICOLI_EURO", "ID_FATTURA", "FATTURE"};

const QString kUntouched = QStringLiteral(" Il file non è stato modificato.");

// What the file is, read without writing anything.
enum class FileKind { Archive, EmptyDatabase, Refused };

// The first 100 bytes of an SQLite file: page size, page count, version and identity.
struct Header {
    bool sqlite = false;   // starts with SQLite's magic text
    bool current = false;  // no write-ahead log holds a newer copy of it
    qint64 pageSize = 0;
    quint32 pages = 0;
    bool pagesValid = false;
    quint32 userVersion = 0;
    quint32 applicationId = 0;
};

Header readHeader(const QString& path)
{
    Header h;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return h;
    const QByteArray bytes = f.read(100);
    if (bytes.size() < 100 || !bytes.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return h;
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData());
    h.sqlite = true;
    h.current = QFileInfo(path + QStringLiteral("-wal")).size() == 0;
    h.pageSize = qFromBigEndian<quint16>(b + 16);
    if (h.pageSize == 1)
        h.pageSize = 65536;
    h.pages = qFromBigEndian<quint32>(b + 28);
    h.pagesValid = h.pages > 0 && qFromBigEndian<quint32>(b + 24) == qFromBigEndian<quint32>(b + 92);
    h.userVersion = qFromBigEndian<quint32>(b + 60);
    h.applicationId = qFromBigEndian<quint32>(b + 68);
    return h;
}

// A file shorter than its own header says has lost its end (a copy cut short, a full disk).
bool isTruncated(const Header& h, qint64 size)
{
    if (!h.sqlite)
        return false; // not a database at all: SQLite says so
    if (h.pageSize < 512 || (h.pageSize & (h.pageSize - 1)) != 0)
        return true;
    // Pages written since the last checkpoint may live only in the write-ahead log.
    if (!h.current)
        return false;
    if (h.pagesValid)
        return size < qint64(h.pages) * h.pageSize;
    return size % h.pageSize != 0;
}

FileKind inspect(const QString& path, QString* error)
{
    const QFileInfo fi(path);
    auto refuse = [&](const QString& why) {
        *error = why + kUntouched;
        return FileKind::Refused;
    };
    const QString newer = QStringLiteral("L'archivio %1 è stato scritto da una versione più recente di Quarvello: "
                                         "aggiornare il programma per poterlo usare.")
                              .arg(path);
    if (fi.isDir())
        return refuse(QStringLiteral("Al posto dell'archivio %1 c'è una cartella: Quarvello non può usarla.").arg(path));
    if (fi.size() == 0)
        return refuse(QStringLiteral("L'archivio %1 è un file vuoto, forse una copia non riuscita: Quarvello non "
                                     "crea un archivio nuovo al suo posto. Recuperare l'archivio da una copia di "
                                     "sicurezza, oppure spostare il file per cominciare con un archivio nuovo.")
                          .arg(path));
    const Header header = readHeader(path);
    if (isTruncated(header, fi.size()))
        return refuse(QStringLiteral("Archivio danneggiato: il file %1 è più corto di quanto dichiara, "
                                     "forse una copia interrotta. Recuperare l'archivio da una copia di sicurezza.")
                          .arg(path));
    // An archive of ours that was closed cleanly is known by its header alone; the read-write
    // open then proves it readable before anything is written.
    if (header.sqlite && header.current && header.applicationId == quint32(kApplicationId)) {
        if (header.userVersion > quint32(kSchemaVersion))
            return refuse(newer);
        return FileKind::Archive;
    }
    QString openError;
    auto db = Database::open(path, Database::OpenMode::Inspect, &openError);
    if (!db)
        return refuse(openError);
    const QVariant version = db->scalar(QStringLiteral("PRAGMA user_version"));
    const QVariant appId = db->scalar(QStringLiteral("PRAGMA application_id"));
    const SqlRows tables = db->query(QStringLiteral("SELECT type, upper(name) FROM sqlite_master"));
    if (!version.isValid() || !appId.isValid() || !tables.ok)
        return refuse(db->unreadableMessage());
    if (version.toInt() > kSchemaVersion)
        return refuse(newer);
    const int id = appId.toInt();
    QSet<QString> names;
    for (const auto& row : tables.rows)
        if (row.at(0).toString() == QLatin1String("table"))
            names.insert(row.at(1).toString());
    const QString foreign = QStringLiteral("Il file %1 non è un archivio di Quarvello: è il database di un altro "
                                           "programma. Spostare il file, o indicare un'altra cartella dei dati con --data-dir.")
                                .arg(path);
    if (id != 0 && id != kApplicationId)
        return refuse(foreign);
    if (tables.isEmpty())
        return FileKind::EmptyDatabase; // nothing in it yet: it gets the base schema
    if (id == kApplicationId)
        return FileKind::Archive;
    for (const char* t : kBaseTables)
        if (!names.contains(QString::fromLatin1(t)))
            return refuse(foreign);
    return FileKind::Archive;
}

} // namespace

ArchiveOpen openArchive(const QString& path)
{
    ArchiveOpen out;
    const bool isNew = !QFileInfo::exists(path);
    FileKind kind = FileKind::EmptyDatabase;
    if (!isNew) {
        // Everything is checked through a connection that cannot write, closed again before the
        // file is opened for writing: a refused file is never written, nor checkpointed at close,
        // and gets no -wal or -shm file beside it.
        kind = inspect(path, &out.error);
        if (kind == FileKind::Refused)
            return out;
    }
    if (isNew && !QDir().mkpath(QFileInfo(path).absolutePath())) {
        out.error = QStringLiteral("Impossibile creare la cartella dell'archivio %1.")
                        .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
        return out;
    }
    // From here to the end of the program the archive is this connection's alone.
    out.db = Database::open(path, isNew ? Database::OpenMode::ReadWriteCreate : Database::OpenMode::ReadWrite,
                            &out.error, Database::Sharing::Exclusive);
    if (!out.db)
        return out;
    out.readOnly = out.db->isReadOnly() || !QFileInfo(QFileInfo(path).absolutePath()).isWritable();
    auto refuse = [&](const QString& message) {
        out.error = message;
        out.db.reset();
        return std::move(out);
    };
    if (kind == FileKind::EmptyDatabase) {
        if (!createBaseSchema(*out.db))
            return refuse(out.db->failureMessage(QStringLiteral("impossibile creare l'archivio %1").arg(path)));
        out.created = true;
    }
    QString failure;
    if (aggiornaArchivi(*out.db, &failure) < 0)
        return refuse(failure);
    // Each area's own tables, in the fixed order of the registered store upgrades; what they
    // must tell the user once comes back as the notice.
    registerAllStoreUpgrades();
    const StoreUpgradeResult stores = runStoreUpgrades(*out.db, StoreUpgradeContext{out.readOnly});
    if (!stores.ok)
        return refuse(stores.error);
    out.notice = stores.notice;
    if (out.readOnly)
        out.notice = QStringLiteral("Archivio in sola lettura: i dati di %1 si possono consultare, "
                                    "ma nessuna modifica potrà essere salvata.")
                         .arg(path);
    return out;
}

} // namespace qv
