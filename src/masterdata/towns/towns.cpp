#include "masterdata/towns/towns.h"

#include "platform/database.h"
#include "platform/datafolder.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <memory>

static void initTownResources()
{
    Q_INIT_RESOURCE(towns);
}

namespace qv {

namespace {

// PRAGMA user_version of comuni.db once the shipped data is in it. Raised whenever the data file
// changes, so that an archive filled from an older one is refreshed at the next start. Version 1
// held the municipalities of 2020 in COMUNI and codicefiscale, without dates and without marking
// which towns of COMUNI the program had put there.
constexpr int kDataVersion = 2;

struct Archive {
    QString folder;                   // the data folder it was opened for
    std::unique_ptr<Database> db;
    bool fillTried = false;           // filling from the data file is tried once per run
    QString error;
};

Archive& archive()
{
    static Archive a;
    return a;
}

QString readText(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("Impossibile leggere il file dei comuni %1: %2").arg(path, f.errorString());
        return {};
    }
    return QString::fromUtf8(f.readAll());
}

struct DataRow {
    QString citta;
    QString cap;      // the first postal code of the town; empty when unknown
    QString prov;
    QString codice;
    QString dal;
    QString al;
    QChar tipo;       // C current municipality, P former municipality or name, S foreign state
};

bool readDataFile(std::vector<DataRow>* rows, QString* error)
{
    const QString text = readText(townsDataFile(), error);
    if (text.isEmpty()) {
        if (error->isEmpty())
            *error = QStringLiteral("Il file dei comuni %1 è vuoto.").arg(townsDataFile());
        return false;
    }
    const QStringList lines = text.split(u'\n');
    rows->reserve(size_t(lines.size()));
    for (qsizetype i = 1; i < lines.size(); ++i) {   // line 0 names the columns
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList f = line.split(u'\t');
        if (f.size() != 7 || f.at(0).isEmpty() || f.at(3).size() != 4 || f.at(6).size() != 1
            || !QStringLiteral("CPS").contains(f.at(6))) {
            *error = QStringLiteral("Il file dei comuni %1 non è leggibile (riga %2).").arg(townsDataFile()).arg(i + 1);
            return false;
        }
        rows->push_back({f.at(0), f.at(1).section(u' ', 0, 0), f.at(2), f.at(3), f.at(4), f.at(5), f.at(6).at(0)});
    }
    return true;
}

bool runAll(Statement* st, const std::vector<QVariantList>& values)
{
    for (const QVariantList& v : values) {
        st->reset();
        if (!st->bind(v))
            return false;
        while (st->step()) {
        }
        if (st->failed())
            return false;
    }
    return true;
}

// Adds to an archive of an older version the columns this one reads.
bool addMissingColumns(Database& db)
{
    const struct {
        const char* table;
        const char* column;
        const char* type;
    } kColumns[] = {
        {"COMUNI", "FORNITO", "INTEGER NOT NULL DEFAULT 0"},
        {"codicefiscale", "PROV", "TEXT(2) COLLATE NOCASE"},
        {"codicefiscale", "DAL", "TEXT(10)"},
        {"codicefiscale", "AL", "TEXT(10)"},
        {"codicefiscale", "TIPO", "TEXT(1)"},
    };
    for (const auto& c : kColumns) {
        const QString table = QLatin1String(c.table);
        const QString column = QLatin1String(c.column);
        if (!db.columnExists(table, column)
            && !db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(table, column, QLatin1String(c.type))))
            return false;
    }
    return true;
}

// The towns of COMUNI that an older version put there without marking them: those equal, name,
// postal code and province, to a place of the data file (which keeps the towns merged away and
// the former names). What is left is what the user added.
bool forgetUnmarkedShippedTowns(Database& db, const std::vector<DataRow>& rows)
{
    QSet<QString> shipped;
    shipped.reserve(qsizetype(rows.size()));
    for (const DataRow& r : rows)
        if (r.tipo != u'S')
            shipped.insert(r.citta + u'\t' + r.cap + u'\t' + r.prov);
    const SqlRows old = db.query(QStringLiteral("SELECT rowid, citta, cap, prov FROM COMUNI WHERE FORNITO = 0"));
    if (!old.ok)
        return false;
    std::vector<QVariantList> gone;
    for (const QVariantList& r : old.rows)
        if (shipped.contains(r.at(1).toString() + u'\t' + r.at(2).toString() + u'\t' + r.at(3).toString()))
            gone.push_back({r.at(0)});
    Statement* del = db.cached(QStringLiteral("DELETE FROM COMUNI WHERE rowid = ?"));
    return del && runAll(del, gone);
}

