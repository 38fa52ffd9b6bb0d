#pragma once
// Print layouts: where each printed element of a fiscal document or a quote lands on the page.
// A layout is a named row of MODULO_FATT (fiscal documents) or MODULO_PREV (quotes) holding one
// pair of coordinates (top, left) per element, in whole millimetres from the top-left corner of
// the sheet. Every row also carries the name of the layout chosen for printing (ID_MODULO), so
// any row tells the current choice. A layout is used only once its coordinates are on the sheet
// and leave room for the rows (layoutProblem()): reading checks it, and so does the editor.
//
// A family of layouts is a LayoutKind, the fiscal documents' or the quotes' (the table of
// document kinds says which one each kind prints with). The elements of each family, their
// fields, editor captions and default values are one table (layoutElements()): the editor
// windows, "Applica valori predefiniti", the seed rows and the loader all read it. Every statement binds its values; a failure returns the Italian message
// (cause first, then the technical detail) and changes nothing.

#include "documents/documentkind.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qv {

class Database;

// A point of the page, in whole millimetres.
struct LayoutPoint {
    int top = 0;    // Y, from the top edge
    int left = 0;   // X, from the left edge
    bool operator==(const LayoutPoint&) const = default;
};

// One layout as the print routines use it. A quote layout leaves the elements it does not have
// (customer fiscal code and VAT number, document number, VAT summary, taxable and tax totals)
// at 0. A coordinate stored empty (NULL) reads as 0.
struct PrintLayout {
    QString name;            // MODULO
    QString model;           // MODELLO: "FISCALE" or "PREVENTIVO"
    QString chosen;          // ID_MODULO

    LayoutPoint company;          // ESERC: company name
    LayoutPoint companyStreet;    // RSOC
    LayoutPoint companyPhone;     // TEL
    LayoutPoint companyTown;      // LOCAZ
    LayoutPoint companyTaxIds;    // PIVA
    LayoutPoint customerCompany;  // RAGIONECLITOP / RAGIONECLILEFT
    LayoutPoint customerSurname;  // COGNCLI
    LayoutPoint customerName;     // NOMECLI
    LayoutPoint customerStreet;   // INDCLI
    LayoutPoint customerTown;     // CITTA
    LayoutPoint customerFiscalCode; // CFCLI (fiscal only)
    LayoutPoint customerVat;      // PIVACLI (fiscal only)
    LayoutPoint documentType;     // TIPODOC (quotes: "preventivo del " and the date)
    LayoutPoint date;             // DATA (quotes: the delivery date)
    LayoutPoint number;           // NRO (fiscal only)
    LayoutPoint firstRow;         // QT_TOP: Y of the first body row; QT_LEFT: quantity column
    int codeLeft = 0;             // COD_LEFT
    int descriptionLeft = 0;      // DESCR_LEFT
    int unitPriceLeft = 0;        // UNIT_LEFT
    int rowTotalLeft = 0;         // TOT_LEFT
    int vatLeft = 0;              // IVA_LEFT (quotes: the row table's right edge is at + 18)
    LayoutPoint vatSummary;       // TOTALIVA (fiscal only)
    LayoutPoint taxable;          // IMPONIB (fiscal only)
    LayoutPoint tax;              // IMPOSTA (fiscal only)
    LayoutPoint total;            // TOTALE

    bool operator==(const PrintLayout&) const = default;

    // A coordinate by its field name (without regard to case); null for a field of no layout.
    int* coordinate(const QString& field);
    const int* coordinate(const QString& field) const;
};

// One element of a family: its editor caption(s), its fields and default values. An element
// with only a left (a column) or only a top has an empty name for the other field.
struct LayoutElement {
    QString caption;         // "Nome esercizio"
    QString topField;        // "ESERC_TOP", or empty
    QString leftField;       // "ESERC_LEFT", or empty
    int defaultTop = 0;
    int defaultLeft = 0;
    QString leftCaption;     // a second caption for the left box when it has one of its own ("Qt")
};

const std::vector<LayoutElement>& layoutElements(LayoutKind family);
// Every coordinate field of the family, in editor order (top before left).
QStringList layoutFields(LayoutKind family);

QString layoutTable(LayoutKind family);   // "MODULO_FATT" / "MODULO_PREV"
QString layoutModel(LayoutKind family);   // "FISCALE" / "PREVENTIVO"

