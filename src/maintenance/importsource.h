#pragma once
// Where imported rows come from: a table of another program's archive, read row by row. The
// import and the whole-archive migration see only this interface; a dBase file (shapelib), an
// Access archive (libmdb) and an in-memory table (tests) stand behind it.
//
// Values of a row, by the field's kind:
//   Text     QString, already decoded from the file's code page
//   Integer  qint64
//   Number   QString holding the exact figure in canonical form ("1234.50", "-0.5"), never a
//            double, so that an amount keeps every digit it was written with
//   Date     QDate, or QDateTime when the value carries a time of day
//   Logical  bool
//   Binary   QByteArray
// A missing value (NULL) is an invalid QVariant.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace qv {

struct SourceField {
    enum class Kind { Text, Integer, Number, Date, Logical, Binary };
    QString name;
    Kind kind = Kind::Text;
    int size = 0;   // characters of a text field as the source declares it; 0 when unknown
};

class TableSource {
public:
    virtual ~TableSource() = default;

    // The tables the source offers, in its own order. A dBase file is one table.
    virtual QStringList tables() const = 0;
    // Makes `table` the table that fields(), rowCount() and next() read, from its first row.
    // False with error() set when it cannot be read.
    virtual bool openTable(const QString& table) = 0;
    virtual QList<SourceField> fields() const = 0;
    // Rows of the open table (an estimate where deleted rows are skipped).
    virtual qint64 rowCount() const = 0;
    // Reads the next row into *row (one value per field, in field order); false at the end or
    // when the source failed (error() then says why).
    virtual bool next(QVariantList* row) = 0;
    QString error() const { return m_error; }

protected:
    QString m_error;
};

// A source held in memory: the tests' stand-in for a file.
class MemorySource : public TableSource {
public:
    struct Table {
        QString name;
        QList<SourceField> fields;
        QList<QVariantList> rows;
    };
    explicit MemorySource(QList<Table> tables) : m_tables(std::move(tables)) {}

    QStringList tables() const override;
    bool openTable(const QString& table) override;
    QList<SourceField> fields() const override;
    qint64 rowCount() const override;
    bool next(QVariantList* row) override;

private:
    QList<Table> m_tables;
    int m_current = -1;
    qsizetype m_row = 0;
};

// The character sets a dBase file may be written in, as the window offers them. Automatic reads
// the file's own mark (its language byte or a .cpg file beside it).
enum class DbfEncoding { Automatic, Windows1252, Dos850, Dos437, Utf8 };

// How a dBase file's text is read: the code page, where it came from, and the warning to show
// when the file declares none and some of its text reads otherwise in the other likely one.
struct DbfReading {
    enum class Origin { Chosen, Declared, Guessed };
    QString charset;                  // iconv name: "CP1252", "CP850", ...
    Origin origin = Origin::Chosen;
    QString warning;                  // Italian; empty when there is nothing to warn about
};

// A dBase III or IV file: one table named as the file without its extension. Deleted records
// are skipped. Text is decoded from the file's code page with iconv; a character field is one
// line (a control character inside becomes a space). A file that holds fewer records than its
// header declares is refused ("troncato o danneggiato") before anything is read by that count.
// *reading (when given) says how the text is read.
std::unique_ptr<TableSource> openDbfSource(const QString& path, DbfEncoding encoding, QString* error,
                                           DbfReading* reading = nullptr);
// "Windows (1252)", "DOS (850)", "DOS (437)": a code page as the window names it.
QString dbfEncodingCaption(const QString& charset);

// The iconv name of the code page a dBase file declares: its .cpg text ("1252", "UTF-8") or
// shapelib's "LDID/n" for the language byte n. Empty when the file declares none.
QString dbfCharset(const QString& declared);

// An Access archive (.mdb) read through libmdb. tables() leaves out the system tables, whose
// names begin with "MSys".
std::unique_ptr<TableSource> openAccessSource(const QString& path, QString* error);

} // namespace qv
