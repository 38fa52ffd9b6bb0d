/*
 * Implements the three issuing steps. check() looks up the stored head and refuses documents that
 * are missing, already issued or of another kind. prepare() adds the payment check, the counter's
 * pending number, the copies count and the unloading decision, and writes nothing. commit() opens
 * one transaction. It re-reads the head, unloads stock, writes the number, state, date and payment
 * (or stores a deferred invoice), and advances the counter. Quotes go to commitQuote(), which
 * stores only the delivery date. Every early return skips tx.commit().
 */
#include "printing/issue.h"

#include "documents/counters.h"
#include "documents/writefailure.h"
#include "frame/parameters/parametersstore.h"
#include "platform/database.h"
#include "warehouse/stock.h"
#include "warehouse/stockstore.h"

namespace qv {

namespace {

// The head as stored: its rowid, state and type; nullopt when no head has the code.
struct StoredHead {
    // The row the lookup found; later UPDATEs target this rowid, so they hit the same record even
    // if several heads share the code.
    qint64 rowid = 0;
    // Empty for kinds without a counter, since the query then selects the literal '' instead of
    // stato_doc.
    QString state;
    // Empty unless the head table is shared, for the same reason.
    QString type;
};

// Whether other kinds live in the kind's head table: then its stored type tells them apart.
bool sharesHead(const DocumentKindInfo& k)
{
    // True as soon as any other kind names the same head table; a kind alone in its table never
    // needs TIPO_DOC.
    for (const DocumentKindInfo& other : documentKinds())
        if (other.kind != k.kind && other.head == k.head)
            return true;
    return false;
}

std::optional<StoredHead> findHead(Database& db, DocumentKind kind, const QString& code, QString* error)
{
    // Columns a kind lacks are replaced by '' so every row has three columns. TRIM and NOCASE
    // match codes regardless of padding or case, and ORDER BY rowid LIMIT 1 picks the oldest
    // record when a code is duplicated.
    const DocumentKindInfo& k = kindInfo(kind);
    // A kind without a number (a quote) has no state: it is never issued.
    const QString sql = QStringLiteral("SELECT rowid, %1, %2 FROM %3 WHERE TRIM(ID) = ? COLLATE NOCASE "
                                       "ORDER BY rowid LIMIT 1")
                            .arg(k.counter ? QStringLiteral("stato_doc") : QStringLiteral("''"),
                                 sharesHead(k) ? QStringLiteral("TIPO_DOC") : QStringLiteral("''"),
                                 QString::fromLatin1(k.headTable));
    const SqlRows r = db.query(sql, {code});
    // A failed read sets *error (when asked) and returns nullopt. Callers tell "not found" (error
    // left empty) from "read failed" (error set).
    if (!r.ok) {
        if (error)
            *error = writeFailureMessage(db, QStringLiteral("leggere il documento"));
        return std::nullopt;
    }
    if (r.rows.empty())
        return std::nullopt;
    return StoredHead{r.rows.front().at(0).toLongLong(), r.rows.front().at(1).toString(),
                      r.rows.front().at(2).toString()};
}

IssueStep refused(const QString& message)
{
    IssueStep s;
    s.status = IssueStatus::Refused;
    s.message = message;
    return s;
}

IssueResult failure(IssueStatus status, const QString& message)
{
    IssueResult r;
    r.status = status;
    r.message = message;
    return r;
}

QVariant dateValue(const QDate& d)
{
    // An invalid date is stored as NULL rather than converted.
    return d.isValid() ? storedValue(QVariant(d)) : QVariant();
}

QVariantList dueDateValues(const Payment& p)
{
    QVariantList v;
    // One value per due date, in order; commit() appends them after RATA so they bind to SCAD1
    // onward.
    for (const QDate& d : p.dueDates)
        v << dateValue(d);
    return v;
}

const QString kIssueAction = QStringLiteral("emettere il documento");

} // namespace

// Accepts at most two characters after trimming, all ASCII digits. So signs, commas and inner
// blanks fail, " 7 " gives 7, "00" fails the range and "100" fails the length.
std::optional<int> parseCopies(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty() || t.size() > 2)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const int n = t.toInt();
    if (n < 1 || n > 99)
        return std::nullopt;
    return n;
}

