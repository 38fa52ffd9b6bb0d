/*
 * Stores, checks and seeds the print layouts of the two families, working from two tables.
 * fieldRefs() maps each coordinate field name to a member of PrintLayout. layoutElements() gives
 * each family its ordered elements with their default values, and the field list, the SQL columns,
 * the defaults and the editor order are all derived from it. Reading works in two steps: each
 * stored value is first parsed and range-checked, then the whole layout is checked against the
 * sheet by layoutProblem(). upgradeLayoutStore() first surveys both tables without writing, and
 * only when something is missing does it open one transaction to create the tables, the index and
 * the seed rows.
 */
#include "printing/layouts.h"

#include "platform/database.h"
#include "platform/drawing/surface.h"

namespace qv {

namespace {

// Where each coordinate field lives in a PrintLayout.
struct FieldRef {
    const char* field;
    // Set by P() for an element with a top and a left; `top` then picks which of the point's two
    // ints the field names.
    LayoutPoint PrintLayout::*point = nullptr;
    bool top = false;
    // Set by S() for a column-only field; P() and S() leave exactly one of `point` and `scalar`
    // non-null.
    int PrintLayout::*scalar = nullptr;
};

FieldRef P(const char* field, LayoutPoint PrintLayout::*point, bool top) { return {field, point, top, nullptr}; }
FieldRef S(const char* field, int PrintLayout::*scalar) { return {field, nullptr, false, scalar}; }

// Built once, on the first call, as a function-local static; lookups scan it linearly.
const std::vector<FieldRef>& fieldRefs()
{
    using L = PrintLayout;
    static const std::vector<FieldRef> refs = {
        P("ESERC_TOP", &L::company, true), P("ESERC_LEFT", &L::company, false),
        P("RSOC_TOP", &L::companyStreet, true), P("RSOC_LEFT", &L::companyStreet, false),
        P("TEL_TOP", &L::companyPhone, true), P("TEL_LEFT", &L::companyPhone, false),
        P("LOCAZ_TOP", &L::companyTown, true), P("LOCAZ_LEFT", &L::companyTown, false),
        P("PIVA_TOP", &L::companyTaxIds, true), P("PIVA_LEFT", &L::companyTaxIds, false),
        P("RAGIONECLITOP", &L::customerCompany, true), P("RAGIONECLILEFT", &L::customerCompany, false),
        P("COGNCLI_TOP", &L::customerSurname, true), P("COGNCLI_LEFT", &L::customerSurname, false),
        P("NOMECLI_TOP", &L::customerName, true), P("NOMECLI_LEFT", &L::customerName, false),
        P("INDCLI_TOP", &L::customerStreet, true), P("INDCLI_LEFT", &L::customerStreet, false),
        P("CITTA_TOP", &L::customerTown, true), P("CITTA_LEFT", &L::customerTown, false),
        P("CFCLI_TOP", &L::customerFiscalCode, true), P("CFCLI_LEFT", &L::customerFiscalCode, false),
        P("PIVACLI_TOP", &L::customerVat, true), P("PIVACLI_LEFT", &L::customerVat, false),
        P("TIPODOC_TOP", &L::documentType, true), P("TIPODOC_LEFT", &L::documentType, false),
        P("DATA_TOP", &L::date, true), P("DATA_LEFT", &L::date, false),
        P("NRO_TOP", &L::number, true), P("NRO_LEFT", &L::number, false),
        P("QT_TOP", &L::firstRow, true), P("QT_LEFT", &L::firstRow, false),
        S("COD_LEFT", &L::codeLeft), S("DESCR_LEFT", &L::descriptionLeft), S("UNIT_LEFT", &L::unitPriceLeft),
        S("TOT_LEFT", &L::rowTotalLeft), S("IVA_LEFT", &L::vatLeft),
        P("TOTALIVA_TOP", &L::vatSummary, true), P("TOTALIVA_LEFT", &L::vatSummary, false),
        P("IMPONIB_TOP", &L::taxable, true), P("IMPONIB_LEFT", &L::taxable, false),
        P("IMPOSTA_TOP", &L::tax, true), P("IMPOSTA_LEFT", &L::tax, false),
        P("TOTALE_TOP", &L::total, true), P("TOTALE_LEFT", &L::total, false),
    };
    return refs;
}

// Captions are read as UTF-8 because some carry accented letters ("Città"); field names are plain
// ASCII, read as Latin-1. A missing leftCaption becomes an empty string.
LayoutElement E(const char* caption, const char* top, const char* left, int defTop, int defLeft,
                const char* leftCaption = "")
{
    return {QString::fromUtf8(caption), QString::fromLatin1(top), QString::fromLatin1(left), defTop, defLeft,
            QString::fromUtf8(leftCaption)};
}

// A NULL column becomes a null QString, so a missing name or choice reads as empty.
QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

const QString kPredefinito = QStringLiteral("Predefinito");
const QString kSenzaIntestazione = QStringLiteral("Preventivo senza intestazione");

} // namespace

// Searches fieldRefs() case-insensitively, so "qt_top" yields &firstRow.top. The pointer points
// into this object and is null for a name with no FieldRef.
int* PrintLayout::coordinate(const QString& field)
{
    for (const FieldRef& r : fieldRefs()) {
        if (field.compare(QLatin1String(r.field), Qt::CaseInsensitive) != 0)
            continue;
        // The scalar is checked first because a column-only entry has a null `point`, and
        // dereferencing it would be undefined.
        if (r.scalar)
            return &(this->*r.scalar);
        LayoutPoint& p = this->*r.point;
        return r.top ? &p.top : &p.left;
    }
    return nullptr;
}

const int* PrintLayout::coordinate(const QString& field) const
{
    // The non-const lookup only finds the address and writes nothing, so casting away const to
    // reuse it is harmless here.
    return const_cast<PrintLayout*>(this)->coordinate(field);
}

// Any family other than Fiscal gets the quote table. The quote table splits QT into a top-only and
// a left-only element and has no CFCLI, PIVACLI, NRO, TOTALIVA, IMPONIB or IMPOSTA. Each field
// named here must have a FieldRef entry, because callers dereference coordinate() without a null
// check.
const std::vector<LayoutElement>& layoutElements(LayoutKind family)
{
    static const std::vector<LayoutElement> fiscal = {
        E("Nome esercizio", "ESERC_TOP", "ESERC_LEFT", 10, 5),
        E("Denominazione", "RSOC_TOP", "RSOC_LEFT", 20, 5),
        E("Tel/Fax", "TEL_TOP", "TEL_LEFT", 30, 5),
        E("Sede Legale", "LOCAZ_TOP", "LOCAZ_LEFT", 40, 5),
        E("Part.Iva", "PIVA_TOP", "PIVA_LEFT", 50, 5),
        E("Ragione Sociale", "RAGIONECLITOP", "RAGIONECLILEFT", 10, 110),
        E("Cognome Cliente", "COGNCLI_TOP", "COGNCLI_LEFT", 20, 110),
        E("Nome Cliente", "NOMECLI_TOP", "NOMECLI_LEFT", 20, 155),
        E("Indirizzo", "INDCLI_TOP", "INDCLI_LEFT", 30, 110),
        E("Città", "CITTA_TOP", "CITTA_LEFT", 40, 110),
        E("Cod.Fiscale", "CFCLI_TOP", "CFCLI_LEFT", 45, 110),
        E("Part.Iva Cliente", "PIVACLI_TOP", "PIVACLI_LEFT", 50, 110),
        E("Tipo doc.", "TIPODOC_TOP", "TIPODOC_LEFT", 55, 5),
        E("Data emissione ", "DATA_TOP", "DATA_LEFT", 55, 110),
        E("Nro doc.", "NRO_TOP", "NRO_LEFT", 55, 165),
        E("Prima riga corpo doc,", "QT_TOP", "QT_LEFT", 80, 136, "Qt"),
        E("Codice Articolo", "", "COD_LEFT", 0, 5),
        E("Descrizione Articolo", "", "DESCR_LEFT", 0, 30),
        E("Costo Unitario", "", "UNIT_LEFT", 0, 110),
        E("Totale", "", "TOT_LEFT", 0, 150),
        E("Aliquora Iva %", "", "IVA_LEFT", 0, 175),
        E("Riepilogo Iva", "TOTALIVA_TOP", "TOTALIVA_LEFT", 240, 1),
        E("Imponibile", "IMPONIB_TOP", "IMPONIB_LEFT", 265, 5),
        E("Imposta", "IMPOSTA_TOP", "IMPOSTA_LEFT", 265, 75),
        E("Totale documento", "TOTALE_TOP", "TOTALE_LEFT", 265, 130),
    };
    static const std::vector<LayoutElement> quote = {
        E("Nome esercizio", "ESERC_TOP", "ESERC_LEFT", 10, 5),
        E("Denominazione", "RSOC_TOP", "RSOC_LEFT", 20, 5),
        E("Tel/Fax", "TEL_TOP", "TEL_LEFT", 30, 5),
        E("Sede Legale", "LOCAZ_TOP", "LOCAZ_LEFT", 40, 5),
        E("Part.Iva", "PIVA_TOP", "PIVA_LEFT", 50, 5),
        E("Rag. Sociale Cliente", "RAGIONECLITOP", "RAGIONECLILEFT", 10, 115),
        E("Cognome Cliente", "COGNCLI_TOP", "COGNCLI_LEFT", 20, 115),
        E("Nome Cliente", "NOMECLI_TOP", "NOMECLI_LEFT", 20, 155),
        E("Indirizzo", "INDCLI_TOP", "INDCLI_LEFT", 30, 115),
        E("Città", "CITTA_TOP", "CITTA_LEFT", 40, 115),
        E("Tipo doc.", "TIPODOC_TOP", "TIPODOC_LEFT", 55, 115),
        E("Data emissione doc.", "DATA_TOP", "DATA_LEFT", 65, 115),
        E("Prima riga corpo Prev.", "QT_TOP", "", 80, 0),
        E("Qt.", "", "QT_LEFT", 0, 145),
        E("Codice Ricambio", "", "COD_LEFT", 0, 5),
        E("Descrizione Ricambio", "", "DESCR_LEFT", 0, 40),
        E("Costo Unitario", "", "UNIT_LEFT", 0, 115),
        E("Totale", "", "TOT_LEFT", 0, 162),
        E("Sconto %", "", "IVA_LEFT", 0, 180),
        E("Totale documento", "TOTALE_TOP", "TOTALE_LEFT", 265, 115),
    };
    return family == LayoutKind::Fiscal ? fiscal : quote;
}

// Gives 45 fields for the fiscal family and 33 for quotes. This order is also the column order of
// the SQL statements, and readLayout() relies on it when it takes column 4 + i for field i.
QStringList layoutFields(LayoutKind family)
{
    QStringList out;
    for (const LayoutElement& e : layoutElements(family)) {
        if (!e.topField.isEmpty())
            out << e.topField;
        if (!e.leftField.isEmpty())
            out << e.leftField;
    }
    return out;
}

QString layoutTable(LayoutKind family)
{
    // The table name is put straight into the SQL text, since a table name cannot be a bound
    // value.
    return family == LayoutKind::Fiscal ? QStringLiteral("MODULO_FATT") : QStringLiteral("MODULO_PREV");
}

QString layoutModel(LayoutKind family)
{
    // Written into MODELLO by every insert and update, and used by listLayouts() to filter rows.
    return family == LayoutKind::Fiscal ? QStringLiteral("FISCALE") : QStringLiteral("PREVENTIVO");
}

QStringList protectedLayoutNames(LayoutKind family)
{
    if (family == LayoutKind::Fiscal)
        return {kPredefinito};
    return {kPredefinito, kSenzaIntestazione};
}

bool isProtectedLayout(LayoutKind family, const QString& name)
{
    // QStringList::contains compares exactly: "predefinito" and " Predefinito" are not protected.
    return protectedLayoutNames(family).contains(name, Qt::CaseSensitive);
}

// Writes only the family's own fields. On a quote layout, fields such as `number` keep whatever
// they held, and a column-only element leaves every top alone.
void applyDefaults(LayoutKind family, PrintLayout& layout)
{
    for (const LayoutElement& e : layoutElements(family)) {
        if (!e.topField.isEmpty())
            *layout.coordinate(e.topField) = e.defaultTop;
        if (!e.leftField.isEmpty())
            *layout.coordinate(e.leftField) = e.defaultLeft;
    }
}

PrintLayout defaultLayout(LayoutKind family, const QString& name)
{
    // A fresh layout, so fields outside the family stay 0 and `chosen` stays empty until the
    // caller sets it.
    PrintLayout l;
    l.name = name;
    l.model = layoutModel(family);
    applyDefaults(family, l);
    return l;
}

QString layoutNotFoundMessage(const QString& name)
{
    // A name of blanks only is reported as "nothing chosen" rather than as a name not found.
    if (name.trimmed().isEmpty())
        return QStringLiteral("Nessun modulo di stampa è stato scelto: selezionarne uno in \"Elenco Report\". "
                              "Non è stato stampato nulla.");
    return QStringLiteral("Il modulo di stampa \"%1\" non è stato trovato: selezionarne un altro in \"Elenco Report\" "
                          "oppure crearlo in \"Prospetti di stampa\". Non è stato stampato nulla.")
        .arg(name.trimmed());
}

// ---- checks against the sheet ----------------------------------------------------------------

namespace {

// The editor caption of a field, as a reader finds it on the editor: "Prima riga corpo doc".
QString captionOf(LayoutKind family, const QString& field)
{
    // The first element holding the field supplies the caption, minus trailing commas and dots:
    // "Prima riga corpo doc," becomes "Prima riga corpo doc" and "Nro doc." becomes "Nro doc". An
    // unknown field falls back to its own name.
    for (const LayoutElement& e : layoutElements(family)) {
        if (e.topField == field || e.leftField == field) {
            QString c = e.caption.trimmed();
            while (c.endsWith(QLatin1Char(',')) || c.endsWith(QLatin1Char('.')))
                c.chop(1);
            return c;
        }
    }
    return field;
}

bool isTopField(LayoutKind family, const QString& field)
{
    // Column-only fields and unknown names are not any element's topField, so they are reported as
    // x coordinates.
    for (const LayoutElement& e : layoutElements(family))
        if (e.topField == field)
            return true;
    return false;
}

QString coordinateText(LayoutKind family, const QString& field, qint64 value)
{
    // Produces, for example, `la coordinata y di "Prima riga corpo doc" (QT_TOP) è 999 mm`. The
    // value is a qint64 so that an out-of-range stored number is shown whole.
    return QStringLiteral("la coordinata %1 di \"%2\" (%3) è %4 mm")
        .arg(isTopField(family, field) ? QStringLiteral("y") : QStringLiteral("x"), captionOf(family, field), field)
        .arg(value);
}

// A coordinate as stored: a whole number from 0 to kMaxCoordinate, or NULL (read as 0).
std::optional<LayoutProblem> storedCoordinateProblem(LayoutKind family, const QString& field, const QVariant& v,
                                                     int* out)
{
    // `out` must be non-null; it is written only on NULL (as 0) or on success, never when a
    // problem is returned.
    if (v.isNull()) {
        *out = 0;
        return std::nullopt;
    }
    bool ok = false;
    // Parsing the trimmed text accepts " 12 " but rejects "12.5", "abc" and an empty string.
    const qint64 n = v.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return LayoutProblem{field, QStringLiteral("la coordinata di \"%1\" (%2) non è un numero intero di millimetri")
                                        .arg(captionOf(family, field), field)};
    // The stored range (0 to 999) is wider than the sheet; the sheet itself is checked later, by
    // layoutProblem().
    if (n < 0 || n > kMaxCoordinate)
        return LayoutProblem{field, coordinateText(family, field, n)
                                        + QStringLiteral(", fuori dal foglio (da 0 a %1 mm)").arg(kMaxCoordinate)};
    *out = int(n);
    return std::nullopt;
}

} // namespace

QSizeF layoutPageMm()
{
    // Every check uses this one sheet, so a layout that passes here fits the page the documents
    // are composed on.
    return a4SizeMm();
}

// Returns only the first problem, checked in this order: each field in table order, then the row
// start, then the right edges, then the totals box.
std::optional<LayoutProblem> layoutProblem(LayoutKind family, const PrintLayout& l, QSizeF pageMm)
{
    const double width = pageMm.width();
    const double height = pageMm.height();
    // every coordinate on the sheet
    for (const QString& field : layoutFields(family)) {
        // The dereference cannot be null, since every name from layoutFields() has a FieldRef
        // entry.
        const int v = *l.coordinate(field);
        const bool top = isTopField(family, field);
        const double limit = top ? height : width;
        // A coordinate equal to the sheet's width or height already counts as off the sheet.
        if (v < 0 || v >= limit)
            return LayoutProblem{field, coordinateText(family, field, v)
                                            + QStringLiteral(", fuori da un foglio %1 %2 mm")
                                                  .arg(top ? QStringLiteral("alto") : QStringLiteral("largo"))
                                                  .arg(limit)};
    }
    // the rows: their titles above them, and room before the totals
    const QString qtTop = QStringLiteral("QT_TOP");
    // The column titles stand 6 mm above the first row, so any start below 6 would put them above
    // the paper. The default start is 80.
    if (l.firstRow.top < 6)
        return LayoutProblem{qtTop, coordinateText(family, qtTop, l.firstRow.top)
                                        + QStringLiteral(": i titoli delle colonne, 6 mm più in alto, uscirebbero dal foglio")};
    const bool fiscal = family == LayoutKind::Fiscal;
    // With the fiscal defaults the rows end at 240 - 30 = 210, and with the quote defaults at 265
    // - 12 = 253, so a start of 80 passes either way. Quotes measure from TOTALE because their
    // vatSummary is never set and stays 0.
    const int rowsEnd = fiscal ? l.vatSummary.top - 30 : l.total.top - 12;
    if (l.firstRow.top >= rowsEnd)
        return LayoutProblem{qtTop, coordinateText(family, qtTop, l.firstRow.top)
                                        + (fiscal ? QStringLiteral(": le righe devono iniziare almeno 30 mm sopra \"%1\" "
                                                                   "(TOTALIVA_TOP %2 mm)")
                                                        .arg(captionOf(family, QStringLiteral("TOTALIVA_TOP")))
                                                        .arg(l.vatSummary.top)
                                                  : QStringLiteral(": le righe devono iniziare almeno 12 mm sopra \"%1\" "
                                                                   "(TOTALE_TOP %2 mm)")
                                                        .arg(captionOf(family, QStringLiteral("TOTALE_TOP")))
                                                        .arg(l.total.top))};
    // the row table and the totals box
    const auto beyond = [&](const QString& field, int value, int extra, double limit, const QString& what) {
        return LayoutProblem{field, coordinateText(family, field, value)
                                        + QStringLiteral(": %1, %2 mm più in là, uscirebbe da un foglio di %3 mm")
                                              .arg(what)
                                              .arg(extra)
                                              .arg(limit)};
    };
    // Here `>` lets an edge touch the sheet's border exactly, unlike the first loop's `>=`. The
    // defaults give 175 + 18 = 193 (fiscal) and 180 + 18 = 198 (quotes).
    if (l.vatLeft + 18 > width)
        return beyond(QStringLiteral("IVA_LEFT"), l.vatLeft, 18, width, QStringLiteral("il bordo destro delle righe"));
    // The defaults give 150 + 23 = 173 (fiscal) and 162 + 23 = 185 (quotes).
    if (l.rowTotalLeft + 23 > width)
        return beyond(QStringLiteral("TOT_LEFT"), l.rowTotalLeft, 23, width, QStringLiteral("la fine della colonna"));
    // With the default TOTALE_TOP of 265, the box ends at 275 mm.
    if (l.total.top + 10 > height)
        return beyond(QStringLiteral("TOTALE_TOP"), l.total.top, 10, height, QStringLiteral("il riquadro dei totali"));
    return std::nullopt;
}

QString layoutProblemMessage(const QString& name, const LayoutProblem& problem)
{
    // The name is trimmed, but the reason is inserted as it stands.
    return QStringLiteral("Il modulo di stampa \"%1\" non si può usare: %2. Correggerlo in \"Prospetti di stampa\". "
                          "Non è stato stampato nulla.")
        .arg(name.trimmed(), problem.reason);
}

// ---- upgrade --------------------------------------------------------------------------------

namespace {

QString createTableSql(LayoutKind family)
{
    // The three name columns compare without regard to case. The table declares no key, so rows
    // are addressed by SQLite's implicit rowid.
    QStringList cols = {QStringLiteral("MODULO TEXT(50) COLLATE NOCASE"), QStringLiteral("MODELLO TEXT(50) COLLATE NOCASE"),
                        QStringLiteral("ID_MODULO TEXT(50) COLLATE NOCASE")};
    // One SMALLINT column per field, in layoutFields() order. A table that already exists is not
    // altered anywhere in this file, so its columns must already match.
    for (const QString& f : layoutFields(family))
        cols << f + QStringLiteral(" SMALLINT");
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(layoutTable(family), cols.join(QStringLiteral(", ")));
}

// Inserts a whole layout row; false on failure (the database keeps the error).
bool insertRow(Database& db, LayoutKind family, const PrintLayout& l)
{
    const QStringList fields = layoutFields(family);
    QStringList names = {QStringLiteral("MODULO"), QStringLiteral("MODELLO"), QStringLiteral("ID_MODULO")};
    // MODELLO is always the family's model, whatever l.model holds.
    QVariantList values = {l.name, layoutModel(family), l.chosen};
    for (const QString& f : fields) {
        names << f;
        values << *l.coordinate(f);
    }
    QStringList marks;
    // One placeholder per column, so every value is bound and none is spliced into the SQL text.
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    return db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(layoutTable(family), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
}

} // namespace

LayoutStoreUpgrade upgradeLayoutStore(Database& db)
{
    LayoutStoreUpgrade out;
    struct Need {
        LayoutKind family = LayoutKind::Fiscal;
        bool table = false;
        bool index = false;
        QStringList seeds;
    };
    std::vector<Need> needs;
    for (LayoutKind family : {LayoutKind::Fiscal, LayoutKind::Quote}) {
        const QString table = layoutTable(family);
        Need n;
        n.family = family;
        n.table = !db.tableExists(table);
        // The index name is matched without regard to case. A new table always needs the index.
        n.index = n.table
            || !db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ? COLLATE NOCASE"),
                          {QStringLiteral("INDREPORT_") + table})
                    .isValid();
        for (const QString& name : protectedLayoutNames(family)) {
            // The seed check uses an exact, case-sensitive match, unlike readLayout()'s trimmed
            // NOCASE match. A row named "predefinito" therefore still causes "Predefinito" to be
            // seeded. A new table gets every protected name.
            if (n.table
                || !db.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE MODULO = ? COLLATE BINARY").arg(table), {name})
                        .isValid())
                n.seeds << name;
        }
        if (n.table || n.index || !n.seeds.isEmpty())
            needs.push_back(n);
    }
    // An archive that already has everything gets no transaction and no writes.
    if (needs.empty())
        return out;

