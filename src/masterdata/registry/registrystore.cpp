#include "masterdata/registry/registrystore.h"

#include "platform/database.h"

namespace qv::registry {

namespace {

// The surnames a group can hold, as a range the index serves. The columns compare without
// regard to case (ASCII letters fold to lower case), so "x" <= COGNOME < "y" holds every
// surname beginning with x or X. A surname beginning with a character beyond ASCII is read
// by every group and placed by treeGroupOf(), so that the tree lists it where it always did.
QString groupRange(int group)
{
    static const QString kBeyondAscii = QStringLiteral(" OR COGNOME >= char(128)");
    if (group == 0)   // "A" also holds the companies: a missing, empty or blank surname
        return QStringLiteral("COGNOME IS NULL OR COGNOME < '!' OR (COGNOME >= 'a' AND COGNOME < 'b')") + kBeyondAscii;
    if (group >= 1 && group <= 25) {
        const QChar from(char16_t(u'a' + group));
        const QChar to(char16_t(u'a' + group + 1));   // 'z' + 1 is '{'
        return QStringLiteral("(COGNOME >= '%1' AND COGNOME < '%2')").arg(from, to) + kBeyondAscii;
    }
    // "Altri": digits, signs, control characters and anything else
    return QStringLiteral("(COGNOME > '' AND COGNOME < ' ') OR (COGNOME >= '!' AND COGNOME < 'a') OR COGNOME >= '{'");
}

QString quoted(const QString& table)
{
    // The table is one of the three registry tables, never user input.
    return Database::quoteName(table);
}

} // namespace

QString listQuery(const QString& table)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY cognome, nome, rowid").arg(quoted(table));
}

QString recordQuery(const QString& table)
{
    return QStringLiteral("SELECT * FROM %1 WHERE CODICE = ?").arg(quoted(table));
}

std::optional<qint64> rowIdOfCode(Database& db, const QString& table, const QString& codice)
{
    const QVariant id = db.scalar(QStringLiteral("SELECT rowid FROM %1 WHERE CODICE = ? LIMIT 1").arg(quoted(table)), {codice});
    if (!id.isValid())
        return std::nullopt;
    return id.toLongLong();
}

std::array<bool, kTreeGroups> groupsWithRecords(Database& db, const QString& table)
{
    std::array<bool, kTreeGroups> out{};
    for (int g = 0; g < kTreeGroups; ++g) {
        // The ASCII part of a range is one index seek.
        QString range = groupRange(g);
        range.remove(QStringLiteral(" OR COGNOME >= char(128)"));
        out[size_t(g)] = db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(quoted(table), range)).isValid();
    }
    // Surnames beyond ASCII are rare (imports): each is placed where treeGroupOf() puts it.
    const SqlRows rest = db.query(QStringLiteral("SELECT COGNOME FROM %1 WHERE COGNOME >= char(128)").arg(quoted(table)));
    for (const QVariantList& row : rest.rows)
        out[size_t(treeGroupIndex(row.value(0).toString()))] = true;
    return out;
}

QList<TreeRecord> readTreeGroup(Database& db, const QString& table, int group)
{
    QList<TreeRecord> out;
    if (group < 0 || group >= kTreeGroups)
        return out;
    const SqlRows r = db.query(QStringLiteral("SELECT COGNOME, NOME, CODICE, RAG_SOC FROM %1 WHERE %2 "
                                              "ORDER BY cognome, nome, rowid")
                                   .arg(quoted(table), groupRange(group)));
    out.reserve(qsizetype(r.rows.size()));
    for (const QVariantList& row : r.rows) {
        const QString cognome = row.value(0).toString();
        if (treeGroupIndex(cognome) != group)
            continue;
        out.append({cognome, row.value(1).toString(), row.value(2).toString(), row.value(3).toString()});
    }
    return out;
}

std::optional<int> groupOfCode(Database& db, const QString& table, const QString& codice)
{
    const SqlRows r = db.query(QStringLiteral("SELECT COGNOME FROM %1 WHERE CODICE = ? LIMIT 1").arg(quoted(table)), {codice});
    if (r.rows.empty())
        return std::nullopt;
    return treeGroupIndex(r.rows.front().value(0).toString());
}

} // namespace qv::registry