// Puts the data file into both tables in one transaction, in place of what an older version put
// there; the towns the user added stay, before the shipped ones in table order.
bool fill(Database& db, QString* error)
{
    std::vector<DataRow> rows;
    if (!readDataFile(&rows, error))
        return false;
    const int version = db.userVersion();
    Transaction t(db);
    bool ok = t.ok() && addMissingColumns(db);
    ok = ok && (version >= 2 || forgetUnmarkedShippedTowns(db, rows));
    ok = ok && db.exec(QStringLiteral("DELETE FROM COMUNI WHERE FORNITO = 1"));
    ok = ok && db.exec(QStringLiteral("DELETE FROM codicefiscale"));
    std::vector<QVariantList> towns;
    std::vector<QVariantList> codes;
    towns.reserve(rows.size());
    codes.reserve(rows.size());
    for (const DataRow& r : rows) {
        if (r.tipo == u'C')
            towns.push_back({r.citta, r.cap, r.prov});
        codes.push_back({r.citta, r.codice, r.prov, r.dal, r.al, QString(r.tipo)});
    }
    Statement* town = ok ? db.cached(QStringLiteral("INSERT INTO COMUNI (citta, cap, prov, FORNITO) VALUES (?, ?, ?, 1)"))
                         : nullptr;
    Statement* code = town ? db.cached(QStringLiteral(
                                 "INSERT INTO codicefiscale (CITTA, CodiceFiscale, PROV, DAL, AL, TIPO) VALUES (?, ?, ?, ?, ?, ?)"))
                           : nullptr;
    ok = ok && town && code && runAll(town, towns) && runAll(code, codes);
    ok = ok && db.setUserVersion(kDataVersion) && t.commit();
    if (!ok)
        *error = QStringLiteral("Impossibile aggiornare l'archivio dei comuni: %1").arg(db.lastError());
    return ok;
}

// The open archive of the current data folder, created and filled when new; null when it
// cannot be opened.
Database* townsDb()
{
    Archive& a = archive();
    if (a.folder != DataFolder::path())
        closeTownArchives();
    if (!a.db) {
        if (a.fillTried)   // it could not be opened in this run: do not retry at every key
            return nullptr;
        a.folder = DataFolder::path();
        a.fillTried = true;
        a.error.clear();
        if (a.folder.isEmpty()) {
            a.error = QStringLiteral("Cartella dei dati non impostata: archivio dei comuni non disponibile.");
            return nullptr;
        }
        initTownResources();
        QFile script(QStringLiteral(":/towns/townschema.sql"));
        if (!script.open(QIODevice::ReadOnly)) {
            a.error = QStringLiteral("Impossibile leggere lo schema dell'archivio dei comuni.");
            return nullptr;
        }
        a.db = Database::open(townsArchiveFile(), Database::OpenMode::ReadWriteCreate, &a.error);
        if (!a.db)
            return nullptr;
        if (!a.db->execScript(QString::fromUtf8(script.readAll()))) {
            a.error = QStringLiteral("Impossibile creare l'archivio dei comuni: %1").arg(a.db->lastError());
            a.db.reset();
            return nullptr;
        }
        // A new archive, one that an older version filled, or one whose fill failed.
        if (a.db->userVersion() < kDataVersion)
            fill(*a.db, &a.error);
    }
    return a.db.get();
}