QString unloadReason(DocumentKind kind, qint64 number)
{
    const DocumentKindInfo& k = kindInfo(kind);
    // Kinds that do not unload stock get an empty reason.
    if (k.stock != StockEffect::Unload)
        return {};
    // A positive number is written with a blank where its sign would stand.
    return QString::fromLatin1(k.unloadReason) + QLatin1Char(' ') + QString::number(number);
}

// A Ready step already carries the request and the normalised code, so prepare() can build on it.
IssueStep IssueService::check(const PrintRequest& request)
{
    IssueStep ok;
    ok.status = IssueStatus::Ready;
    ok.prepared.request = request;
    const DocumentKindInfo& kind = kindInfo(request.kind);
    // A deferred invoice has no stored head yet: the request's own document and totals are
    // validated instead.
    if (kind.storedWhenIssued) {
        if (!request.deferred)
            return refused(QString::fromUtf8(kMsgDocumentoNonTrovato));
        const SalesWrite w = checkSalesDocument(*request.deferred, request.deferredTotals);
        if (!w.ok())
            return refused(w.message);
        return ok;
    }
    const QString code = salesCode(request.code);
    ok.prepared.code = code;
    if (code.isEmpty())
        return refused(QString::fromUtf8(kMsgDocumentoNonTrovato));
    QString error;
    const auto head = findHead(m_db, request.kind, code, &error);
    if (!head)
        return refused(error.isEmpty() ? QString::fromUtf8(kMsgDocumentoNonTrovato) : error);
    if (!kind.counter)
        return ok;   // never issued: printed again and again
    if (isIssuedState(head->state))
        return refused(QString::fromUtf8(kMsgGiaEmesso));
    // A head table that holds several kinds: the stored document must be of the kind printed.
    if (sharesHead(kind) && kindOfTypeText(head->type) != request.kind)
        return refused(QStringLiteral("Il documento %1 non è %2: salvarlo con il tipo giusto prima di stamparlo.")
                           .arg(code, QString::fromUtf8(kind.withArticle)));
    return ok;
}

// The order matters: the checks, then the payment, then the pending number, then the copies, then
// the unloading decision. Nothing is written at any point, so every early return leaves the
// archive as it was.
IssueStep IssueService::prepare(const PrintRequest& request, std::optional<bool> keepUnloadingOff)
{
    IssueStep step = check(request);
    if (!step.ready())
        return step;
    PreparedIssue& p = step.prepared;
    const DocumentKindInfo& kind = kindInfo(request.kind);

    if (kind.takesPayment && !request.payment)
        return refused(QString::fromUtf8(kMsgPagamentoMancante));

    if (kind.counter) {
        // The pending number is only read, not taken; commit() later advances the counter and
        // fails if it no longer yields this number.
        const NumberResult pending = Counters(m_db).pending(*kind.counter);
        if (!pending.ok())
            return refused(pending.error);
        p.number = *pending.number;
        p.reason = unloadReason(request.kind, p.number);
    }

    const auto copies = parseCopies(request.copies);
    // An invalid copies count cancels silently: Cancelled carries no message.
    if (!copies) {
        IssueStep cancelled;
        cancelled.status = IssueStatus::Cancelled;
        return cancelled;
    }
    p.copies = *copies;

    if (kind.stock == StockEffect::Unload) {
        if (loadParameters(m_db).flagScarico) {
            p.unload = true;
        } else if (!keepUnloadingOff) {
            // FLAG_SCARICO is off and no answer was given yet. The step returns with its number
            // already filled, and the caller repeats prepare() with the answer.
            step.status = IssueStatus::NeedsAnswer;
            step.question = yesNoQuestion(kMsgScaricoDisattivato);
            return step;
        } else {
            // Yes (true) keeps unloading off, so unload is its negation.
            p.unload = !*keepUnloadingOff;
        }
    }
    return step;
}

