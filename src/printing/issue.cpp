#include "printing/issue.h"

#include "documents/counters.h"
#include "documents/writefailure.h"
#include "platform/database.h"
#include "warehouse/pricerows.h"
#include "warehouse/stock.h"

namespace qv {

namespace {

bool hasNumber(PrintKind k)
{
    return k != PrintKind::Preventivo;
}

bool hasPayment(PrintKind k)
{
    return k == PrintKind::Fattura || k == PrintKind::Ricevuta || k == PrintKind::FatturaDifferita;
}

bool unloadsStock(PrintKind k)
{
    return k == PrintKind::Fattura || k == PrintKind::Ricevuta || k == PrintKind::Ddt;
}

CounterKind counterOf(PrintKind k)
{
    switch (k) {
    case PrintKind::Ricevuta: return CounterKind::Ricevuta;
    case PrintKind::Ddt: return CounterKind::Ddt;
    default: return CounterKind::Fattura;
    }
}

DocumentKind documentKindOf(PrintKind k)
{
    switch (k) {
    case PrintKind::Fattura: return DocumentKind::Fattura;
    case PrintKind::Ricevuta: return DocumentKind::Ricevuta;
    case PrintKind::FatturaDifferita: return DocumentKind::FatturaDifferita;
    case PrintKind::Ddt: return DocumentKind::Ddt;
    case PrintKind::Preventivo: break;
    }
    return DocumentKind::Preventivo;
}

QString headTable(PrintKind k)
{
    switch (k) {
    case PrintKind::Ddt: return QStringLiteral("ID_DDT");
    case PrintKind::Preventivo: return QStringLiteral("ID_PREV");
    default: return QStringLiteral("ID_FATTURA");
    }
}

QString kindName(DocumentKind k)
{
    switch (k) {
    case DocumentKind::Fattura: return QStringLiteral("una fattura");
    case DocumentKind::Ricevuta: return QStringLiteral("una ricevuta fiscale");
    case DocumentKind::FatturaDifferita: return QStringLiteral("una fattura differita");
    case DocumentKind::Ddt: return QStringLiteral("un DdT");
    case DocumentKind::Preventivo: return QStringLiteral("un preventivo");
    }
    return {};
}

// The head as stored: its rowid, state and type; nullopt when no head has the code.
struct StoredHead {
    qint64 rowid = 0;
    QString state;
    QString type;
};

std::optional<StoredHead> findHead(Database& db, PrintKind k, const QString& code, QString* error)
{
    const bool typed = k == PrintKind::Fattura || k == PrintKind::Ricevuta;
    const QString sql = k == PrintKind::Preventivo
                            ? QStringLiteral("SELECT rowid, '', '' FROM ID_PREV WHERE TRIM(ID) = ? COLLATE NOCASE "
                                             "ORDER BY rowid LIMIT 1")
                            : QStringLiteral("SELECT rowid, stato_doc, %1 FROM %2 WHERE TRIM(ID) = ? COLLATE NOCASE "
                                             "ORDER BY rowid LIMIT 1")
                                  .arg(typed ? QStringLiteral("TIPO_DOC") : QStringLiteral("''"), headTable(k));
    const SqlRows r = db.query(sql, {code});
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
    return d.isValid() ? storedValue(QVariant(d)) : QVariant();
}

QVariantList dueDateValues(const Payment& p)
{
    QVariantList v;
    for (const QDate& d : p.dueDates)
        v << dateValue(d);
    return v;
}

const QString kIssueAction = QStringLiteral("emettere il documento");

// A cached statement keeps its own error: the message is composed from it.
bool statementFailed(const Statement* st, IssueResult& out)
{
    out.message = st ? writeFailureMessage(*st, kIssueAction) : QStringLiteral("Impossibile emettere il documento.");
    return false;
}

} // namespace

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

QString unloadReason(PrintKind kind, qint64 number)
{
    QString prefix;
    switch (kind) {
    case PrintKind::Ricevuta: prefix = QStringLiteral("Scarico per vendita R.F. n.ro "); break;
    case PrintKind::Ddt: prefix = QStringLiteral("Scarico per vendita Ddt n.ro "); break;
    default: prefix = QStringLiteral("Scarico per vendita Fatt. n.ro "); break;
    }
    // A positive number is written with a blank where its sign would stand.
    return prefix + QLatin1Char(' ') + QString::number(number);
}

IssueStep IssueService::check(const PrintRequest& request)
{
    IssueStep ok;
    ok.status = IssueStatus::Ready;
    ok.prepared.request = request;
    if (request.kind == PrintKind::FatturaDifferita) {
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
    if (request.kind == PrintKind::Preventivo)
        return ok;
    if (isIssuedState(head->state))
        return refused(QString::fromUtf8(kMsgGiaEmesso));
    if (request.kind == PrintKind::Fattura || request.kind == PrintKind::Ricevuta) {
        const auto stored = qv::documentKindOf(head->type);
        if (stored != documentKindOf(request.kind))
            return refused(QStringLiteral("Il documento %1 non è %2: salvarlo con il tipo giusto prima di stamparlo.")
                               .arg(code, kindName(documentKindOf(request.kind))));
    }
    return ok;
}

IssueStep IssueService::prepare(const PrintRequest& request, std::optional<bool> keepUnloadingOff)
{
    IssueStep step = check(request);
    if (!step.ready())
        return step;
    PreparedIssue& p = step.prepared;

    if (hasPayment(request.kind) && !request.payment)
        return refused(QString::fromUtf8(kMsgPagamentoMancante));

    if (hasNumber(request.kind)) {
        const NumberResult pending = Counters(m_db).pending(counterOf(request.kind));
        if (!pending.ok())
            return refused(pending.error);
        p.number = *pending.number;
        p.reason = unloadReason(request.kind, p.number);
    }

    const auto copies = parseCopies(request.copies);
    if (!copies) {
        IssueStep cancelled;
        cancelled.status = IssueStatus::Cancelled;
        return cancelled;
    }
    p.copies = *copies;

    if (unloadsStock(request.kind)) {
        const QVariant flag =
            m_db.scalar(QStringLiteral("SELECT FLAG_SCARICO FROM PREFERENZE_EURO ORDER BY rowid LIMIT 1"));
        if (flag.isValid() && !flag.isNull() && flag.toLongLong() != 0) {
            p.unload = true;
        } else if (!keepUnloadingOff) {
            step.status = IssueStatus::NeedsAnswer;
            step.question = yesNoQuestion(kMsgScaricoDisattivato);
            return step;
        } else {
            p.unload = !*keepUnloadingOff;
        }
    }
    return step;
}

bool IssueService::unloadRows(const std::vector<DocumentRow>& rows, const PreparedIssue& p, IssueResult& out)
{
    const QString readSql = QStringLiteral("SELECT QT_PRESENTE, DESCR_ESTESA FROM MAGAZZINO_EURO "
                                           "WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE ORDER BY rowid LIMIT 1");
    for (const DocumentRow& row : rows) {
        const QString code = row.code.trimmed();
        if (code.isEmpty())
            continue;
        Statement* st = m_db.cached(readSql);
        if (!st || !st->ok() || !st->bind({code}))
            return statementFailed(st, out);
        const bool found = st->step();
        if (st->failed())
            return statementFailed(st, out);
        if (!found)
            continue;   // no stock record: nothing to unload
        const Decimal present = readAmount(st->text(0));
        const QString description = st->text(1);
        st->reset();

        const Decimal left = present - row.quantity;
        if (left.isNegative()) {
            out.notices.push_back(
                {QStringLiteral("Attenzione: con l'attuale scarico automatico la Qt. presente di ") + description
                     + QStringLiteral(" assumerebbe un valore negativo, compromettentendo il buon funzionamento del "
                                      "programma, per questo motivo viene escluso lo scarico automatico "
                                      "dell'articolo. "),
                 MsgIcon::None});
            continue;
        }
        Statement* up = m_db.cached(QStringLiteral("UPDATE MAGAZZINO_EURO SET QT_PRESENTE = ?, TOT_QT_SCARICATA = ? "
                                                   "WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE"));
        if (!up || !up->ok() || !up->bind({quantityText(left), quantityText(row.quantity), code}))
            return statementFailed(up, out);
        up->step();
        if (up->failed())
            return statementFailed(up, out);
        if (!scaricoVendita(m_db, code, p.reason)) {
            out.message = writeFailureMessage(m_db, kIssueAction);
            return false;
        }
    }
    return true;
}

IssueResult IssueService::commitQuote(const PreparedIssue& p)
{
    Transaction tx(m_db);
    if (!tx.ok())
        return failure(IssueStatus::Failed, writeFailureMessage(m_db, QStringLiteral("salvare la data di consegna")));
    QString error;
    const auto head = findHead(m_db, PrintKind::Preventivo, p.code, &error);
    if (!head)
        return failure(error.isEmpty() ? IssueStatus::Refused : IssueStatus::Failed,
                       error.isEmpty() ? QString::fromUtf8(kMsgDocumentoNonTrovato) : error);
    if (!m_db.exec(QStringLiteral("UPDATE ID_PREV SET data_consegna = ? WHERE rowid = ?"),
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
    if (req.kind == PrintKind::Preventivo)
        return commitQuote(p);
    if (hasPayment(req.kind) && !req.payment)
        return failure(IssueStatus::Refused, QString::fromUtf8(kMsgPagamentoMancante));
    // Only a prepared issue carries a number: never store 0.
    if (p.number <= 0)
        return failure(IssueStatus::Refused, QStringLiteral("Il documento non ha un numero: ripetere la stampa."));

    IssueResult out;
    auto failed = [this, &out] {
        out.status = IssueStatus::Failed;
        out.message = writeFailureMessage(m_db, kIssueAction);
        out.notices.clear();
        return out;
    };
    Transaction tx(m_db);
    if (!tx.ok())
        return failed();

    const QVariant issueDate = dateValue(req.date.isValid() ? req.date : QDate::currentDate());
    const Payment payment = req.payment.value_or(Payment{});

    if (req.kind == PrintKind::FatturaDifferita) {
        if (!req.deferred)
            return failure(IssueStatus::Refused, QString::fromUtf8(kMsgDocumentoNonTrovato));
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
        if (!m_db.exec(QStringLiteral("UPDATE ID_FATTURA SET RATA = ?, SCAD1 = ?, SCAD2 = ?, SCAD3 = ?, SCAD4 = ?, "
                                      "SCAD5 = ?, SCAD6 = ? WHERE rowid = (SELECT rowid FROM ID_FATTURA WHERE "
                                      "TRIM(ID) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1)"),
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
            const SalesFamily family = req.kind == PrintKind::Ddt ? SalesFamily::DeliveryNotes : SalesFamily::Invoices;
            const auto doc = SalesStore(m_db).load(family, p.code);
            if (!doc)
                return failed();
            if (!unloadRows(doc->doc.rows, p, out)) {
                out.status = IssueStatus::Failed;
                out.notices.clear();
                return out;
            }
        }

        bool written = false;
        if (req.kind == PrintKind::Ddt) {
            written = m_db.exec(QStringLiteral("UPDATE ID_DDT SET NUM_DDT = ?, stato_doc = ?, DATA_EMISSIONE = ? "
                                               "WHERE rowid = ?"),
                                {p.number, QString::fromUtf8(kStatoEmesso), issueDate, head->rowid});
        } else {
            QVariantList values{p.number, QString::fromUtf8(kStatoEmesso), issueDate, payment.code,
                                payment.instalmentText};
            values << dueDateValues(payment) << head->rowid;
            written = m_db.exec(QStringLiteral("UPDATE ID_FATTURA SET %1 = ?, stato_doc = ?, DATA_EMISSIONE = ?, "
                                               "PAGAMENTO = ?, RATA = ?, SCAD1 = ?, SCAD2 = ?, SCAD3 = ?, SCAD4 = ?, "
                                               "SCAD5 = ?, SCAD6 = ? WHERE rowid = ?")
                                    .arg(req.kind == PrintKind::Ricevuta ? QStringLiteral("num_rf")
                                                                         : QStringLiteral("num_fat")),
                                values);
        }
        if (!written)
            return failed();
        out.code = p.code;
    }

    // The counter must still give the number printed on the copies; if it moved meanwhile the
    // whole issue is undone and the message says both numbers.
    const NumberResult advanced = Counters(m_db).advance(counterOf(req.kind), p.number);
    if (!advanced.ok()) {
        out.notices.clear();
        return failure(IssueStatus::Failed, advanced.error);
    }
    if (!tx.commit())
        return failed();
    out.status = IssueStatus::Issued;
    out.number = p.number;
    return out;
}

} // namespace qv
