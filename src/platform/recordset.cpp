#include "platform/recordset.h"

#include <QRegularExpression>

namespace qv {

namespace {

bool looksLikeSql(const QString& s)
{
    return s.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
}

// "SELECT * FROM T rest", or "SELECT a, b FROM T rest" with plain field names, on a single
// table: gives T, the fields (empty for "*") and rest; false for anything else.
bool singleTableSelect(const QString& sql, QString* table, QStringList* fields, QString* rest)
{
    static const QRegularExpression re(
        QStringLiteral(R"re(^\s*SELECT\s+(\*|[\w\[\]\s,]+?)\s+FROM\s+(?:\[([^\]]+)\]|"([^"]+)"|(\w+))(.*)$)re"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return false;
    const QString r = m.captured(5);
    static const QRegularExpression bad(QStringLiteral(R"(^\s*,|\bJOIN\b|\bUNION\b|\bGROUP\s+BY\b|\bDISTINCT\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    if (r.contains(bad))
        return false;
    fields->clear();
    const QString cols = m.captured(1).trimmed();
    if (cols != QLatin1String("*")) {
        static const QRegularExpression plain(QStringLiteral(R"(^\[?(\w+)\]?$)"));
        for (const QString& c : cols.split(QLatin1Char(','))) {
            const auto pm = plain.match(c.trimmed());
            if (!pm.hasMatch() || pm.captured(1).compare(QLatin1String("DISTINCT"), Qt::CaseInsensitive) == 0)
                return false;
            *fields << pm.captured(1);
        }
    }
    *table = m.captured(2) + m.captured(3) + m.captured(4);
    *rest = r;
    return true;
}

} // namespace

RecordSet::RecordSet(Database* db)
    : m_db(db)
{
}

void RecordSet::setRecordSource(const QString& tableOrSql, const QVariantList& params)
{
    m_source = tableOrSql;
    m_params = params;
    m_table.clear();
    m_keyed = false;
    QString table, rest;
    m_keyFields.clear();
    if (!looksLikeSql(tableOrSql)) {
        table = tableOrSql.trimmed();
        rest = QStringLiteral(" ORDER BY rowid");
    } else if (!singleTableSelect(tableOrSql, &table, &m_keyFields, &rest)) {
        return;
    } else if (!rest.contains(QRegularExpression(QStringLiteral("\\border\\s+by\\b"),
                                                 QRegularExpression::CaseInsensitiveOption))) {
        // Without an order of its own a selection is in table order: SQLite alone may answer
        // through an index, in that index's order.
        const QRegularExpression limit(QStringLiteral("\\blimit\\b"), QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch m = limit.match(rest);
        if (m.hasMatch())
            rest.insert(m.capturedStart(), QStringLiteral("ORDER BY rowid "));
        else
            rest += QStringLiteral(" ORDER BY rowid");
    }
    const QString real = m_db ? m_db->tableName(table) : QString();
    if (real.isEmpty())
        return; // the error shows at refresh
    m_table = real;
    m_keyed = true;
    const QString q = Database::quoteName(real);
    m_keySql = QStringLiteral("SELECT %1.rowid FROM %1 %2").arg(q, rest);
    QStringList quoted;
    for (const QString& f : m_keyFields)
        quoted << Database::quoteName(f);
    m_selectSql = QStringLiteral("SELECT %2 FROM %1 WHERE rowid=?")
                      .arg(q, quoted.isEmpty() ? QStringLiteral("*") : quoted.join(QLatin1Char(',')));
}

void RecordSet::setTable(const QString& table, const QString& where, const QVariantList& params,
                         const QString& orderBy)
{
    QString sql = QStringLiteral("SELECT * FROM %1").arg(Database::quoteName(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + (orderBy.isEmpty() ? QStringLiteral("rowid") : orderBy);
    setRecordSource(sql, params);
}

bool RecordSet::runQuery()
{
    m_error.clear();
    m_ids.clear();
    m_rows.clear();
    m_columns.clear();
    m_colIndex.clear();
    m_loadedId = -1;
    m_current.clear();
    m_mode = EditMode::None;
    if (!m_db) {
        m_error = QStringLiteral("Nessun archivio aperto");
        return false;
    }
    if (m_keyed) {
        m_columns = m_keyFields.isEmpty() ? m_db->columns(m_table) : m_keyFields;
        Statement st(m_db->handle(), m_keySql);
        // The error leads with its cause in Italian, as every error of the archive does.
        if (!st.ok() || !st.bind(m_params)) {
            m_error = sqlErrorText(st.errorCode(), st.error());
            return false;
        }
        while (st.step())
            m_ids.push_back(st.int64(0));
        if (st.failed()) {
            m_error = sqlErrorText(st.errorCode(), st.error());
            m_ids.clear();
            return false;
        }
    } else {
        if (!looksLikeSql(m_source)) {
            m_error = QStringLiteral("Tabella inesistente: %1").arg(m_source);
            return false;
        }
        SqlRows r = m_db->query(m_source, m_params);
        if (!r.ok) {
            m_error = r.error;
            return false;
        }
        m_columns = r.columns;
        m_rows = std::move(r.rows);
    }
    for (int i = 0; i < m_columns.size(); ++i)
        m_colIndex.insert(m_columns.at(i).toLower(), i);
    return true;
}

bool RecordSet::refresh()
{
    const bool ok = runQuery();
    m_pos = recordCount() > 0 ? 0 : -1;
    return ok;
}

bool RecordSet::requery()
{
    const qint64 id = currentRowId();
    const int oldPos = m_pos;
    const bool ok = runQuery();
    m_pos = recordCount() > 0 ? 0 : -1;
    if (m_keyed && id >= 0) {
        for (size_t i = 0; i < m_ids.size(); ++i)
            if (m_ids[i] == id) {
                m_pos = int(i);
                return ok;
            }
    }
    if (oldPos >= 0 && recordCount() > 0)
        m_pos = qMin(oldPos, recordCount() - 1);
    return ok;
}

bool RecordSet::setPosition(int pos)
{
    if (pos < 0 || pos >= recordCount())
        return false;
    m_pos = pos;
    return true;
}

void RecordSet::moveFirst()
{
    m_pos = recordCount() > 0 ? 0 : -1;
}

void RecordSet::moveLast()
{
    m_pos = recordCount() - 1;
}

void RecordSet::moveNext()
{
    if (m_pos < recordCount())
        ++m_pos;
}

void RecordSet::movePrevious()
{
    if (m_pos >= 0)
        --m_pos;
}

bool RecordSet::findFirst(const QString& field, const QVariant& value)
{
    const QString wanted = value.toString().trimmed();
    const int saved = m_pos;
    for (int i = 0; i < recordCount(); ++i) {
        m_pos = i;
        if (this->value(field).toString().trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    m_pos = saved;
    return false;
}

bool RecordSet::findRowId(qint64 rowId)
{
    if (!m_keyed)
        return false;
    for (size_t i = 0; i < m_ids.size(); ++i)
        if (m_ids[i] == rowId) {
            m_pos = int(i);
            return true;
        }
    return false;
}

int RecordSet::colIndex(const QString& field) const
{
    return m_colIndex.value(field.toLower(), -1);
}

qint64 RecordSet::currentRowId() const
{
    if (!m_keyed || m_pos < 0 || m_pos >= int(m_ids.size()))
        return -1;
    return m_ids[size_t(m_pos)];
}

bool RecordSet::ensureLoaded() const
{
    if (m_pos < 0 || m_pos >= recordCount())
        return false;
    if (!m_keyed)
        return true;
    const qint64 id = m_ids[size_t(m_pos)];
    if (id == m_loadedId)
        return true;
    m_current = QVariantList();
    for (int i = 0; i < m_columns.size(); ++i)
        m_current << QVariant();
    Statement* st = m_db->cached(m_selectSql);
    if (st && st->bind(1, id) && st->step()) {
        const int n = qMin(st->columnCount(), int(m_columns.size()));
        for (int i = 0; i < n; ++i)
            m_current[i] = st->value(i);
    }
    if (st)
        st->reset();
    m_loadedId = id;
    return true;
}

QVariant RecordSet::value(const QString& field) const
{
    const int i = colIndex(field);
    if (i < 0)
        return {};
    if (m_mode != EditMode::None)
        return m_buffer.value(i);
    if (!ensureLoaded())
        return {};
    return m_keyed ? m_current.value(i) : m_rows[size_t(m_pos)].value(i);
}

bool RecordSet::setValue(const QString& field, const QVariant& v)
{
    const int i = colIndex(field);
    if (i < 0 || m_mode == EditMode::None) {
        m_error = i < 0 ? QStringLiteral("Campo inesistente: %1").arg(field)
                        : QStringLiteral("Il record non è in modifica");
        return false;
    }
    m_buffer[i] = storedValue(v);
    m_dirty[size_t(i)] = true;
    return true;
}

bool RecordSet::addNew()
{
    if (!isUpdatable()) {
        m_error = QStringLiteral("Origine dati non modificabile");
        return false;
    }
    if (m_columns.isEmpty()) {
        m_columns = m_keyFields.isEmpty() ? m_db->columns(m_table) : m_keyFields;
        for (int i = 0; i < m_columns.size(); ++i)
            m_colIndex.insert(m_columns.at(i).toLower(), i);
    }
    m_buffer = QVariantList();
    for (int i = 0; i < m_columns.size(); ++i)
        m_buffer << QVariant();
    m_dirty.assign(size_t(m_columns.size()), false);
    m_mode = EditMode::AddNew;
    return true;
}

bool RecordSet::edit()
{
    if (!isUpdatable() || !ensureLoaded()) {
        m_error = isUpdatable() ? QStringLiteral("Nessun record corrente") : QStringLiteral("Origine dati non modificabile");
        return false;
    }
    m_buffer = m_current;
    m_dirty.assign(size_t(m_columns.size()), false);
    m_mode = EditMode::Edit;
    return true;
}

bool RecordSet::update()
{
    if (m_mode == EditMode::None) {
        m_error = QStringLiteral("Il record non è in modifica");
        return false;
    }
    QStringList names;
    QVariantList values;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_dirty[size_t(i)]) {
            names << Database::quoteName(m_columns.at(i));
            values << m_buffer.at(i);
        }
    }
    const QString q = Database::quoteName(m_table);
    if (m_mode == EditMode::AddNew) {
        QString sql;
        if (names.isEmpty()) {
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(q);
        } else {
            QStringList marks;
            for (int i = 0; i < names.size(); ++i)
                marks << QStringLiteral("?");
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(q, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        }
        if (!m_db->exec(sql, values)) {
            m_error = m_db->lastError();
            return false;
        }
        m_ids.push_back(m_db->lastInsertRowId());
        m_pos = int(m_ids.size()) - 1;
    } else {
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString& n : names)
                sets << n + QStringLiteral("=?");
            values << currentRowId();
            if (!m_db->exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(q, sets.join(QLatin1Char(','))), values)) {
                m_error = m_db->lastError();
                return false;
            }
        }
    }
    m_mode = EditMode::None;
    m_loadedId = -1;
    return true;
}

void RecordSet::cancelUpdate()
{
    m_mode = EditMode::None;
    m_buffer.clear();
}

bool RecordSet::remove()
{
    const qint64 id = currentRowId();
    if (id < 0) {
        m_error = isUpdatable() ? QStringLiteral("Nessun record corrente") : QStringLiteral("Origine dati non modificabile");
        return false;
    }
    if (!m_db->exec(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(Database::quoteName(m_table)), {id})) {
        m_error = m_db->lastError();
        return false;
    }
    m_ids.erase(m_ids.begin() + m_pos);
    m_loadedId = -1;
    m_mode = EditMode::None;
    return true;
}

} // namespace qv
