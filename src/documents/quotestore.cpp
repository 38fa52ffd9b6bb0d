/*
 * Stores quotes in two tables: ID_PREV holds one head per quote, and PREVENTIVI holds its rows.
 * Both are matched by the quote's name, trimmed and case-folded. Each write runs in one
 * Transaction: the head is inserted or updated and the old rows deleted, then writeRows inserts
 * the computed rows numbered in RIGA. The commit comes only after every step has succeeded.
 * upgradeQuoteStore adds RIGA, renames later duplicate names and builds the two indexes. Loading
 * reads the head through summary and then the rows in RIGA order.
 */
#include "documents/quotestore.h"

#include "documents/writefailure.h"
#include "masterdata/customers/customername.h"
#include "platform/database.h"

#include <QHash>
#include <QSet>

namespace qv {

namespace {

// The indexes upgradeQuoteStore checks for. The first makes names unique under TRIM and NOCASE;
// the second serves the row lookups by name and RIGA.
const QString kNameIndex = QStringLiteral("IX_ID_PREV_NOME");
const QString kRowsIndex = QStringLiteral("IX_PREVENTIVI_NOME");

// Names are compared trimmed and without regard to case, as SQLite's NOCASE folds them (the
// letters A to Z only), so that the check here and the unique index agree.
QString nameKey(const QString& name)
{
    QString k = name.trimmed();
    // Only ASCII capitals are folded, as NOCASE does: "ABC" and "abc" give one key, while an
    // accented capital stays as it is.
    for (QChar& c : k)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return k;
}

QString textOf(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

QDate dateOf(const QVariant& v)
{
    const QString t = textOf(v).trimmed();
    // Only the first ten characters, "yyyy-MM-dd", are read, so a time after the date is ignored;
    // an empty cell gives an invalid date, which dateValue stores back as NULL.
    return t.isEmpty() ? QDate() : QDate::fromString(t.left(10), Qt::ISODate);
}

QVariant dateValue(const QDate& d)
{
    return d.isValid() ? storedValue(d) : QVariant();
}

QString padded(const QString& s, int width)
{
    // Trimmed, then padded or cut to exactly width characters so list columns line up:
    // padded("Rossi", 8) gives "Rossi   ".
    return s.trimmed().leftJustified(width, QLatin1Char(' '), true);
}

// Amounts beyond what the program stores: the computation's own message, nothing written.
QuoteWrite refusedTotals(const Totals& totals)
{
    QuoteWrite w;
    w.status = QuoteWrite::Status::Failed;
    w.message = totals.error;
    return w;
}

QuoteWrite failed(const QString& message)
{
    QuoteWrite w;
    w.status = QuoteWrite::Status::Failed;
    w.message = message;
    return w;
}

const char* const kHeadColumns =
    "ID, ID_CLIENTE, nome_cli, cogn_cli, indirizzo, note, data_prev, data_consegna, SCONTO_TOTALE, TARIFFA, TOTALE_LIRE";

// Reads a row selected with kHeadColumns; the indexes follow that list's order.
QuoteSummary summaryOf(const QVariantList& r)
{
    QuoteSummary q;
    q.name = textOf(r.at(0)).trimmed();
    q.customerCode = textOf(r.at(1)).trimmed();
    q.customerName = textOf(r.at(2));
    q.customerSurname = textOf(r.at(3));
    q.customerAddress = textOf(r.at(4));
    q.notes = textOf(r.at(5));
    q.date = dateOf(r.at(6));
    q.deliveryDate = dateOf(r.at(7));
    q.customerDiscount = textOf(r.at(8));
    q.hourlyRate = textOf(r.at(9));
    q.totalText = textOf(r.at(10));
    return q;
}

// The head's values in the order of the UPDATE and INSERT below (the name last).
QVariantList headValues(const Document& doc, const Totals& totals)
{
    // The customer fields are trimmed and the address is cut to 50 characters; the notes go in as
    // typed, and the computed total text fills TOTALE_LIRE.
    return {doc.customerCode.trimmed(),
            doc.customerName.trimmed(),
            doc.customerSurname.trimmed(),
            doc.customerAddress.left(50),
            doc.notes,
            dateValue(doc.date),
            dateValue(doc.deliveryDate),
            doc.customerDiscount.trimmed(),
            doc.hourlyRate.trimmed(),
            totals.totalText()};
}

bool indexExists(Database& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"), {name}).isValid();
}

} // namespace

QString quoteName(const QString& typed)
{
    // Trimmed again after the cut so the name cannot end in a space: a 25-character name whose
    // 20th character is a space is kept as 19 characters.
    return typed.trimmed().left(20).trimmed();
}

QString quoteListLine(const QuoteSummary& q)
{
    return padded(q.name, 22) + padded(q.customerSurname, 25) + padded(q.customerName, 25) + q.customerAddress.trimmed();
}

QString quoteCustomerLine(const QString& code, const QString& surname, const QString& name, const QString& address,
                          const QString& companyName)
{
    return padded(code, 11) + padded(customers::customerSurnameColumn(surname, companyName), 25) + QStringLiteral("  ")
        + padded(name, 25) + QLatin1Char(' ')
        + padded(address, 50);
}

QString quoteDeleteQuestion(const QuoteSummary& q)
{
    return QStringLiteral("Elimino > ") + q.name + QStringLiteral("  ") + q.customerSurname + QLatin1Char(' ')
        + q.customerName + QStringLiteral(" ?");
}

// ---- upgrade --------------------------------------------------------------------------------

QuoteStoreUpgrade upgradeQuoteStore(Database& db)
{
    QuoteStoreUpgrade out;
    // An archive without the quote tables gains nothing here, as in the archive's own upgrade.
    if (db.columns(QStringLiteral("PREVENTIVI")).isEmpty() || db.columns(QStringLiteral("ID_PREV")).isEmpty())
        return out;
    // Each step runs only when its piece is missing, so running the upgrade again after it has
    // succeeded does nothing.
    const bool needColumn = !db.columnExists(QStringLiteral("PREVENTIVI"), QStringLiteral("RIGA"));
    const bool needIndexes = !indexExists(db, kNameIndex) || !indexExists(db, kRowsIndex);
    if (!needColumn && !needIndexes)
        return out;

    // A failing step clears the renames gathered so far, since none of them was committed, and
    // names the step in the error.
    auto fail = [&](const QString& step) {
        out.ok = false;
        out.renamed.clear();
        out.error = writeFailureMessage(db, QStringLiteral("aggiornare l'archivio dei preventivi (%1)").arg(step));
        return out;
    };

    Transaction tx(db);
    if (!tx.ok())
        return fail(QStringLiteral("inizio"));
    if (needColumn && !db.exec(QStringLiteral("ALTER TABLE PREVENTIVI ADD COLUMN RIGA INTEGER")))
        return fail(QStringLiteral("numero di riga"));

    if (!indexExists(db, kNameIndex)) {
        // Heads are read in rowid order so the first quote with a name keeps it and only the later
        // ones are renamed.
        const SqlRows heads = db.query(QStringLiteral("SELECT rowid, ID FROM ID_PREV ORDER BY rowid"));
        if (!heads.ok)
            return fail(QStringLiteral("lettura dei nomi"));
        // taken holds every stored key from the start, so a new name also avoids names that appear
        // further down the list.
        QSet<QString> taken;
        for (const QVariantList& r : heads.rows)
            taken.insert(nameKey(textOf(r.at(1))));
        QSet<QString> seen;
        for (const QVariantList& r : heads.rows) {
            const QString stored = textOf(r.at(1));
            const QString key = nameKey(stored);
            if (!seen.contains(key)) {
                seen.insert(key);
                continue;
            }
            // a later quote with a name already used: a free name with a suffix, within 20 characters
            QString fresh;
            // Tries " (2)", " (3)" and so on, cutting the name so that the name and suffix fit in
            // 20 characters: "Bagno completo piano" becomes "Bagno completo p (2)".
            for (int n = 2;; ++n) {
                const QString suffix = QStringLiteral(" (%1)").arg(n);
                fresh = stored.trimmed().left(20 - int(suffix.size())).trimmed() + suffix;
                if (!taken.contains(nameKey(fresh)))
                    break;
            }
            // The new key is marked taken so a later duplicate cannot pick the same suffix.
            taken.insert(nameKey(fresh));
            seen.insert(nameKey(fresh));
            // COLLATE BINARY matches the stored text exactly, so rows stored under a name that
            // differs only in case or spaces are not moved with this head.
            if (!db.exec(QStringLiteral("UPDATE ID_PREV SET ID = ? WHERE rowid = ?"), {fresh, r.at(0)})
                || !db.exec(QStringLiteral("UPDATE PREVENTIVI SET ID = ? WHERE ID = ? COLLATE BINARY"), {fresh, stored}))
                return fail(QStringLiteral("nomi doppi"));
            out.renamed << QStringLiteral("%1 → %2").arg(stored.trimmed(), fresh);
        }
        // Built only after the duplicates are gone, since a unique index cannot be created while
        // any folded pair remains.
        if (!db.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON ID_PREV (TRIM(ID) COLLATE NOCASE)").arg(kNameIndex)))
            return fail(QStringLiteral("indice dei nomi"));
    }
    if (!indexExists(db, kRowsIndex)
        && !db.exec(QStringLiteral("CREATE INDEX %1 ON PREVENTIVI (TRIM(ID) COLLATE NOCASE, RIGA)").arg(kRowsIndex)))
        return fail(QStringLiteral("indice delle righe"));
    if (!tx.commit())
        return fail(QStringLiteral("conferma"));

    // The report is filled only after the commit, so it lists renames that were actually stored.
    if (!out.renamed.isEmpty())
        out.report = QStringLiteral("Alcuni preventivi avevano lo stesso nome di un preventivo precedente e sono stati "
                                    "rinominati (nessun dato è stato unito o cancellato):\n")
            + out.renamed.join(QLatin1Char('\n'));
    return out;
}

// ---- the store ------------------------------------------------------------------------------

bool QuoteStore::exists(const QString& name)
{
    // Compared the way the unique index folds names: " preventivo A" finds "PREVENTIVO a".
    return m_db
        .scalar(QStringLiteral("SELECT 1 FROM ID_PREV WHERE TRIM(ID) = ? COLLATE NOCASE"), {quoteName(name)})
        .isValid();
}

bool QuoteStore::writeRows(const QString& name, const Totals& totals, QString* error)
{
    // The statement is reset before each binding and again after the loop, so it is ready for the
    // next use.
    Statement* st = m_db.cached(QStringLiteral(
        "INSERT INTO PREVENTIVI (ID, qt, COD_ART, articolo, unitario, TOT_UNITARIO, IMPOSTA, TOTALE, PERCENT_IVA, "
        "SCONTO_RIGA, RIGA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!st || !st->ok()) {
        *error = st ? writeFailureMessage(*st, QStringLiteral("salvare il preventivo")) : writeFailureMessage(m_db, QStringLiteral("salvare il preventivo"));
        return false;
    }
    int sequence = 0;
    for (const RowTotals& r : totals.rows) {
        // After the name come the row's nine grid texts, trimmed; RIGA numbers the rows from 1 so
        // that load reads them back in the same order.
        const auto cells = r.cells();
        st->reset();
        QVariantList values{name};
        for (const QString& c : cells)
            values << c.trimmed();
        values << ++sequence;
        if (!st->bind(values)) {
            *error = writeFailureMessage(*st, QStringLiteral("salvare il preventivo"));
            return false;
        }
        st->step();
        if (st->failed()) {
            *error = writeFailureMessage(*st, QStringLiteral("salvare il preventivo"));
            return false;
        }
    }
    st->reset();
    return true;
}

QuoteWrite QuoteStore::finishWrite(Transaction& tx, QuoteWrite w, const Totals& totals)
{
    QString error;
    // The rows go in inside the caller's transaction, and the commit follows only after all of
    // them; an empty error falls back to the database's message.
    if (!writeRows(w.name, totals, &error))
        return failed(error.isEmpty() ? writeFailureMessage(m_db, QStringLiteral("salvare il preventivo")) : error);
    if (!tx.commit())
        return failed(writeFailureMessage(m_db, QStringLiteral("salvare il preventivo")));
    return w;
}

QuoteWrite QuoteStore::storeNew(const Document& doc, const Totals& totals)
{
    QuoteWrite w;
    // Checked in this order: empty name, totals beyond range, name already stored; nothing is
    // written in any of these cases.
    w.name = quoteName(doc.name);
    if (w.name.isEmpty()) {
        w.status = QuoteWrite::Status::EmptyName;
        return w;
    }
    const QString what = QStringLiteral("salvare il preventivo");
    if (!totals.ok())
        return refusedTotals(totals);
    // The check runs before the transaction; where the unique name index exists, it also refuses a
    // duplicate at the INSERT.
    if (exists(w.name)) {
        w.status = QuoteWrite::Status::NameTaken;
        w.message = QString::fromUtf8(kMsgNomeGiaInArchivio);
        return w;
    }
    Transaction tx(m_db);
    if (!tx.ok())
        return failed(writeFailureMessage(m_db, what));
    QVariantList values = headValues(doc, totals);
    values << w.name;
    if (!m_db.exec(QStringLiteral("INSERT INTO ID_PREV (ID_CLIENTE, nome_cli, cogn_cli, indirizzo, note, data_prev, "
                                  "data_consegna, SCONTO_TOTALE, TARIFFA, TOTALE_LIRE, ID) "
                                  "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   values))
        return failed(writeFailureMessage(m_db, what));
    return finishWrite(tx, w, totals);
}

QuoteWrite QuoteStore::rewrite(const QString& storedName, const Document& doc, const Totals& totals)
{
    const QString what = QStringLiteral("salvare il preventivo");
    if (!totals.ok())
        return refusedTotals(totals);
    // The head is found by storedName, not by doc.name, and ID is set to the name as stored
    // (trimmed), so a rewrite never renames the quote.
    const QString key = quoteName(storedName);
    Transaction tx(m_db);
    if (!tx.ok())
        return failed(writeFailureMessage(m_db, what));
    const QVariant current =
        m_db.scalar(QStringLiteral("SELECT ID FROM ID_PREV WHERE TRIM(ID) = ? COLLATE NOCASE"), {key});
    if (!current.isValid()) {
        QuoteWrite w;
        w.status = QuoteWrite::Status::NotFound;
        w.message = QString::fromUtf8(kMsgPreventivoNonTrovato);
        return w;
    }
    QuoteWrite w;
    w.name = textOf(current).trimmed();   // the stored name keeps its letters as stored
    QVariantList values = headValues(doc, totals);
    values << w.name << key;
    // All old rows are deleted and writeRows inserts the current ones, so rows removed in the
    // window also leave the store.
    if (!m_db.exec(QStringLiteral("UPDATE ID_PREV SET ID_CLIENTE = ?, nome_cli = ?, cogn_cli = ?, indirizzo = ?, "
                                  "note = ?, data_prev = ?, data_consegna = ?, SCONTO_TOTALE = ?, TARIFFA = ?, "
                                  "TOTALE_LIRE = ?, ID = ? WHERE TRIM(ID) = ? COLLATE NOCASE"),
                   values)
        || !m_db.exec(QStringLiteral("DELETE FROM PREVENTIVI WHERE TRIM(ID) = ? COLLATE NOCASE"), {key}))
        return failed(writeFailureMessage(m_db, what));
    return finishWrite(tx, w, totals);
}

QuoteWrite QuoteStore::remove(const QString& name)
{
    const QString what = QStringLiteral("eliminare il preventivo");
    // The head is deleted first; changes() after that DELETE tells whether any head matched, and
    // no row is deleted when none did.
    const QString key = quoteName(name);
    Transaction tx(m_db);
    if (!tx.ok())
        return failed(writeFailureMessage(m_db, what));
    if (!m_db.exec(QStringLiteral("DELETE FROM ID_PREV WHERE TRIM(ID) = ? COLLATE NOCASE"), {key}))
        return failed(writeFailureMessage(m_db, what));
    QuoteWrite w;
    w.name = key;
    if (m_db.changes() == 0) {
        w.status = QuoteWrite::Status::NotFound;
        w.message = QString::fromUtf8(kMsgPreventivoNonTrovato);
        return w;
    }
    if (!m_db.exec(QStringLiteral("DELETE FROM PREVENTIVI WHERE TRIM(ID) = ? COLLATE NOCASE"), {key}))
        return failed(writeFailureMessage(m_db, what));
    if (!tx.commit())
        return failed(writeFailureMessage(m_db, what));
    return w;
}

std::optional<QuoteSummary> QuoteStore::summary(const QString& name)
{
    const SqlRows r = m_db.query(
        QStringLiteral("SELECT %1 FROM ID_PREV WHERE TRIM(ID) = ? COLLATE NOCASE").arg(QLatin1String(kHeadColumns)),
        {quoteName(name)});
    if (!r.ok || r.rows.empty())
        return std::nullopt;
    return summaryOf(r.rows.front());
}

std::vector<QuoteSummary> QuoteStore::list()
{
    std::vector<QuoteSummary> out;
    const SqlRows r =
        m_db.query(QStringLiteral("SELECT %1 FROM ID_PREV ORDER BY rowid").arg(QLatin1String(kHeadColumns)));
    out.reserve(r.rows.size());
    for (const QVariantList& row : r.rows)
        out.push_back(summaryOf(row));
    return out;
}

std::optional<Document> QuoteStore::load(const QString& name)
{
    const auto head = summary(name);
    if (!head)
        return std::nullopt;
    // The head fields come from summary, so summary and load read the same columns.
    Document d;
    d.kind = DocumentKind::Preventivo;
    d.name = head->name;
    d.date = head->date;
    d.deliveryDate = head->deliveryDate;
    d.customerCode = head->customerCode;
    d.customerName = head->customerName;
    d.customerSurname = head->customerSurname;
    d.customerAddress = head->customerAddress;
    d.notes = head->notes;
    d.customerDiscount = head->customerDiscount;
    d.hourlyRate = head->hourlyRate;
    d.totalText = head->totalText;

    Statement* st = m_db.cached(QStringLiteral(
        "SELECT qt, COD_ART, articolo, unitario, PERCENT_IVA, SCONTO_RIGA FROM PREVENTIVI "
        "WHERE TRIM(ID) = ? COLLATE NOCASE ORDER BY RIGA, rowid"));
    // Rows are looked up by the head's stored name and ordered by RIGA, then rowid; rows written
    // before RIGA existed have NULL there and come first, in their stored order.
    if (!st || !st->ok() || !st->bind(QVariantList{head->name}))
        return std::nullopt;
    while (st->step()) {
        DocumentRow row;
        // Empty or unreadable cells become 0, and an empty rate cell leaves the row with no rate.
        row.quantity = readStoredNumber(st->text(0));
        row.code = st->text(1);
        row.description = st->text(2);
        row.unitPrice = readStoredNumber(st->text(3));
        row.rate = readStoredRate(st->text(4));
        row.discount = readStoredNumber(st->text(5));
        d.rows.push_back(std::move(row));
    }
    // A step that ends in an error gives nullopt rather than a partly loaded quote; the reset
    // comes first so the statement is ready for the next load.
    const bool bad = st->failed();
    st->reset();
    if (bad)
        return std::nullopt;
    return d;
}

} // namespace qv