inline constexpr int kMaxCoordinate = 999;

// Why a layout cannot be printed on a sheet of `pageMm` millimetres: the first field at fault
// and the reason in Italian, naming the element by its editor caption and its field. Checked:
// every coordinate on the sheet (from 0 to less than its width or height); the first body row
// at least 6 mm from the top (its column titles and rule stand above it) and above the end of
// the rows (fiscal: at least 30 mm above the VAT summary, so that the delivery note too has room;
// quotes: 12 mm above the total); the row table's right edge (IVA_LEFT + 18) and the row total's
// rule (TOT_LEFT + 23) on the sheet; the totals box (TOTALE_TOP + 10) on the sheet.
struct LayoutProblem {
    QString field;           // "QT_TOP"
    QString reason;          // "la coordinata y di "Prima riga corpo doc," (QT_TOP) è 999 mm, ..."
};
std::optional<LayoutProblem> layoutProblem(LayoutKind family, const PrintLayout& layout, QSizeF pageMm);
// The sheet every document is composed on.
QSizeF layoutPageMm();
// The message of a layout that cannot be printed: "Il modulo di stampa "X" non si può usare: ..."
QString layoutProblemMessage(const QString& name, const LayoutProblem& problem);

// The names that the editors refuse to delete: "Predefinito" in both families, also
// "Preventivo senza intestazione" for quotes. The comparison is exact: case and blanks count.
QStringList protectedLayoutNames(LayoutKind family);
bool isProtectedLayout(LayoutKind family, const QString& name);

// The layout named name with every coordinate at its default value.
PrintLayout defaultLayout(LayoutKind family, const QString& name = QStringLiteral("Predefinito"));
// "Applica valori predefiniti": every coordinate of the family back to its default; the name,
// the family stamp and the chosen layout are kept.
void applyDefaults(LayoutKind family, PrintLayout& layout);

// Brings the layout tables to what printing needs; run at every start beside the other store
// upgrades, in one transaction (it changes nothing on an archive that has them): the tables and
// their index on MODULO when missing, and the protected layouts when no row has their exact
// name, seeded with the default values. A seeded row takes the current choice of its table
// (the ID_MODULO of its first row), or "Predefinito" in a table that had none.
struct LayoutStoreUpgrade {
    bool ok = true;
    QString error;           // Italian, cause first
};
LayoutStoreUpgrade upgradeLayoutStore(Database& db);

// The names of the family's layouts (rows stamped with the family's model), in table order.
struct LayoutList {
    bool ok = true;
    QString error;
    QStringList names;
};
LayoutList listLayouts(Database& db, LayoutKind family);

// Chooses the layout for printing: the name, trimmed, is written into ID_MODULO of every row of
// the family's table. For quotes, the heading is printed exactly when the trimmed name is
// "Predefinito".
struct LayoutChoice {
    bool ok = true;
    QString error;
    QString name;            // as stored (trimmed)
    bool quoteHeading = false;
};
LayoutChoice chooseLayout(Database& db, LayoutKind family, const QString& name);
// The chosen layout's name: ID_MODULO of the table's first row, trimmed (empty when none).
QString chosenLayoutName(Database& db, LayoutKind family);

// Reads a layout by name (trimmed, without regard to case; the first such row in table order).
// A layout that cannot be found is an error with its Italian message, never a silent default;
// so is a stored coordinate that is not a whole number from 0 to kMaxCoordinate, and a layout
// with a layoutProblem() on the sheet (the message names the field).
struct LayoutRead {
    std::optional<PrintLayout> layout;
    qint64 rowid = 0;
    QString error;           // "Il modulo di stampa "X" non è stato trovato ..." or a read failure
    bool ok() const { return layout.has_value(); }
};
LayoutRead readLayout(Database& db, LayoutKind family, const QString& name);
// The chosen layout (chosenLayoutName()); no choice at all is reported as well.
LayoutRead readChosenLayout(Database& db, LayoutKind family);

QString layoutNotFoundMessage(const QString& name);

// Stores a layout: a new row when rowid is 0, else the row with that rowid. The family's stamp
// is written into MODELLO whatever the layout holds; an empty name is refused. Returns the
// rowid written, 0 on failure with *error set.
qint64 storeLayout(Database& db, LayoutKind family, const PrintLayout& layout, qint64 rowid, QString* error);

} // namespace qv
