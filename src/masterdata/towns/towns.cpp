#include "masterdata/towns/towns.h"

#include "platform/database.h"
#include "platform/datafolder.h"

#include <QFile>
#include <QStringList>
#include <memory>

static void initTownResources()
{
    Q_INIT_RESOURCE(towns);
}

namespace qv {

namespace {

// PRAGMA user_version of comuni.db once the shipped towns are in it.
constexpr int kFilledVersion = 1;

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
    QString cap;      // the first postal code of the town
    QString prov;
    QString codice;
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
        if (f.size() != 4 || f.at(0).isEmpty()) {
            *error = QStringLiteral("Il file dei comuni %1 non è leggibile (riga %2).").arg(townsDataFile()).arg(i + 1);
            return false;
        }
        rows->push_back({f.at(0), f.at(1).section(u' ', 0, 0), f.at(2), f.at(3)});
    }
    return true;
}

// Fills both tables from the data file in one transaction, and marks the file as filled.
bool fill(Database& db, QString* error)
{
    std::vector<DataRow> rows;
    if (!readDataFile(&rows, error))
        return false;
    Transaction t(db);
    Statement* town = db.cached(QStringLiteral("INSERT INTO COMUNI (citta, cap, prov) VALUES (?, ?, ?)"));
    Statement* code = town ? db.cached(QStringLiteral("INSERT INTO codicefiscale (CITTA, CodiceFiscale) VALUES (?, ?)"))
                           : nullptr;
    bool ok = t.ok() && town && code;
    for (const DataRow& r : rows) {
        if (!ok)
            break;
        town->reset();
        ok = town->bind({r.citta, r.cap, r.prov});
        while (ok && town->step()) {
        }
        ok = ok && !town->failed();
        code->reset();
        ok = ok && code->bind({r.citta, r.codice});
        while (ok && code->step()) {
        }
        ok = ok && !code->failed();
    }
    ok = ok && db.setUserVersion(kFilledVersion) && t.commit();
    if (!ok)
        *error = QStringLiteral("Impossibile creare l'archivio dei comuni: %1").arg(db.lastError());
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
        // Towns the user added before a failed fill stay; the shipped ones come after them.
        if (a.db->userVersion() < kFilledVersion)
            fill(*a.db, &a.error);
    }
    return a.db.get();
}

// First row of a look-up by town name: the stored name first (letter case of A-Z aside, through
// the index), then, for a name with other letters, without regard to accented capitals.
SqlRows findByName(Database& db, const QString& select, const QString& field, const QString& name)
{
    const QString key = name.trimmed();
    SqlRows r = db.query(select + QStringLiteral(" WHERE %1 = ? ORDER BY rowid LIMIT 1").arg(field), {key});
    bool ascii = true;
    for (QChar c : key)
        ascii = ascii && c.unicode() < 0x80;
    // Names equal without regard to case have the same length: the cheap test goes first.
    if (r.isEmpty() && r.ok && !ascii)
        r = db.query(select + QStringLiteral(" WHERE length(%1) = ? AND %1 = ? COLLATE ITNOCASE ORDER BY rowid LIMIT 1").arg(field),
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
    Database* db = townsDb();
    if (!db)
        return {};
    const SqlRows r = findByName(*db, QStringLiteral("SELECT CodiceFiscale FROM codicefiscale"), QStringLiteral("CITTA"), name);
    return r.isEmpty() ? QString() : r.rows[0].value(0).toString().trimmed().toUpper();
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