// Rows of a look-up by town name (the first only, or all, in table order): the stored name first
// (letter case of A-Z aside, through the index), then, for a name with other letters, without
// regard to accented capitals.
SqlRows findByName(Database& db, const QString& select, const QString& field, const QString& name, bool all = false)
{
    const QString key = name.trimmed();
    const QString order = all ? QStringLiteral(" ORDER BY rowid") : QStringLiteral(" ORDER BY rowid LIMIT 1");
    SqlRows r = db.query(select + QStringLiteral(" WHERE %1 = ?").arg(field) + order, {key});
    bool ascii = true;
    for (QChar c : key)
        ascii = ascii && c.unicode() < 0x80;
    // Names equal without regard to case have the same length: the cheap test goes first.
    if (r.isEmpty() && r.ok && !ascii)
        r = db.query(select + QStringLiteral(" WHERE length(%1) = ? AND %1 = ? COLLATE ITNOCASE").arg(field) + order,
                     {qint64(key.toUcs4().size()), key});
    return r;
}

} // namespace

QString townsArchiveFile()
{
    return DataFolder::file(QStringLiteral("comuni.db"));
}

QString townsDataFile()
{
    return DataFolder::resourceDir() + QStringLiteral("/data/towns/comuni.tsv");
}

bool ensureTownArchives(QString* error)
{
    Database* db = townsDb();
    const QString& e = archive().error;
    if (error)
        *error = e;
    return db && e.isEmpty();
}

std::optional<Town> findTown(const QString& name)
{
    Database* db = townsDb();
    if (!db)
        return std::nullopt;
    const SqlRows r = findByName(*db, QStringLiteral("SELECT citta, cap, prov FROM COMUNI"), QStringLiteral("citta"), name);
    if (r.isEmpty())
        return std::nullopt;
    return Town{r.rows[0].value(0).toString(), r.rows[0].value(1).toString(), r.rows[0].value(2).toString()};
}

QString townCode(const QString& name)
{
    const std::vector<PlaceCode> places = placeCodes(name);
    for (const PlaceCode& p : places)
        if (p.current)
            return p.codice;
    return places.empty() ? QString() : places.front().codice;
}

std::vector<PlaceCode> placeCodes(const QString& name)
{
    std::vector<PlaceCode> places;
    Database* db = townsDb();
    if (!db)
        return places;
    SqlRows r = findByName(*db, QStringLiteral("SELECT CITTA, CodiceFiscale, PROV, DAL, AL, TIPO FROM codicefiscale"),
                           QStringLiteral("CITTA"), name, true);
    // An archive an older version built, whose refresh failed: names and codes only.
    if (!r.ok)
        r = findByName(*db, QStringLiteral("SELECT CITTA, CodiceFiscale, '', '', '', 'C' FROM codicefiscale"),
                       QStringLiteral("CITTA"), name, true);
    for (const QVariantList& row : r.rows) {
        PlaceCode p;
        p.citta = row.at(0).toString();
        p.codice = row.at(1).toString().trimmed().toUpper();
        p.prov = row.at(2).toString();
        p.dal = QDate::fromString(row.at(3).toString(), Qt::ISODate);
        p.al = QDate::fromString(row.at(4).toString(), Qt::ISODate);
        p.current = row.at(5).toString() != QLatin1String("P");
        places.push_back(p);
    }
    return places;
}

std::optional<bool> placeCodeKnown(const QString& code)
{
    Database* db = townsDb();
    if (!db)
        return std::nullopt;
    const SqlRows r = db->query(QStringLiteral("SELECT 1 FROM codicefiscale WHERE CodiceFiscale = ? LIMIT 1"),
                                {code.trimmed()});
    if (!r.ok)
        return std::nullopt;
    return !r.isEmpty();
}

bool addTown(const Town& town, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (town.citta.trimmed().isEmpty())
        return fail(QStringLiteral("Località non memorizzata: il nome è vuoto."));
    Database* db = townsDb();
    if (!db)
        return fail(archive().error);
    if (!db->exec(QStringLiteral("INSERT INTO COMUNI (citta, cap, prov) VALUES (?, ?, ?)"),
                  {town.citta, town.cap, town.prov}))
        return fail(QStringLiteral("Impossibile salvare la località: %1").arg(db->lastError()));
    return true;
}

void closeTownArchives()
{
    Archive& a = archive();
    a.db.reset();
    a.folder.clear();
    a.fillTried = false;
    a.error.clear();
}

} // namespace qv
