/*
 * Reads and writes sales documents: invoices, receipts and deferred invoices in ID_FATTURA,
 * delivery notes in ID_DDT, and the rows of both in FATTURE, matched by trimmed code without
 * regard to case, with FATTURE_DDT listing the notes a deferred invoice bills. Each write first
 * passes refusal(), then opens one transaction in which it finds or checks the head, writes the
 * head, replaces its rows through writeRows and commits. Any failure returns before the commit
 * with a message from writeFailureMessage. Reads go through summaries(), which turns each result
 * row over kInvoiceColumns or kNoteColumns into a SalesSummary; load() adds the extra head fields,
 * the place, a customer fallback and the rows.
 */
#include "documents/salesstore.h"

#include "documents/writefailure.h"
#include "masterdata/customers/customerstore.h"
#include "platform/database.h"
#include "platform/numberformats.h"

namespace qv {

namespace {

// There are only two families, so anything that is not Invoices reads from ID_DDT.
QString tableOf(SalesFamily f)
{
    return f == SalesFamily::Invoices ? QStringLiteral("ID_FATTURA") : QStringLiteral("ID_DDT");
}

QString textOf(const QVariant& v)
{
    // NULL reads as an empty string, so later trims and comparisons work on text.
    return v.isNull() ? QString() : v.toString();
}

QVariant dateValue(const QDate& d)
{
    // An invalid date is stored as NULL rather than as text.
    return d.isValid() ? storedValue(d) : QVariant();
}

SalesWrite result(SalesWrite::Status status, const QString& message = {})
{
    SalesWrite w;
    w.status = status;
    w.message = message;
    return w;
}

// What a failed write did not do, in the words of writeFailureMessage().
QString saveAction(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Fattura: return QStringLiteral("salvare la fattura");
    case DocumentKind::Ricevuta: return QStringLiteral("salvare la ricevuta fiscale");
    case DocumentKind::Ddt: return QStringLiteral("salvare il DdT");
    case DocumentKind::FatturaDifferita: return QStringLiteral("salvare la fattura differita");
    // Quotes fall through to the generic wording, since refusal() stops them before any write.
    case DocumentKind::Preventivo: break;
    }
    return QStringLiteral("salvare il documento");
}

// Only the three invoice kinds carry amounts. A delivery note's rows are written without them and
// skip the totals checks.
bool priced(DocumentKind kind)
{
    return kind == DocumentKind::Fattura || kind == DocumentKind::Ricevuta || kind == DocumentKind::FatturaDifferita;
}

// The checks before a priced document is written: its totals, its customer, the rate of each row.
std::optional<SalesWrite> refusal(const SalesDocument& d, const Totals& totals)
{
    // A customer is required only for invoices, deferred or not; a receipt may be stored without
    // one.
    const bool invoice = d.doc.kind == DocumentKind::Fattura || d.doc.kind == DocumentKind::FatturaDifferita;
    if (d.doc.kind == DocumentKind::Preventivo)
        return result(SalesWrite::Status::Refused, QStringLiteral("Un preventivo non si salva fra i documenti di vendita."));
    if (invoice && d.doc.customerCode.trimmed().isEmpty())
        return result(SalesWrite::Status::Refused, QString::fromUtf8(kMsgFatturaSenzaCliente));
    // Unpriced kinds stop here, because the totals and rate checks concern amounts they do not
    // store.
    if (!priced(d.doc.kind))
        return std::nullopt;
    if (!totals.ok())
        return result(SalesWrite::Status::Refused, totals.error);
    // Differing counts, such as 5 document rows against 4 totals, mean the totals predate the last
    // row change; writeRows writes one row per totals entry.
    if (totals.rows.size() != d.doc.rows.size())
        return result(SalesWrite::Status::Refused,
                      QStringLiteral("I totali del documento non sono aggiornati: ricalcolarli prima di salvare."));
    // A row outside the four slots would be missing from the VAT summary on paper, which then
    // would not add up to the total.
    for (size_t i = 0; i < totals.rows.size(); ++i) {
        const RowTotals& r = totals.rows[i];
        // A row with a slot has one of the four slot rates and passes.
        if (r.slot)
            continue;
        // Rows are numbered from 1 for the user, so index 2 reads "La riga 3".
        const QString which = QStringLiteral("La riga %1 (\"%2\")").arg(i + 1).arg(r.row.description.trimmed());
        SalesWrite w = result(
            SalesWrite::Status::Refused,
            r.row.rate ? which + QStringLiteral(" ha l'aliquota Iva %1%, che non è fra le quattro aliquote: sceglierne "
                                                "una per la riga prima di salvare.")
                                     .arg(r.row.rateText())
                       : which + QStringLiteral(" non ha un'aliquota Iva: sceglierne una fra le quattro prima di salvare."));
        // w.row carries the zero-based index of the first row outside the slots; the loop stops
        // there.
        w.row = int(i);
        return w;
    }
    return std::nullopt;
}

// Positions matter because summaryOf reads by index: 1 is the code, 3 to 6 the customer, 7 the
// date, 8 the state, 9 to 13 the numbers, totals and note code. The extra columns read by
// summaries() start at 14.
const char* const kInvoiceColumns =
    "rowid, ID, TIPO_DOC, ID_CLIENTE, nome_cli, cogn_cli, indirizzo, DATA_EMISSIONE, stato_doc, num_fat, num_rf, "
    "TOTALE_LIRE, RIF_DDT, TOTALE_EURO";
// The list has ten columns, so extra columns start at index 10.
const char* const kNoteColumns =
    "rowid, ID, TIPO_DOC, ID_CLIENTE, nome_cli, cogn_cli, indirizzo, DATA_EMISSIONE, stato_doc, NUM_DDT";

QDate dateOfText(const QString& t)
{
    const QString d = t.trimmed();
    // Only the first ten characters are read as an ISO date, so anything after the date is
    // ignored. Empty or unreadable text gives an invalid QDate.
    return d.isEmpty() ? QDate() : QDate::fromString(d.left(10), Qt::ISODate);
}

qint64 numberOfText(const QString& t)
{
    bool ok = false;
    const qint64 n = t.trimmed().toLongLong(&ok);
    // Empty or non-numeric text counts as 0, which deliveryNoteReference treats as having no
    // number.
    return ok ? n : 0;
}

// The summary of the current row of a statement over kInvoiceColumns or kNoteColumns.
SalesSummary summaryOf(SalesFamily f, const Statement& st)
{
    SalesSummary s;
    s.code = st.text(1).trimmed();
    s.customerCode = st.text(3).trimmed();
    s.customerName = st.text(4);
    s.customerSurname = st.text(5);
    s.customerAddress = st.text(6);
    s.date = dateOfText(st.text(7));
    s.state = st.text(8).trimmed();
    // Delivery notes have a fixed kind and take their number from NUM_DDT at index 9.
    if (f == SalesFamily::DeliveryNotes) {
        s.kind = DocumentKind::Ddt;
        s.number = numberOfText(st.text(9));
        return s;
    }
    // An unrecognised TIPO_DOC is read as a plain invoice.
    s.kind = documentKindOf(st.text(2)).value_or(DocumentKind::Fattura);
    // A receipt's number is num_rf at index 10; every other invoice kind uses num_fat at index 9.
    s.number = numberOfText(st.text(s.kind == DocumentKind::Ricevuta ? 10 : 9));
    s.totalText = st.text(11);
    if (s.totalText.isEmpty())
        s.totalText = st.text(13);   // deferred invoices of older archives kept it there
    s.deliveryNoteCode = st.text(12).trimmed();
    return s;
}

} // namespace