    // Records the failing step and returns before commit().
    auto fail = [&](const QString& step) {
        out.ok = false;
        out.error = db.failureMessage(QStringLiteral("impossibile preparare i moduli di stampa (%1)").arg(step));
        return out;
    };
    Transaction tx(db);
    if (!tx.ok())
        return fail(QStringLiteral("inizio"));
    for (const Need& n : needs) {
        const QString table = layoutTable(n.family);
        if (n.table && !db.exec(createTableSql(n.family)))
            return fail(QStringLiteral("tabella %1").arg(table));
        if (n.index && !db.exec(QStringLiteral("CREATE INDEX INDREPORT_%1 ON %1 (MODULO)").arg(table)))
            return fail(QStringLiteral("indice di %1").arg(table));
        // Read inside the transaction, after any table creation. A new or empty table has no
        // choice, so "Predefinito" is used. Otherwise the seed takes the existing choice, which
        // keeps every row's ID_MODULO the same.
        QString chosen = chosenLayoutName(db, n.family);
        if (chosen.isEmpty())
            chosen = kPredefinito;
        for (const QString& name : n.seeds) {
            PrintLayout l = defaultLayout(n.family, name);
            l.chosen = chosen;
            if (!insertRow(db, n.family, l))
                return fail(QStringLiteral("modulo \"%1\"").arg(name));
        }
    }
    if (!tx.commit())
        return fail(QStringLiteral("conferma"));
    return out;
}

// ---- list, choose, read, store ---------------------------------------------------------------

LayoutList listLayouts(Database& db, LayoutKind family)
{
    LayoutList out;
    // Rows stamped with the other family's model are left out, and NULL names come back as empty
    // strings.
    const SqlRows r = db.query(QStringLiteral("SELECT MODULO FROM %1 WHERE MODELLO = ? ORDER BY rowid").arg(layoutTable(family)),
                               {layoutModel(family)});
    if (!r.ok) {
        out.ok = false;
        out.error = db.failureMessage(QStringLiteral("impossibile leggere l'elenco dei moduli di stampa"));
        return out;
    }
    for (const QVariantList& row : r.rows)
        out.names << textOf(row.at(0));
    return out;
}

LayoutChoice chooseLayout(Database& db, LayoutKind family, const QString& name)
{
    LayoutChoice out;
    out.name = name.trimmed();
    // The comparison is exact and case-sensitive after trimming. `name` and `quoteHeading` are
    // filled in even when the update fails.
    out.quoteHeading = family == LayoutKind::Quote && out.name == kPredefinito;
    // There is no WHERE clause, so every row of the table gets the choice. On an empty table the
    // update succeeds but nothing is stored.
    if (!db.exec(QStringLiteral("UPDATE %1 SET ID_MODULO = ?").arg(layoutTable(family)), {out.name})) {
        out.ok = false;
        out.error = db.failureMessage(QStringLiteral("impossibile registrare il modulo di stampa scelto"));
    }
    return out;
}

QString chosenLayoutName(Database& db, LayoutKind family)
{
    // The first row by rowid holds the choice; with no rows the result is empty.
    return textOf(db.scalar(QStringLiteral("SELECT ID_MODULO FROM %1 ORDER BY rowid LIMIT 1").arg(layoutTable(family))))
        .trimmed();
}

LayoutRead readLayout(Database& db, LayoutKind family, const QString& name)
{
    LayoutRead out;
    const QString wanted = name.trimmed();
    // A blank name returns the "nothing chosen" message without querying.
    if (wanted.isEmpty()) {
        out.error = layoutNotFoundMessage(wanted);
        return out;
    }
    const QStringList fields = layoutFields(family);
    // Columns 0 to 3 are rowid, MODULO, MODELLO and ID_MODULO, and the fields follow from column 4
    // in layoutFields() order. Blanks around a stored name and its case are both ignored.
    const SqlRows r = db.query(QStringLiteral("SELECT rowid, MODULO, MODELLO, ID_MODULO, %1 FROM %2 "
                                              "WHERE TRIM(MODULO) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
                                   .arg(fields.join(QStringLiteral(", ")), layoutTable(family)),
                               {wanted});
    if (!r.ok) {
        out.error = db.failureMessage(QStringLiteral("impossibile leggere il modulo di stampa \"%1\"").arg(wanted));
        return out;
    }
    if (r.isEmpty()) {
        out.error = layoutNotFoundMessage(wanted);
        return out;
    }
    const QVariantList& row = r.rows.front();
    PrintLayout l;
    // rowid is filled in before validation, so it is set even when `layout` stays empty.
    out.rowid = row.at(0).toLongLong();
    l.name = textOf(row.at(1));
    l.model = textOf(row.at(2));
    l.chosen = textOf(row.at(3));
    // A stored coordinate is checked before it becomes a number: a text, a negative value or
    // one far beyond the sheet would otherwise put the rows off the paper without a word.
    for (int i = 0; i < fields.size(); ++i) {
        // Each value is parsed straight into its member through coordinate(), and the first bad
        // field ends the read.
        if (const auto p = storedCoordinateProblem(family, fields.at(i), row.at(4 + i), l.coordinate(fields.at(i)))) {
            out.error = layoutProblemMessage(l.name, *p);
            return out;
        }
    }
    if (const auto p = layoutProblem(family, l, layoutPageMm())) {
        out.error = layoutProblemMessage(l.name, *p);
        return out;
    }
    // `layout` is set only here, so ok() is false on every error path above.
    out.layout = l;
    return out;
}

LayoutRead readChosenLayout(Database& db, LayoutKind family)
{
    // With no choice, the blank name leads to the "nothing chosen" message.
    return readLayout(db, family, chosenLayoutName(db, family));
}

qint64 storeLayout(Database& db, LayoutKind family, const PrintLayout& layout, qint64 rowid, QString* error)
{
    // The name is not trimmed here, so a name made only of blanks is accepted.
    if (layout.name.isEmpty()) {
        if (error)
            *error = QStringLiteral("Il campo Salva con nome non puo' essere vuoto!");
        return 0;
    }
    if (rowid == 0) {
        if (!insertRow(db, family, layout)) {
            if (error)
                *error = db.failureMessage(QStringLiteral("impossibile salvare il modulo di stampa"));
            return 0;
        }
        // For a new row, the rowid SQLite assigned is returned.
        return db.lastInsertRowId();
    }
    QStringList sets = {QStringLiteral("MODULO = ?"), QStringLiteral("MODELLO = ?"), QStringLiteral("ID_MODULO = ?")};
    QVariantList values = {layout.name, layoutModel(family), layout.chosen};
    for (const QString& f : layoutFields(family)) {
        sets << f + QStringLiteral(" = ?");
        values << *layout.coordinate(f);
    }
    // The rowid is bound last, to match the final placeholder in the WHERE clause.
    values << rowid;
    if (!db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(layoutTable(family), sets.join(QStringLiteral(", "))),
                 values)) {
        if (error)
            *error = db.failureMessage(QStringLiteral("impossibile salvare il modulo di stampa"));
        return 0;
    }
    // The update succeeded but matched no row, so that rowid is no longer in the table.
    if (db.changes() == 0) {
        if (error)
            *error = QStringLiteral("Impossibile salvare il modulo di stampa: il modulo non è più in archivio.");
        return 0;
    }
    return rowid;
}

} // namespace qv
