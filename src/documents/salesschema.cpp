/*
 * Brings the sales tables up to the columns, the FATTURE_DDT link table and the expression indexes
 * that the sales store relies on. It first collects what is missing and returns at once when
 * nothing is, so an archive already brought up opens no transaction. Otherwise it adds the missing
 * columns, creates and fills FATTURE_DDT if it is absent, then creates the missing indexes, all in
 * one transaction. A failing step returns before the commit with ok false and a message naming
 * that step.
 */
#include "documents/salesschema.h"

#include "documents/writefailure.h"
#include "frame/schema/storeupgrades.h"
#include "platform/database.h"

namespace qv {

namespace {

// Heads and rows are found by their trimmed code without regard to case; these expression
// indexes serve every such look-up.
const QString kInvoiceCodeIndex = QStringLiteral("IX_ID_FATTURA_CODICE");
const QString kNoteCodeIndex = QStringLiteral("IX_ID_DDT_CODICE");
// Its second key, RIGA, lets the rows of one code come back in sequence.
const QString kRowsIndex = QStringLiteral("IX_FATTURE_CODICE");
const QString kSourceNoteIndex = QStringLiteral("IX_ID_FATTURA_RIF_DDT");
// The delivery notes a deferred invoice bills, by the invoice's code and in the order chosen.
const QString kNoteLinks = QStringLiteral("FATTURE_DDT");
// The index is keyed on the invoice and then POSIZIONE, the order in which its notes were chosen.
const QString kNoteLinksInvoiceIndex = QStringLiteral("IX_FATTURE_DDT_FATTURA");
const QString kNoteLinksNoteIndex = QStringLiteral("IX_FATTURE_DDT_DDT");

// Only the name is checked, so an index of that name counts as present whatever its definition.
bool indexExists(Database& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {name}).isValid();
}

} // namespace

SalesStoreUpgrade upgradeSalesStore(Database& db)
{
    SalesStoreUpgrade out;
    const QString fatture = QStringLiteral("FATTURE");
    const QString invoices = QStringLiteral("ID_FATTURA");
    const QString notes = QStringLiteral("ID_DDT");
    // If any of the three tables has no columns, the archive is left as it is and the result is
    // still ok.
    if (db.columns(fatture).isEmpty() || db.columns(invoices).isEmpty() || db.columns(notes).isEmpty())
        return out;

    struct Column {
        QString table, name, type;
    };
    // Each column is added only when absent, so archives already upgraded are untouched. Existing
    // rows get NULL in the new columns, except NUM_DDT, which gets its default of 0.
    const std::vector<Column> columns{{notes, QStringLiteral("NUM_DDT"), QStringLiteral("INTEGER DEFAULT 0")},
                                      {invoices, QStringLiteral("RIF_DDT"), QStringLiteral("TEXT(20) COLLATE NOCASE")},
                                      {fatture, QStringLiteral("RIGA"), QStringLiteral("INTEGER")},
                                      {invoices, QStringLiteral("cap_cli"), QStringLiteral("TEXT(5)")},
                                      {invoices, QStringLiteral("citta_cli"), QStringLiteral("TEXT(50)")},
                                      {invoices, QStringLiteral("prov_cli"), QStringLiteral("TEXT(2)")},
                                      {notes, QStringLiteral("cap_cli"), QStringLiteral("TEXT(5)")},
                                      {notes, QStringLiteral("citta_cli"), QStringLiteral("TEXT(50)")},
                                      {notes, QStringLiteral("prov_cli"), QStringLiteral("TEXT(2)")}};
    struct Index {
        QString name, definition;
    };
    const std::vector<Index> indexes{
        {kInvoiceCodeIndex, QStringLiteral("ON ID_FATTURA (TRIM(ID) COLLATE NOCASE)")},
        {kNoteCodeIndex, QStringLiteral("ON ID_DDT (TRIM(ID) COLLATE NOCASE)")},
        {kRowsIndex, QStringLiteral("ON FATTURE (TRIM(id) COLLATE NOCASE, RIGA)")},
        {kSourceNoteIndex, QStringLiteral("ON ID_FATTURA (TRIM(RIF_DDT) COLLATE NOCASE)")},
        {kNoteLinksInvoiceIndex, QStringLiteral("ON FATTURE_DDT (TRIM(ID_FATTURA) COLLATE NOCASE, POSIZIONE)")},
        {kNoteLinksNoteIndex, QStringLiteral("ON FATTURE_DDT (TRIM(ID_DDT) COLLATE NOCASE)")}};

    // Pointers into the local vectors stay valid because those vectors are not changed after they
    // are built.
    std::vector<const Column*> missingColumns;
    for (const Column& c : columns)
        if (!db.columnExists(c.table, c.name))
            missingColumns.push_back(&c);
    std::vector<const Index*> missingIndexes;
    for (const Index& i : indexes)
        if (!indexExists(db, i.name))
            missingIndexes.push_back(&i);
    // The link table is detected by its column list, in the same way as the three tables above.
    const bool missingLinks = db.columns(kNoteLinks).isEmpty();
    // When nothing is missing, the function returns ok without opening a transaction.
    if (missingColumns.empty() && missingIndexes.empty() && !missingLinks)
        return out;

    // Each failure records the step in the message and returns a copy of out with ok set to false.
    auto fail = [&](const QString& step) {
        out.ok = false;
        out.error = writeFailureMessage(db, QStringLiteral("aggiornare l'archivio dei documenti di vendita (%1)").arg(step));
        return out;
    };
    Transaction tx(db);
    if (!tx.ok())
        return fail(QStringLiteral("inizio"));
    // Columns come first because the link copy reads RIF_DDT and the indexes cover RIGA and
    // RIF_DDT, which an older archive may not yet have.
    for (const Column* c : missingColumns)
        if (!db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(c->table, c->name, c->type)))
            return fail(c->table + QLatin1Char('.') + c->name);
    // Deferred invoices stored before an invoice could bill several notes name their one note in
    // RIF_DDT; those with a code get it as their first linked note.
    if (missingLinks
        && (!db.exec(QStringLiteral("CREATE TABLE FATTURE_DDT (ID_FATTURA TEXT(20) COLLATE NOCASE, "
                                    "ID_DDT TEXT(20) COLLATE NOCASE, POSIZIONE INTEGER)"))
            || !db.exec(QStringLiteral("INSERT INTO FATTURE_DDT (ID_FATTURA, ID_DDT, POSIZIONE) "
                                       "SELECT TRIM(ID), TRIM(RIF_DDT), 1 FROM ID_FATTURA "
                                       "WHERE TRIM(COALESCE(ID, '')) <> '' AND TRIM(COALESCE(RIF_DDT, '')) <> '' "
                                       "ORDER BY rowid"))))
        return fail(kNoteLinks);
    // Indexes come last so that their definitions find every column added above and the
    // FATTURE_DDT table created in this same transaction.
    for (const Index* i : missingIndexes)
        if (!db.exec(QStringLiteral("CREATE INDEX %1 %2").arg(i->name, i->definition)))
            return fail(i->name);
    // Only this commit makes the columns, the copied links and the indexes permanent, all
    // together.
    if (!tx.commit())
        return fail(QStringLiteral("conferma"));
    return out;
}

} // namespace qv