QString deliveryNoteReference(const DeliveryNoteRef& n)
{
    // A number of 0 or less falls back to the code. A note numbered 12 with a valid date reads "n.
    // 12 del " followed by the date in dd/MM/yyyy.
    QString out = n.number > 0 ? QStringLiteral("n. %1").arg(n.number) : salesCode(n.code);
    if (n.date.isValid())
        out += QStringLiteral(" del ") + n.date.toString(QStringLiteral("dd/MM/yyyy"));
    return out;
}

// Returns the refusal as is, or a default SalesWrite when the document passes every check, without
// touching the archive.
SalesWrite checkSalesDocument(const SalesDocument& d, const Totals& totals)
{
    if (auto refused = refusal(d, totals))
        return *refused;
    return {};
}

// ---- the store ------------------------------------------------------------------------------

bool SalesStore::codeTaken(const QString& code)
{
    // Codes are checked across both head tables, because invoices and notes keep their rows
    // together in FATTURE under the code. ?1 binds the code once for both halves.
    return m_db
        .scalar(QStringLiteral("SELECT 1 FROM ID_FATTURA WHERE TRIM(ID) = ?1 COLLATE NOCASE "
                               "UNION ALL SELECT 1 FROM ID_DDT WHERE TRIM(ID) = ?1 COLLATE NOCASE LIMIT 1"),
                {salesCode(code)})
        .isValid();
}

std::optional<SalesStore::Head> SalesStore::findHead(SalesFamily family, const QString& code)
{
    // When an older archive holds duplicates, the earliest head wins. The returned code is its
    // stored spelling, trimmed, which the row queries then use.
    const SqlRows r = m_db.query(
        QStringLiteral("SELECT rowid, ID FROM %1 WHERE TRIM(ID) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1").arg(tableOf(family)),
        {salesCode(code)});
    if (!r.ok || r.rows.empty())
        return std::nullopt;
    return Head{r.rows.front().at(0).toLongLong(), textOf(r.rows.front().at(1)).trimmed()};
}