// Rows without a code or without a stock record are skipped. For example, present 5 and quantity 3
// leaves 2 and is unloaded. Present 3 and quantity 5 would leave -2, so that article gets a notice
// and stays as it is. A stock read or write failure stops at once, and earlier unloads remain
// inside the uncommitted transaction.
bool IssueService::unloadRows(const std::vector<DocumentRow>& rows, const PreparedIssue& p, IssueResult& out)
{
    const auto failed = [this, &out] {
        out.message = writeFailureMessage(m_db, kIssueAction);
        return false;
    };
    StockStore stock(m_db);
    for (const DocumentRow& row : rows) {
        const QString code = row.code.trimmed();
        if (code.isEmpty())
            continue;
        bool readFailed = false;
        const std::optional<StockForSale> s = stock.forSale(code, &readFailed);
        if (readFailed)
            return failed();
        if (!s)
            continue;   // no stock record: nothing to unload

        const Decimal left = s->present - row.quantity;
        if (left.isNegative()) {
            out.notices.push_back(
                {QStringLiteral("Attenzione: con l'attuale scarico automatico la Qt. presente di ") + s->description
                     + QStringLiteral(" assumerebbe un valore negativo, compromettentendo il buon funzionamento del "
                                      "programma, per questo motivo viene escluso lo scarico automatico "
                                      "dell'articolo. "),
                 MsgIcon::None});
            continue;
        }
        // The stock update and the movement with p.reason must both succeed; either failing aborts
        // the whole issue.
        if (!stock.unload(code, left, row.quantity) || !scaricoVendita(m_db, code, p.reason))
            return failed();
    }
    return true;
}

// A quote only gets its delivery date (the request's date, NULL when invalid) on the head found
// again inside the transaction. The result reports Issued with no number.
IssueResult IssueService::commitQuote(const PreparedIssue& p)
{
    Transaction tx(m_db);
    if (!tx.ok())
        return failure(IssueStatus::Failed, writeFailureMessage(m_db, QStringLiteral("salvare la data di consegna")));
    QString error;
    const auto head = findHead(m_db, p.request.kind, p.code, &error);
    // Not found is a refusal; a failed read is a failure with the archive's message.
    if (!head)
        return failure(error.isEmpty() ? IssueStatus::Refused : IssueStatus::Failed,
                       error.isEmpty() ? QString::fromUtf8(kMsgDocumentoNonTrovato) : error);
    if (!m_db.exec(QStringLiteral("UPDATE %1 SET data_consegna = ? WHERE rowid = ?")
                       .arg(QString::fromLatin1(kindInfo(p.request.kind).headTable)),
                   {dateValue(p.request.date), head->rowid})
        || !tx.commit())
        return failure(IssueStatus::Failed, writeFailureMessage(m_db, QStringLiteral("salvare la data di consegna")));
    IssueResult r;
    r.status = IssueStatus::Issued;
    r.code = p.code;
    return r;
}

