#include "frame/editing/codecheck.h"

#include "frame/programstate.h"
#include "platform/database.h"
#include "platform/messages.h"

#include <array>

namespace qv {

namespace {

struct CodeTable {
    const char* window;
    const char* table;
};

const std::array<CodeTable, 8> kCodeTables{{
    {"inserimento", "LAVORAZIONI_EURO"},
    {"articoli", "ARTICOLI_EURO"},
    {"Clienti", "CLIENTI"},
    {"fornitori", "FORNITORI"},
    {"COLLABORATORI", "COLLABORATORI"},
    {"movimenti", "MAGAZZINO_EURO"},
    {"causali", "CAUSALI"},
    {"tabelle_conti", "TABELLA_CONTI"},
}};

} // namespace

QString codeTableFor(const QString& windowName)
{
    for (const CodeTable& t : kCodeTables)
        if (windowName.compare(QLatin1String(t.window), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(t.table);
    return {};
}

bool codeInUse(Database& db, const QString& table, const QString& code, qint64 ignoreRowId)
{
    const QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE AND rowid <> ? LIMIT 1")
                            .arg(Database::quoteName(table));
    return db.scalar(sql, {code, ignoreRowId}).isValid();
}

bool controllaCodiceIn(const QString& table, qint64 ignoreRowId)
{
    Database* db = state().DB_PRINCIPALE;
    if (table.isEmpty() || !db || !db->tableExists(table))
        return false;
    if (!codeInUse(*db, table, state().CODICE_CORRENTE, ignoreRowId))
        return false;
    msg().show(QString::fromUtf8(kMsgCodiceEsistente), MsgIcon::Error);
    state().CODICE_DOPPIO = true;
    return true;
}

bool controllaCodice(const QString& windowName, qint64 ignoreRowId)
{
    return controllaCodiceIn(codeTableFor(windowName), ignoreRowId);
}

} // namespace qv