SalesStore::RowOwnership SalesStore::rowOwnership(SalesFamily family, const Head& head)
{
    // Only an older archive can hold another head with the same code (this store refuses one).
    const SqlRows others = m_db.query(
        QStringLiteral("SELECT TRIM(ID) FROM ID_FATTURA WHERE TRIM(ID) = ?1 COLLATE NOCASE AND (?2 <> 0 OR rowid <> ?3) "
                       "UNION ALL SELECT TRIM(ID) FROM ID_DDT WHERE TRIM(ID) = ?1 COLLATE NOCASE AND (?2 <> 1 OR rowid <> ?3)"),
        {head.code, family == SalesFamily::Invoices ? 0 : 1, head.rowid});
    // ?2 is 0 for invoices and 1 for notes, so the rowid exclusion applies only to the head's own
    // table. No other head with the code means the rows under it belong to this head alone.
    if (others.rows.empty())
        return RowOwnership::Mine;
    // If another head has exactly the same trimmed spelling, the rows cannot be told apart, giving
    // Shared. If the other head differs only in case, as "A1" against "a1" does, a binary
    // comparison still separates the rows, giving Spelling.
    for (const QVariantList& o : others.rows)
        if (textOf(o.at(0)) == head.code)
            return RowOwnership::Shared;
    return RowOwnership::Spelling;
}

bool SalesStore::deleteRows(const Head& head, RowOwnership o)
{
    // Mine deletes every row under the code without regard to case. Spelling deletes only rows
    // whose trimmed id matches byte for byte. Shared deletes none.
    switch (o) {
    case RowOwnership::Mine:
        return m_db.exec(QStringLiteral("DELETE FROM FATTURE WHERE TRIM(id) = ? COLLATE NOCASE"), {head.code});
    case RowOwnership::Spelling:
        return m_db.exec(QStringLiteral("DELETE FROM FATTURE WHERE TRIM(id) = ? COLLATE NOCASE AND TRIM(id) = ? COLLATE BINARY"),
                         {head.code, head.code});
    case RowOwnership::Shared:
        return true;
    }
    return true;
}

