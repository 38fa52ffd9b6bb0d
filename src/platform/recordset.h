#pragma once
// A window's data source: a record source (a table, a table with a filter and order, or any
// SELECT), a current record, navigation, and the edit buffer of add-new and edit.
//
// A table source is a keyset cursor: opening it reads only the row ids in order, and the
// current record's fields are read when it becomes current. An SQL source that reads plain
// fields of one table ("SELECT * FROM T ...", "SELECT A, B FROM T ...") is a keyset cursor too
// and can be edited; any other SELECT is read into memory and is read-only.

#include "platform/database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace qv {

class RecordSet {
public:
    enum class EditMode { None, Edit, AddNew };

    explicit RecordSet(Database* db = nullptr);
    void setDatabase(Database* db) { m_db = db; }
    Database* database() const { return m_db; }

    // A table name, or SQL text starting with SELECT. Parameters bind the "?" of the SQL.
    void setRecordSource(const QString& tableOrSql, const QVariantList& params = {});
    // A table with an optional filter (WHERE text with "?") and order (ORDER BY text).
    void setTable(const QString& table, const QString& where = {}, const QVariantList& params = {},
                  const QString& orderBy = {});
    QString recordSource() const { return m_source; }
    QString tableName() const { return m_table; }
    bool isUpdatable() const { return !m_table.isEmpty(); }

    // Runs the record source again and moves to the first record. False on error.
    bool refresh();
    // Re-runs the record source keeping the current record when it still exists.
    bool requery();
    QString lastError() const { return m_error; }

    int recordCount() const { return int(m_keyed ? m_ids.size() : m_rows.size()); }
    bool bof() const { return m_pos < 0 || recordCount() == 0; }
    bool eof() const { return m_pos >= recordCount() || recordCount() == 0; }
    bool isEmpty() const { return recordCount() == 0; }
    int position() const { return m_pos; }
    bool setPosition(int pos);
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    // Moves to the record whose field equals value (text compared without regard to case,
    // blanks trimmed); false and no move when none.
    bool findFirst(const QString& field, const QVariant& value);
    // Moves to the record with this rowid (a record set over one table); false and no move when
    // none.
    bool findRowId(qint64 rowId);

    QStringList fields() const { return m_columns; }
    bool hasField(const QString& field) const { return m_colIndex.contains(field.toLower()); }
    // Field of the current record (or of the edit buffer while editing). Invalid at BOF/EOF.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }
    // Sets a field of the edit buffer; only while editing or adding.
    bool setValue(const QString& field, const QVariant& v);
    qint64 currentRowId() const;

    EditMode editMode() const { return m_mode; }
    bool addNew();
    bool edit();
    // Stores the edit buffer. False, with the buffer and the mode kept, when the store fails.
    bool update();
    void cancelUpdate();
    // Deletes the current record; the position stays, now on the following record.
    bool remove();

private:
    bool ensureLoaded() const;
    bool runQuery();
    int colIndex(const QString& field) const;

    Database* m_db = nullptr;
    QString m_source;
    QVariantList m_params;
    QString m_table;      // updatable base table ("" for read-only SQL)
    QString m_keySql;     // SELECT rowid ... for keyset sources
    QString m_selectSql;  // SELECT * FROM t WHERE rowid=?
    QStringList m_keyFields; // the fields a keyset source selects (empty: all)
    bool m_keyed = false;
    QStringList m_columns;
    QHash<QString, int> m_colIndex;
    std::vector<qint64> m_ids;
    std::vector<QVariantList> m_rows;
    int m_pos = -1;
    mutable qint64 m_loadedId = -1;
    mutable QVariantList m_current;
    EditMode m_mode = EditMode::None;
    QVariantList m_buffer;
    std::vector<bool> m_dirty;
    QString m_error;
};

} // namespace qv
