#pragma once
// Labels: sheets of equal labels for the customers and for the articles, each label filled from
// one record of its table.
//
// A label project (a small JSON file, ".lbl") gives the sheet (page size, rows, columns, margins,
// label size, gaps), the text lines with {FIELD} placeholders, the font, and optionally the
// barcode of a field and a picture field. The program ships one project per kind; the user's
// edited project lives in the data folder under the same name.
//
// Labels run row by row: left to right, then down; a full sheet goes on on a new page.
// A placeholder takes the record's value: a NULL prints empty, a picture field prints nothing
// as text (a picture is drawn only when the project names it as its picture), a name that is not
// a field of the table stays as written, so that a typing error shows on the label.

#include "platform/drawing/printfont.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace qv {

class Database;
class DrawingSurface;
class Statement;

enum class LabelKind { Clienti, Articoli };

struct LabelProject {
    QString titolo;
    QSizeF pagina{210, 297};        // sheet, mm
    int righe = 8;                  // labels down the sheet
    int colonne = 3;                // labels across the sheet
    double margineSopra = 0;        // mm from the top edge to the first row
    double margineSinistro = 0;     // mm from the left edge to the first column
    QSizeF etichetta{70, 37};       // one label, mm
    double spazioOrizzontale = 0;   // mm between two columns
    double spazioVerticale = 0;     // mm between two rows
    double rientro = 4;             // mm of blank inside the label's edge
    PrintFont carattere;
    QStringList righeTesto;         // the text lines, with {FIELD} placeholders
    QString campoCodiceBarre;       // field whose barcode (Code 128) closes the label; empty: none
    double altezzaCodiceBarre = 12; // mm
    QString campoImmagine;          // picture field drawn at the label's right; empty: none

    int perPagina() const { return righe * colonne; }
    bool operator==(const LabelProject&) const = default;
};

// The projects the program ships for each kind (A4, 3 x 8 for customers; 2 x 7 with the barcode
// of the article code for articles).
LabelProject defaultLabelProject(LabelKind kind);
// The file name of each kind's project ("Predefinito_Label_Clienti.lbl", ...).
QString labelProjectFileName(LabelKind kind);
// The table each kind reads.
QString labelTable(LabelKind kind);

QByteArray labelProjectToJson(const LabelProject& project);
// nullopt with an Italian reason when the text is not a project.
std::optional<LabelProject> labelProjectFromJson(const QByteArray& json, QString* reason = nullptr);

// Why a project cannot print (empty when it can): sizes that are not positive, labels that do
// not fit on the sheet, too many rows or columns.
QString checkLabelProject(const LabelProject& project);

// Reading a project: the user's file in the data folder when there is one, else the shipped one,
// else the built-in one. A user's file that cannot be read is reported (`warning`) and the
// shipped project takes its place; the file itself is left as it is.
struct LoadedLabelProject {
    LabelProject project;
    QString path;      // the file read; empty for the built-in project
    QString warning;   // the Italian message to show, when the user's file was not usable
};
LoadedLabelProject loadLabelProject(LabelKind kind, const QString& userPath, const QString& shippedPath);

// Writes the project in one step (a failed write leaves the old file whole); empty on success,
// else the Italian message with its cause.
QString saveLabelProject(const LabelProject& project, const QString& path);

// Where the label of a given index (0 = first) falls: its page, row and column (from 0) and its
// rectangle on the sheet in mm.
struct LabelSlot {
    int page = 0;
    int row = 0;
    int column = 0;
    QRectF rect;
    bool operator==(const LabelSlot&) const = default;
};
LabelSlot labelSlot(const LabelProject& project, qint64 index);

// One record's values, by upper-case field name: text already written as it prints (numbers as
// stored, dates dd/MM/yyyy, yes/no as "Sì"/"No"), a picture as its bytes, a NULL as an invalid
// QVariant.
using LabelValues = QHash<QString, QVariant>;

// The placeholders of a line ({CODICE} -> "CODICE"), upper-cased, in order.
QStringList labelPlaceholders(const QString& line);
// Every field a project reads: the placeholders, the barcode field, the picture field.
QStringList labelFields(const LabelProject& project);
// A line with its placeholders replaced by the record's values.
QString substituteLabelLine(const QString& line, const LabelValues& values);
// The lines a label prints: each line substituted; a line made only of placeholders that are all
// empty is left out, so that a missing company name leaves no blank line on the envelope.
QStringList labelLines(const LabelProject& project, const LabelValues& values);

// Draws one label into its rectangle: the lines from the top (each cut to the label's width,
// those that do not fit in its height left out), the barcode across its bottom, the picture at
// its right.
void drawLabel(DrawingSurface& surface, const LabelProject& project, const QRectF& rect, const LabelValues& values);

// The records of a table, read one at a time in table order, with only the fields a project
// reads. Field names are checked against the table's own columns before any SQL is written.
class LabelSource {
public:
    LabelSource(Database& db, const QString& table, const QStringList& fields);
    ~LabelSource();
    LabelSource(const LabelSource&) = delete;
    LabelSource& operator=(const LabelSource&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    qint64 count() const { return m_count; }
    // The table's columns (the fields a project may name).
    QStringList columns() const { return m_columns; }
    // The next record into `values`; false at the end (or on an error: see error()).
    bool next(LabelValues& values);

private:
    enum class Kind { Text, Integer, Number, Date, YesNo, Picture };
    Database& m_db;
    QStringList m_columns;
    QStringList m_fields;
    QList<Kind> m_kinds;
    std::unique_ptr<Statement> m_stmt;
    qint64 m_count = 0;
    QString m_error;
};

// A long run tells its progress (labels done, all labels) and stops when this returns false.
using LabelProgress = std::function<bool(qint64 done, qint64 total)>;

struct LabelRun {
    enum class Outcome { Done, Stopped, Empty, Failed };
    Outcome outcome = Outcome::Done;
    qint64 labels = 0;
    QString error;   // Italian, for Failed
};

// Draws every record of the source as a label, page after page, and ends the document.
LabelRun drawLabels(DrawingSurface& surface, const LabelProject& project, LabelSource& source,
                    const LabelProgress& progress = {});

// The labels of the table in a PDF file: written beside it under a temporary name and moved into
// place at the end, so that a stopped or failed run leaves no file (and any older file whole).
LabelRun writeLabelsPdf(Database& db, const LabelProject& project, const QString& table,
                        const QString& fileName, const LabelProgress& progress = {});

// The first `count` records of the table with all their fields: the samples a designer shows.
QList<LabelValues> readLabelSamples(Database& db, const QString& table, int count, QString* error = nullptr);
// The fields of the table a project may name, and those of them that hold pictures.
QStringList labelColumns(Database& db, const QString& table);
QStringList labelPictureColumns(Database& db, const QString& table);

// The first sheet as a designer shows it: the outline of every label of the sheet, and the
// samples drawn in the first ones.
void drawLabelSheetPreview(DrawingSurface& surface, const LabelProject& project, const QList<LabelValues>& samples);

// The message of an empty table.
inline constexpr const char* kNoLabels = "Nessuna etichetta da stampare: l'archivio è vuoto.";

} // namespace qv