bool SalesStore::writeRows(const QString& code, const SalesDocument& d, const Totals& totals, QString* error)
{
    // This runs inside the caller's transaction and never commits.
    const QString what = saveAction(d.doc.kind);
    // The cached statement serves every row, so it is reset before each bind, after a failed step
    // and after the last row, leaving it ready for the next caller.
    Statement* st = m_db.cached(QStringLiteral(
        "INSERT INTO FATTURE (id, qt, COD_ART, articolo, unitario, TOT_UNITARIO, IMPOSTA, TOTALE, PERCENT_IVA, "
        "SCONTO_RIGA, RIGA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    if (!st || !st->ok()) {
        *error = st ? writeFailureMessage(*st, what) : writeFailureMessage(m_db, what);
        return false;
    }
    const bool withAmounts = priced(d.doc.kind);
    // Priced documents write one row per totals entry, and notes one per document row. For priced
    // kinds, refusal() has already made the two counts equal.
    const size_t count = withAmounts ? totals.rows.size() : d.doc.rows.size();
    QVariantList values;
    for (size_t i = 0; i < count; ++i) {
        values.clear();
        values << code;
        if (withAmounts) {
            // cells() fills the columns between id and RIGA, in the order of the statement.
            for (const QString& c : totals.rows[i].cells())
                values << c.trimmed();
        } else {
            // a delivery note keeps quantity, code and description; the amounts stay empty
            const DocumentRow& r = d.doc.rows[i];
            values << deliveryQuantityText(r.quantity) << r.code.trimmed() << r.description.trimmed();
            for (int k = 3; k < kRowColumns; ++k)
                values << QString();
        }
        // RIGA numbers the rows from 1 in document order, and load() sorts by it.
        values << qint64(i + 1);
        st->reset();
        if (!st->bind(values)) {
            *error = writeFailureMessage(*st, what);
            return false;
        }
        // Success of the insert is judged by failed(), not by the result of step().
        st->step();
        if (st->failed()) {
            *error = writeFailureMessage(*st, what);
            st->reset();
            return false;
        }
    }
    st->reset();
    return true;
}

namespace {

// The head values common to every kind, in the order of the statements below.
QVariantList commonHead(const SalesDocument& d)
{
    // The order must match kCommonColumns exactly, because both the INSERT and the UPDATE bind by
    // position. The address is cut to 50 characters.
    return {d.doc.customerCode.trimmed(),
            dateValue(d.doc.date),
            d.doc.customerName.trimmed(),
            d.doc.customerSurname.trimmed(),
            d.companyName.trimmed(),
            d.doc.customerAddress.trimmed().left(50),
            d.vatNumber.trimmed(),
            d.fiscalCode.trimmed(),
            d.doc.notes,
            d.postalCode.trimmed(),
            d.town.trimmed(),
            d.province.trimmed()};
}

const char* const kCommonColumns =
    "ID_CLIENTE, DATA_EMISSIONE, nome_cli, cogn_cli, RAG_SOC, indirizzo, piva, cf, note, cap_cli, citta_cli, prov_cli";

QVariantList transportValues(const TransportData& t)
{
    // The order must match kTransportColumns, and an invalid start date is stored as NULL.
    return {t.means.trimmed(),   t.reason.trimmed(),   t.port.trimmed(),     t.goodsLook.trimmed(),
            t.carrier.trimmed(), t.carrierAddress.trimmed(), t.carrierTown.trimmed(), dateValue(t.startDate),
            t.startTime.trimmed(), t.packages.trimmed(), t.weight.trimmed(),  t.destination.trimmed()};
}

const char* const kTransportColumns =
    "TRASPORTO_MEZZO, CAUSALE_TR, PORTO, ASPETTO_BENI, VETTORE, INDIR_VETTORE, CITTA_VETTORE, DATA_INI_TR, "
    "ORA_INI_TR, COLLI, PESO, Luogo";

// An argument of 3 gives "?, ?, ?".
QString placeholders(int n)
{
    QStringList q;
    for (int i = 0; i < n; ++i)
        q << QStringLiteral("?");
    return q.join(QStringLiteral(", "));
}

// The list is split on ", ", so column lists must keep that separator: "A, B" gives "A = ?, B =
// ?".
QString assignments(const char* columns)
{
    QStringList out;
    for (const QString& c : QString::fromLatin1(columns).split(QStringLiteral(", ")))
        out << c + QStringLiteral(" = ?");
    return out.join(QStringLiteral(", "));
}

} // namespace

SalesWrite SalesStore::insertNew(const SalesDocument& d, const Totals& totals, const QString& code, const QString& what)
{
    // The message names the action passed in and is built when a step fails.
    auto failed = [&] { return result(SalesWrite::Status::Failed, writeFailureMessage(m_db, what)); };

    QVariantList values = commonHead(d);
    QString sql;
    // Values are appended in the column order of the statement built next. The placeholder count
    // comes from the value count, so each value and its column must be added together.
    if (familyOf(d.doc.kind) == SalesFamily::DeliveryNotes) {
        values << transportValues(d.transport) << documentTypeText(d.doc.kind) << d.state.trimmed() << d.number << code;
        sql = QStringLiteral("INSERT INTO ID_DDT (%1, %2, TIPO_DOC, stato_doc, NUM_DDT, ID) VALUES (%3)")
                  .arg(QLatin1String(kCommonColumns), QLatin1String(kTransportColumns), placeholders(int(values.size())));
    } else {
        const QString total = totals.totalText();
        const bool receipt = d.doc.kind == DocumentKind::Ricevuta;
        const bool deferred = d.doc.kind == DocumentKind::FatturaDifferita;
        // The total goes to TOTALE_LIRE and TOTALE_NUMERICO, and to TOTALE_EURO only for deferred
        // invoices. The number goes to num_rf for a receipt and to num_fat otherwise, with the
        // other set to 0. RIF_DDT takes the first linked note, or the single note code when there
        // is no list.
        values << d.doc.hourlyRate.trimmed() << documentTypeText(d.doc.kind) << d.state.trimmed() << total << total
               << (deferred ? QVariant(total) : QVariant()) << (receipt ? 0 : d.number) << (receipt ? d.number : 0)
               << d.payment.trimmed()
               << (d.deliveryNotes.empty() ? d.deliveryNoteCode.trimmed() : d.deliveryNotes.front().code.trimmed())
               << code;
        sql = QStringLiteral("INSERT INTO ID_FATTURA (%1, TARIFFA, TIPO_DOC, stato_doc, TOTALE_LIRE, TOTALE_NUMERICO, "
                             "TOTALE_EURO, num_fat, num_rf, PAGAMENTO, RIF_DDT, ID) VALUES (%2)")
                  .arg(QLatin1String(kCommonColumns), placeholders(int(values.size())));
    }
    // The code check, head, rows and links share one transaction, so a failure at any step returns
    // before the commit.
    Transaction tx(m_db);
    if (!tx.ok())
        return failed();
    // The code is checked inside the transaction and across both head tables.
    if (codeTaken(code))
        return result(SalesWrite::Status::CodeTaken, QString::fromUtf8(kMsgCodiceGiaInArchivio));
    if (!m_db.exec(sql, values))
        return failed();
    // Rows left under this code by a head deleted in an older archive belong to no document.
    if (!m_db.exec(QStringLiteral("DELETE FROM FATTURE WHERE TRIM(id) = ? COLLATE NOCASE"), {code}))
        return failed();
    QString error;
    // writeRows supplies its own message, built from the statement's error.
    if (!writeRows(code, d, totals, &error))
        return result(SalesWrite::Status::Failed, error);
    // Only deferred invoices get FATTURE_DDT links.
    if (d.doc.kind == DocumentKind::FatturaDifferita && !writeNoteLinks(code, d))
        return failed();
    if (!tx.commit())
        return failed();
    SalesWrite w;
    w.code = code;
    return w;
}

bool SalesStore::writeNoteLinks(const QString& code, const SalesDocument& d)
{
    // Notes are linked in the order chosen. With no list, the single deliveryNoteCode stands as
    // the only note.
    QStringList notes;
    for (const DeliveryNoteRef& n : d.deliveryNotes)
        notes << salesCode(n.code);
    if (notes.isEmpty())
        notes << salesCode(d.deliveryNoteCode);
    // Links left under this code by an invoice deleted in an older program belong to none.
    if (!m_db.exec(QStringLiteral("DELETE FROM FATTURE_DDT WHERE TRIM(ID_FATTURA) = ? COLLATE NOCASE"), {code}))
        return false;
    // Empty codes are skipped but still use up their position, so POSIZIONE counts from 1 in list
    // order.
    for (qsizetype i = 0; i < notes.size(); ++i)
        if (!notes.at(i).isEmpty()
            && !m_db.exec(QStringLiteral("INSERT INTO FATTURE_DDT (ID_FATTURA, ID_DDT, POSIZIONE) VALUES (?, ?, ?)"),
                          {code, notes.at(i), qint64(i + 1)}))
            return false;
    return true;
}

std::vector<DeliveryNoteRef> SalesStore::noteLinks(const QString& code)
{
    std::vector<DeliveryNoteRef> out;
    // Each note's number and date come from the earliest note head with that code; a note no
    // longer stored gives 0 and an invalid date. Links come in POSIZIONE order, with ties broken
    // by table order.
    const SqlRows r = m_db.query(
        QStringLiteral("SELECT TRIM(l.ID_DDT), (SELECT NUM_DDT FROM ID_DDT WHERE TRIM(ID_DDT.ID) = TRIM(l.ID_DDT) "
                       "COLLATE NOCASE ORDER BY rowid LIMIT 1), (SELECT DATA_EMISSIONE FROM ID_DDT WHERE "
                       "TRIM(ID_DDT.ID) = TRIM(l.ID_DDT) COLLATE NOCASE ORDER BY rowid LIMIT 1) "
                       "FROM FATTURE_DDT l WHERE TRIM(l.ID_FATTURA) = ? COLLATE NOCASE ORDER BY l.POSIZIONE, l.rowid"),
        {code});
    for (const QVariantList& row : r.rows)
        out.push_back({textOf(row.at(0)), numberOfText(textOf(row.at(1))), dateOfText(textOf(row.at(2)))});
    return out;
}

SalesWrite SalesStore::storeNew(const SalesDocument& d, const Totals& totals)
{
    // The code is derived from the document name by salesCode, and an empty code stores nothing.
    const QString code = salesCode(d.doc.name);
    if (code.isEmpty())
        return result(SalesWrite::Status::EmptyCode);
    // Deferred invoices are stored only through storeDeferred, which sets their code and issued
    // state.
    if (d.doc.kind == DocumentKind::FatturaDifferita)
        return result(SalesWrite::Status::Refused,
                      QStringLiteral("Una fattura differita si registra quando viene emessa."));
    if (auto refused = refusal(d, totals))
        return *refused;
    // A new document is stored not issued, with number 0 and no payment, whatever the window held.
    SalesDocument fresh = d;
    fresh.state = QString::fromUtf8(kStatoNonEmesso);
    fresh.number = 0;
    fresh.payment.clear();
    return insertNew(fresh, totals, code, saveAction(d.doc.kind));
}

SalesWrite SalesStore::storeDeferred(const SalesDocument& d, const Totals& totals)
{
    // The checks run on the deferred kind, so a missing customer or a row outside the slots
    // refuses the invoice.
    SalesDocument deferred = d;
    deferred.doc.kind = DocumentKind::FatturaDifferita;
    deferred.state = QString::fromUtf8(kStatoEmesso);
    if (auto refused = refusal(deferred, totals))
        return *refused;
    // The base code comes from the number and date; an empty base means the number is too long for
    // the code.
    const QString base = deferredInvoiceCode(d.number, d.doc.date);
    if (base.isEmpty())
        return result(SalesWrite::Status::Refused,
                      QStringLiteral("Il numero %1 è troppo lungo per il codice della fattura differita.").arg(d.number));
    QString code = base;
    // A taken code gets "-2", "-3" and so on appended to the base, never stacked. Once the base
    // plus the suffix would exceed 20 characters, the result is CodeTaken.
    for (int n = 2; codeTaken(code); ++n) {
        const QString suffix = QStringLiteral("-%1").arg(n);
        if (base.size() + suffix.size() > 20)
            return result(SalesWrite::Status::CodeTaken, QString::fromUtf8(kMsgCodiceGiaInArchivio));
        code = base + suffix;
    }
    return insertNew(deferred, totals, code, saveAction(DocumentKind::FatturaDifferita));
}

SalesWrite SalesStore::rewrite(const QString& storedCode, const SalesDocument& d, const Totals& totals)
{
    const QString what = saveAction(d.doc.kind);
    // A deferred invoice is never rewritten, because it is stored already issued.
    if (d.doc.kind == DocumentKind::FatturaDifferita)
        return result(SalesWrite::Status::Refused, QString::fromUtf8(kMsgDocumentoEmesso));
    if (auto refused = refusal(d, totals))
        return *refused;
    const SalesFamily family = familyOf(d.doc.kind);
    auto failed = [&] { return result(SalesWrite::Status::Failed, writeFailureMessage(m_db, what)); };

    Transaction tx(m_db);
    if (!tx.ok())
        return failed();
    // A head that is no longer stored gives NotFound, and nothing is created in its place.
    const auto head = findHead(family, storedCode);
    if (!head)
        return result(SalesWrite::Status::NotFound, QString::fromUtf8(kMsgDocumentoNonTrovato));
    const auto stored = summary(family, head->code);
    // Issued documents and any stored deferred invoice are refused, whatever kind the window now
    // holds.
    if (stored && stored->issued())
        return result(SalesWrite::Status::Refused, QString::fromUtf8(kMsgDocumentoEmesso));
    if (family == SalesFamily::Invoices && stored && stored->kind == DocumentKind::FatturaDifferita)
        return result(SalesWrite::Status::Refused, QString::fromUtf8(kMsgDocumentoEmesso));
    // Shared rows are refused before anything is written, because deleting them would also remove
    // the other document's rows.
    const RowOwnership ownership = rowOwnership(family, *head);
    if (ownership == RowOwnership::Shared)
        return result(SalesWrite::Status::Refused,
                      QStringLiteral("Il codice %1 è usato anche da un altro documento e le righe dei due documenti non "
                                     "si possono separare: salvare il documento con un nuovo codice.")
                          .arg(head->code));

    QVariantList values = commonHead(d);
    QString sql;
    if (family == SalesFamily::DeliveryNotes) {
        // A note's rewrite leaves TIPO_DOC, stato_doc and NUM_DDT as stored. The rowid comes last,
        // for the WHERE clause.
        values << transportValues(d.transport) << head->rowid;
        sql = QStringLiteral("UPDATE ID_DDT SET %1, %2 WHERE rowid = ?")
                  .arg(assignments(kCommonColumns), assignments(kTransportColumns));
    } else {
        const QString total = totals.totalText();
        // An invoice's rewrite updates the rate, the kind and two totals, but leaves the state,
        // the numbers, the payment, RIF_DDT and TOTALE_EURO as stored.
        values << d.doc.hourlyRate.trimmed() << documentTypeText(d.doc.kind) << total << total << head->rowid;
        sql = QStringLiteral("UPDATE ID_FATTURA SET %1, TARIFFA = ?, TIPO_DOC = ?, TOTALE_LIRE = ?, TOTALE_NUMERICO = ? "
                             "WHERE rowid = ?")
                  .arg(assignments(kCommonColumns));
    }
    // The head is written first, then the old rows are deleted by ownership, then the new rows are
    // written under the stored code, all before the one commit.
    if (!m_db.exec(sql, values) || !deleteRows(*head, ownership))
        return failed();
    QString error;
    if (!writeRows(head->code, d, totals, &error))
        return result(SalesWrite::Status::Failed, error);
    if (!tx.commit())
        return failed();
    SalesWrite w;
    w.code = head->code;
    return w;
}

SalesWrite SalesStore::remove(SalesFamily family, const QString& code, bool issuedConfirmed)
{
    const QString what = QStringLiteral("eliminare il documento");
    auto failed = [&] { return result(SalesWrite::Status::Failed, writeFailureMessage(m_db, what)); };
    Transaction tx(m_db);
    if (!tx.ok())
        return failed();
    const auto head = findHead(family, code);
    if (!head)
        return result(SalesWrite::Status::NotFound, QString::fromUtf8(kMsgDocumentoNonTrovato));
    const auto stored = summary(family, head->code);
    // An issued document is deleted only on a second call with issuedConfirmed. The first call
    // writes nothing and returns NeedsAnswer with the question and the stored code.
    if (stored && stored->issued() && !issuedConfirmed) {
        SalesWrite w = result(SalesWrite::Status::NeedsAnswer);
        w.code = head->code;
        w.question = issuedDeleteQuestion(*stored);
        return w;
    }
    const RowOwnership ownership = rowOwnership(family, *head);
    // Only this head's row is deleted, by rowid, so a duplicate head from an older archive stays.
    if (!m_db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(tableOf(family)), {head->rowid})
        || !deleteRows(*head, ownership))
        return failed();
    // Links are removed only under Mine; under Spelling or Shared they stay.
    if (family == SalesFamily::Invoices && ownership == RowOwnership::Mine
        && !m_db.exec(QStringLiteral("DELETE FROM FATTURE_DDT WHERE TRIM(ID_FATTURA) = ? COLLATE NOCASE"), {head->code}))
        return failed();
    if (!tx.commit())
        return failed();
    SalesWrite w;
    w.code = head->code;
    return w;
}