IssueResult IssueService::commit(const PreparedIssue& p)
{
    const PrintRequest& req = p.request;
    const DocumentKindInfo& kind = kindInfo(req.kind);
    if (!kind.counter)
        return commitQuote(p);
    if (kind.takesPayment && !req.payment)
        return failure(IssueStatus::Refused, QString::fromUtf8(kMsgPagamentoMancante));
    // Only a prepared issue carries a number: never store 0.
    if (p.number <= 0)
        return failure(IssueStatus::Refused, QStringLiteral("Il documento non ha un numero: ripetere la stampa."));

    IssueResult out;
    // On failure the notices are dropped: the skipped articles no longer matter once nothing is
    // stored.
    auto failed = [this, &out] {
        out.status = IssueStatus::Failed;
        out.message = writeFailureMessage(m_db, kIssueAction);
        out.notices.clear();
        return out;
    };
    Transaction tx(m_db);
    if (!tx.ok())
        return failed();

    // Without a valid date in the request, the issue is dated today.
    const QVariant issueDate = dateValue(req.date.isValid() ? req.date : QDate::currentDate());
    // Kinds that take no payment use an empty Payment; its values are written only for deferred
    // invoices and kinds with takesPayment.
    const Payment payment = req.payment.value_or(Payment{});

    const QString headTable = QString::fromLatin1(kind.headTable);
    if (kind.storedWhenIssued) {
        if (!req.deferred)
            return failure(IssueStatus::Refused, QString::fromUtf8(kMsgDocumentoNonTrovato));
        // The deferred invoice is stored from a copy that gets the pending number, the payment
        // code and, when given, the request's date. storeDeferred() returns the new code.
        SalesDocument d = *req.deferred;
        d.number = p.number;
        d.payment = payment.code;
        if (req.date.isValid())
            d.doc.date = req.date;
        const SalesWrite w = SalesStore(m_db).storeDeferred(d, req.deferredTotals);
        if (!w.ok())
            return failure(w.status == SalesWrite::Status::Failed ? IssueStatus::Failed : IssueStatus::Refused,
                           w.message);
        QVariantList values{payment.instalmentText};
        values << dueDateValues(payment) << w.code;
        // The instalment text and due dates go on the first head whose trimmed ID matches the new
        // code, found through the subquery.
        if (!m_db.exec(QStringLiteral("UPDATE %1 SET RATA = ?, SCAD1 = ?, SCAD2 = ?, SCAD3 = ?, SCAD4 = ?, SCAD5 = ?, "
                                      "SCAD6 = ? WHERE rowid = (SELECT rowid FROM %1 WHERE TRIM(ID) = ? COLLATE NOCASE "
                                      "ORDER BY rowid LIMIT 1)")
                           .arg(headTable),
                       values))
            return failed();
        out.code = w.code;
    } else {
        // The state is read again inside the transaction: a document issued meanwhile (another
        // print of the same request) is never issued twice.
        QString error;
        const auto head = findHead(m_db, req.kind, p.code, &error);
        if (!head)
            return error.isEmpty() ? failure(IssueStatus::Refused, QString::fromUtf8(kMsgDocumentoNonTrovato))
                                   : failed();
        if (isIssuedState(head->state))
            return failure(IssueStatus::Refused, QString::fromUtf8(kMsgGiaEmesso));

        if (p.unload) {
            // The rows to unload are read back from the archive, not taken from the request.
            const auto doc = SalesStore(m_db).load(familyOf(req.kind), p.code);
            if (!doc)
                return failed();
            // unloadRows() already set the message; the status is set here and the notices cleared
            // as in failed().
            if (!unloadRows(doc->doc.rows, p, out)) {
                out.status = IssueStatus::Failed;
                out.notices.clear();
                return out;
            }
        }

        // The number column is the kind's own. Values follow the placeholders: number, state,
        // date, then the payment code, instalment text and due dates for paying kinds, and last
        // the rowid.
        QString sql = QStringLiteral("UPDATE %1 SET %2 = ?, stato_doc = ?, DATA_EMISSIONE = ?")
                          .arg(headTable, QString::fromLatin1(kind.numberField));
        QVariantList values{p.number, QString::fromUtf8(kStatoEmesso), issueDate};
        if (kind.takesPayment) {
            sql += QStringLiteral(", PAGAMENTO = ?, RATA = ?, SCAD1 = ?, SCAD2 = ?, SCAD3 = ?, SCAD4 = ?, SCAD5 = ?, "
                                  "SCAD6 = ?");
            values << payment.code << payment.instalmentText << dueDateValues(payment);
        }
        values << head->rowid;
        const bool written = m_db.exec(sql + QStringLiteral(" WHERE rowid = ?"), values);
        if (!written)
            return failed();
        out.code = p.code;
    }

    // The counter must still give the number printed on the copies; if it moved meanwhile the
    // whole issue is undone and the message says both numbers.
    const NumberResult advanced = Counters(m_db).advance(*kind.counter, p.number);
    if (!advanced.ok()) {
        out.notices.clear();
        return failure(IssueStatus::Failed, advanced.error);
    }
    // The counter has advanced inside the transaction; a failed commit reports the archive's
    // message like any other write failure.
    if (!tx.commit())
        return failed();
    // Issued is set only after the commit; notices about articles left unloaded are kept for the
    // caller.
    out.status = IssueStatus::Issued;
    out.number = p.number;
    return out;
}

} // namespace qv