// A prepare or bind failure gives an empty list, the same as no match. extra receives one list per
// result row.
std::vector<SalesSummary> SalesStore::summaries(SalesFamily family, const QString& sql, const QVariantList& params,
                                                std::vector<QStringList>* extra, int extraColumns)
{
    std::vector<SalesSummary> out;
    Statement* st = m_db.cached(sql);
    if (!st || !st->ok() || !st->bind(params))
        return out;
    // Extra columns follow the 14 invoice or 10 note summary columns, so the RAG_SOC that load()
    // adds is index 14 for an invoice.
    const int first = family == SalesFamily::Invoices ? 14 : 10;
    while (st->step()) {
        out.push_back(summaryOf(family, *st));
        if (extra) {
            QStringList values;
            for (int i = 0; i < extraColumns; ++i)
                values << st->text(first + i);
            extra->push_back(values);
        }
    }
    // Resetting hands the cached statement back for reuse.
    st->reset();
    return out;
}

std::optional<SalesSummary> SalesStore::summary(SalesFamily family, const QString& code)
{
    // This is the first head in table order with that trimmed code.
    auto found = summaries(family,
                           QStringLiteral("SELECT %1 FROM %2 WHERE TRIM(ID) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
                               .arg(QLatin1String(family == SalesFamily::Invoices ? kInvoiceColumns : kNoteColumns),
                                    tableOf(family)),
                           {salesCode(code)});
    if (found.empty())
        return std::nullopt;
    return found.front();
}

std::vector<SalesSummary> SalesStore::invoiceList()
{
    // Deferred invoices are left out; a NULL TIPO_DOC counts as empty and stays in the list.
    return summaries(SalesFamily::Invoices,
                     QStringLiteral("SELECT %1 FROM ID_FATTURA WHERE TRIM(COALESCE(TIPO_DOC, '')) <> ? COLLATE NOCASE "
                                    "ORDER BY rowid")
                         .arg(QLatin1String(kInvoiceColumns)),
                     {documentTypeText(DocumentKind::FatturaDifferita)});
}

// Every delivery note, in table order.
std::vector<SalesSummary> SalesStore::deliveryNoteList()
{
    return summaries(SalesFamily::DeliveryNotes,
                     QStringLiteral("SELECT %1 FROM ID_DDT ORDER BY rowid").arg(QLatin1String(kNoteColumns)), {});
}

std::optional<SalesDocument> SalesStore::load(SalesFamily family, const QString& code)
{
    const bool notes = family == SalesFamily::DeliveryNotes;
    std::vector<QStringList> extra;
    // Notes read 4 head extras and 12 transport columns, 16 in all. Invoices read 4 head extras
    // plus TARIFFA, PAGAMENTO and the referenced note's NUM_DDT and DATA_INI_TR, 8 in all.
    const auto found = summaries(
        family,
        notes ? QStringLiteral("SELECT %1, RAG_SOC, piva, cf, note, %2 FROM ID_DDT WHERE TRIM(ID) = ? COLLATE NOCASE "
                               "ORDER BY rowid LIMIT 1")
                    .arg(QLatin1String(kNoteColumns), QLatin1String(kTransportColumns))
              : QStringLiteral("SELECT %1, RAG_SOC, piva, cf, note, TARIFFA, PAGAMENTO, (SELECT NUM_DDT FROM ID_DDT "
                               "WHERE TRIM(ID_DDT.ID) = TRIM(ID_FATTURA.RIF_DDT) COLLATE NOCASE ORDER BY rowid LIMIT 1), "
                               "(SELECT DATA_INI_TR FROM ID_DDT "
                               "WHERE TRIM(ID_DDT.ID) = TRIM(ID_FATTURA.RIF_DDT) COLLATE NOCASE ORDER BY rowid LIMIT 1) "
                               "FROM ID_FATTURA "
                               "WHERE TRIM(ID) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
                    .arg(QLatin1String(kInvoiceColumns)),
        {salesCode(code)}, &extra, notes ? 16 : 8);
    if (found.empty())
        return std::nullopt;
    const SalesSummary& s = found.front();
    // found is not empty and one extra list is pushed per found row, so extra.front() exists.
    const QStringList& h = extra.front();

    SalesDocument d;
    d.doc.kind = s.kind;
    d.doc.name = s.code;
    d.doc.date = s.date;
    d.doc.customerCode = s.customerCode;
    d.doc.customerName = s.customerName;
    d.doc.customerSurname = s.customerSurname;
    d.doc.customerAddress = s.customerAddress;
    d.doc.totalText = s.totalText;
    d.state = s.state;
    d.number = s.number;
    d.deliveryNoteCode = s.deliveryNoteCode;
    d.companyName = h.at(0);
    d.vatNumber = h.at(1);
    d.fiscalCode = h.at(2);
    d.doc.notes = h.at(3);
    if (notes) {
        TransportData& t = d.transport;
        int i = 4;
        t.means = h.at(i++);
        t.reason = h.at(i++);
        t.port = h.at(i++);
        t.goodsLook = h.at(i++);
        t.carrier = h.at(i++);
        t.carrierAddress = h.at(i++);
        t.carrierTown = h.at(i++);
        t.startDate = dateOfText(h.at(i++));
        t.startTime = h.at(i++);
        t.packages = h.at(i++);
        t.weight = h.at(i++);
        t.destination = h.at(i++);
    } else {
        d.doc.hourlyRate = h.at(4);
        d.payment = h.at(5);
        // The note number comes from the single RIF_DDT note, taken from the earliest head with
        // that code.
        d.deliveryNoteNumber = numberOfText(h.at(6));
        // A deferred invoice printed the start of its note's transport as its issue date.
        if (d.doc.kind == DocumentKind::FatturaDifferita) {
            d.transport.startDate = dateOfText(h.at(7));
            d.deliveryNotes = noteLinks(s.code);
        }
    }
    // The place is read by a separate query on the stored code.
    const SqlRows place = m_db.query(
        QStringLiteral("SELECT cap_cli, citta_cli, prov_cli FROM %1 WHERE TRIM(ID) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1")
            .arg(notes ? QStringLiteral("ID_DDT") : QStringLiteral("ID_FATTURA")),
        {s.code});
    // A failed read leaves the postal code, town and province empty, so the customer record can
    // fill them below.
    if (place.ok && !place.rows.empty()) {
        const QVariantList& p = place.rows.front();
        d.postalCode = p.at(0).toString().trimmed();
        d.town = p.at(1).toString().trimmed();
        d.province = p.at(2).toString().trimmed();
    }
    // The head keeps the customer data the document was made with. Heads of older archives may
    // keep none: the customer's record stands in for them.
    if (d.doc.customerName.trimmed().isEmpty() && d.doc.customerSurname.trimmed().isEmpty()
        && d.companyName.trimmed().isEmpty() && d.doc.customerAddress.trimmed().isEmpty()) {
        // The customer's place is used only when the head has neither a town nor a postal code.
        // The fiscal code and VAT number only fill empty ones.
        if (const auto c = customers::pickedByCode(m_db, d.doc.customerCode)) {
            d.doc.customerName = c->nome.trimmed();
            d.doc.customerSurname = c->cognome.trimmed();
            d.companyName = c->ragioneSociale.trimmed();
            d.doc.customerAddress = c->indirizzo.trimmed();
            if (d.town.isEmpty() && d.postalCode.isEmpty()) {
                d.postalCode = c->cap.trimmed();
                d.town = c->citta.trimmed();
                d.province = c->prov.trimmed();
            }
            if (d.fiscalCode.trimmed().isEmpty())
                d.fiscalCode = c->cf.trimmed();
            if (d.vatNumber.trimmed().isEmpty())
                d.vatNumber = c->piva.trimmed();
        }
    }

    // The rows of an older archive have no sequence: they come in table order.
    Statement* st = m_db.cached(QStringLiteral(
        "SELECT qt, COD_ART, articolo, unitario, PERCENT_IVA, SCONTO_RIGA FROM FATTURE "
        "WHERE TRIM(id) = ? COLLATE NOCASE ORDER BY RIGA, rowid"));
    // A failed row read gives nullopt for the whole document, not a document without rows.
    if (!st || !st->ok() || !st->bind(QVariantList{s.code}))
        return std::nullopt;
    while (st->step()) {
        DocumentRow row;
        // Stored amounts are text; readStoredNumber and readStoredRate turn them back into values.
        row.quantity = readStoredNumber(st->text(0));
        row.code = st->text(1);
        row.description = st->text(2);
        row.unitPrice = readStoredNumber(st->text(3));
        row.rate = readStoredRate(st->text(4));
        row.discount = readStoredNumber(st->text(5));
        d.doc.rows.push_back(std::move(row));
    }
    // A failure partway through also discards the rows read so far.
    const bool bad = st->failed();
    st->reset();
    if (bad)
        return std::nullopt;
    return d;
}

std::vector<SalesSummary> SalesStore::invoicesOfDeliveryNote(const QString& deliveryNoteCode)
{
    // An empty code returns nothing instead of matching every invoice that has no note.
    const QString code = salesCode(deliveryNoteCode);
    if (code.isEmpty())
        return {};
    // This finds invoices that name the note in RIF_DDT or link it through FATTURE_DDT; ?1 binds
    // the code for both.
    return summaries(SalesFamily::Invoices,
                     QStringLiteral("SELECT %1 FROM ID_FATTURA WHERE TRIM(RIF_DDT) = ?1 COLLATE NOCASE OR TRIM(ID) COLLATE "
                                    "NOCASE IN (SELECT TRIM(ID_FATTURA) FROM FATTURE_DDT WHERE TRIM(ID_DDT) = ?1 "
                                    "COLLATE NOCASE) ORDER BY rowid")
                         .arg(QLatin1String(kInvoiceColumns)),
                     {code});
}

std::optional<Question> SalesStore::alreadyInvoicedQuestion(const QString& deliveryNoteCode)
{
    const std::vector<SalesSummary> done = invoicesOfDeliveryNote(deliveryNoteCode);
    if (done.empty())
        return std::nullopt;
    QStringList which;
    for (const SalesSummary& s : done)
        which << (s.date.isValid() ? QStringLiteral("%1 del %2").arg(s.code, s.date.toString(QStringLiteral("dd/MM/yyyy")))
                                   : s.code);
    Question q;
    q.text = QStringLiteral("Il DdT %1 è già stato fatturato con la fattura differita %2: fatturarlo di nuovo?")
                 .arg(salesCode(deliveryNoteCode), which.join(QStringLiteral(", ")));
    q.icon = MsgIcon::Warning;
    // The default answer is No, so billing the note again needs an explicit choice.
    q.defaultAnswer = MsgAnswer::No;
    return q;
}

} // namespace qv
