/*
 * Reads, checks and stores supplier invoices in table ACQUISTI and supplies the amount rules the
 * invoice window uses. Amounts are optional Decimals, read with readStoredDecimal and written with
 * formatA or NULL; dates are ISO text or NULL. saveInvoice runs saveRefusal first, then inserts or
 * updates inside one Transaction, and sets the rowid only after the commit. counted and amountOf
 * treat a missing or non-positive amount as zero, so the balance, the advance check and the due
 * proposal agree.
 */
#include "purchasing/supplierinvoices.h"

#include "masterdata/registry/partystore.h"
#include "platform/database.h"

#include <QRegularExpression>

namespace qv::purchasing {

namespace {

// This order is the index order of fromRow, 0 to 9; values() leaves out rowid, so its positions
// match the INSERT and UPDATE lists instead.
const QString kColumns = QStringLiteral(
    "rowid, CREDITORE, N_FATTURA, IMPORTO, DATA_FATTURA, ACCONTO, DATA_ACCONTO, IMPORTO_SCAD, DATA_SCAD, NOTE");

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

QDate readDate(const QVariant& v)
{
    // Blank text gives an invalid date, as does text that is not ISO; only the first ten
    // characters are parsed.
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return {};
    return QDate::fromString(text.left(10), Qt::ISODate);
}

QVariant dateValue(const QDate& d)
{
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
}

SupplierInvoice fromRow(const QVariantList& r)
{
    SupplierInvoice inv;
    inv.rowid = r.value(0).toLongLong();
    inv.creditore = r.value(1).toString();
    bool ok = false;
    const qint64 n = r.value(2).toLongLong(&ok);
    // A NULL or non-numeric N_FATTURA leaves numero empty rather than setting it to 0.
    if (!r.value(2).isNull() && ok)
        inv.numero = n;
    inv.importo = readStoredDecimal(r.value(3).toString());
    inv.dataFattura = readDate(r.value(4));
    inv.acconto = readStoredDecimal(r.value(5).toString());
    inv.dataAcconto = readDate(r.value(6));
    inv.importoScad = readStoredDecimal(r.value(7).toString());
    inv.dataScad = readDate(r.value(8));
    inv.note = r.value(9).toString();
    return inv;
}

QVariant amountValue(const std::optional<Decimal>& amount)
{
    // A missing amount is stored as NULL, not as zero.
    return amount ? QVariant(formatA(*amount)) : QVariant();
}

QVariantList values(const SupplierInvoice& inv)
{
    // creditore is cut to kCreditoreLength before binding; saveInvoice cuts the in-memory copy the
    // same way after the commit, so the two match.
    return {inv.creditore.left(kCreditoreLength),
            inv.numero ? QVariant(*inv.numero) : QVariant(),
            amountValue(inv.importo),
            dateValue(inv.dataFattura),
            amountValue(inv.acconto),
            dateValue(inv.dataAcconto),
            amountValue(inv.importoScad),
            dateValue(inv.dataScad),
            inv.note};
}

} // namespace

Decimal counted(const std::optional<Decimal>& amount)
{
    // Missing, zero and negative amounts all count as 0: an advance of -50 counts as 0 in every
    // comparison below.
    return amount && *amount > Decimal() ? *amount : Decimal();
}

Decimal amountOf(const QString& text)
{
    return counted(readStoredDecimal(text));
}

QString sospeso(const QString& importo, const QString& acconto)
{
    // importo "100" and acconto "30" give 70 in toItalianPlain form; a blank advance leaves the
    // whole amount.
    return (amountOf(importo) - amountOf(acconto)).toItalianPlain();
}

bool accontoOltreImporto(const std::optional<Decimal>& importo, const std::optional<Decimal>& acconto)
{
    // Both sides are counted, so a missing amount with a positive advance is refused, while an
    // advance equal to the amount passes.
    return counted(importo) < counted(acconto);
}

bool accontoOltreImporto(const QString& importo, const QString& acconto)
{
    return amountOf(importo) < amountOf(acconto);
}

bool scadenzaPrimaDellaFattura(const QDate& scadenza, const QDate& fattura)
{
    // Only when both dates are set; a missing date never refuses a save.
    return scadenza.isValid() && fattura.isValid() && scadenza < fattura;
}

DueProposal proposeDue(const QString& importo, const QString& acconto, const QDate& dataAcconto)
{
    const Decimal rest = amountOf(importo) - amountOf(acconto);
    // A positive balance is proposed as the due amount with no date; otherwise no amount and the
    // advance date: 100 with an advance of 100 gives an empty amount and dataAcconto.
    if (rest > Decimal())
        return {rest.toItalianPlain(), std::nullopt};
    return {QString(), dataAcconto};
}

QString creditoreDi(const QString& cognome, const QString& nome, const QString& ragSoc)
{
    QString text = cognome + QLatin1Char(' ') + nome;
    // Surname, blank and name by default; the company name replaces them only when both are blank
    // and it is not; either way the result is cut to kCreditoreLength.
    if (cognome.trimmed().isEmpty() && nome.trimmed().isEmpty() && !ragSoc.trimmed().isEmpty())
        text = ragSoc.trimmed();
    return text.left(kCreditoreLength);
}

QString creditoreDi(const Party& fornitore)
{
    return creditoreDi(fornitore.cognome, fornitore.nome, fornitore.ragSoc);
}

std::optional<qint64> numeroFattura(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    // Built once: one to kNumberDigits digits and nothing else. ok is written unconditionally, so
    // callers must pass it; blank text is accepted as no number.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,%1}$").arg(kNumberDigits));
    if (t.isEmpty()) {
        *ok = true;
        return std::nullopt;
    }
    *ok = digits.match(t).hasMatch();
    return *ok ? std::optional<qint64>(t.toLongLong()) : std::nullopt;
}

std::optional<QString> saveRefusal(const SupplierInvoice& inv)
{
    // The advance check comes first, so an invoice failing both rules gets only the advance
    // message.
    if (accontoOltreImporto(inv.importo, inv.acconto))
        return QString::fromUtf8(kMsgAccontoMaggiore);
    if (scadenzaPrimaDellaFattura(inv.dataScad, inv.dataFattura))
        return QString::fromUtf8(kMsgScadenzaInferiore);
    return std::nullopt;
}

const QStringList& supplierGridColumns()
{
    static const QStringList columns = {
        QStringLiteral("CODICE"), QStringLiteral("COGNOME"), QStringLiteral("NOME"), QStringLiteral("CAP"),
        QStringLiteral("CITTA"), QStringLiteral("PROV"), QStringLiteral("TELEFONI"), QStringLiteral("FAX"),
        QStringLiteral("C_FISCALE"), QStringLiteral("P_IVA"), QStringLiteral("INDIRIZZO"),
        QStringLiteral("SALDO_INIZIALE")};
    return columns;
}

QList<SupplierRow> supplierGrid(Database& db)
{
    const QStringList present = db.columns(QStringLiteral("FORNITORI"));
    auto has = [&](const QString& c) { return present.contains(c, Qt::CaseInsensitive); };
    QStringList select;
    for (const QString& c : supplierGridColumns())
        select << (has(c) ? Database::quoteName(c) : QStringLiteral("NULL"));
    for (const char* c : {"COGNOME", "NOME", "RAG_SOC"})
        select << (has(QString::fromLatin1(c)) ? QString::fromLatin1(c) : QStringLiteral("NULL"));
    const SqlRows rows =
        db.query(QStringLiteral("SELECT %1 FROM FORNITORI ORDER BY rowid").arg(select.join(QStringLiteral(", "))));
    const int n = int(supplierGridColumns().size());
    QList<SupplierRow> out;
    for (const QVariantList& r : rows.rows) {
        SupplierRow row;
        for (int i = 0; i < n; ++i)
            row.cells << r.value(i).toString();
        row.cognome = r.value(n).toString();
        row.nome = r.value(n + 1).toString();
        row.ragSoc = r.value(n + 2).toString();
        out << row;
    }
    return out;
}

QList<SupplierInvoice> readInvoices(Database& db)
{
    QList<SupplierInvoice> out;
    const SqlRows rows = db.query(QStringLiteral("SELECT %1 FROM ACQUISTI ORDER BY rowid").arg(kColumns));
    for (const QVariantList& r : rows.rows)
        out << fromRow(r);
    return out;
}

std::optional<SupplierInvoice> readInvoice(Database& db, qint64 rowid)
{
    const SqlRows rows =
        db.query(QStringLiteral("SELECT %1 FROM ACQUISTI WHERE rowid = ?").arg(kColumns), {rowid});
    if (rows.isEmpty())
        return std::nullopt;
    return fromRow(rows.rows.front());
}

bool anyInvoice(Database& db)
{
    // A valid value means at least one row came back.
    return db.scalar(QStringLiteral("SELECT 1 FROM ACQUISTI LIMIT 1")).isValid();
}

bool saveInvoice(Database& db, SupplierInvoice& inv, QString* error)
{
    if (const auto refusal = saveRefusal(inv)) {
        setError(error, *refusal);
        return false;
    }
    const QString action = QStringLiteral("impossibile salvare la fattura del fornitore");
    Transaction tx(db);
    if (!tx.ok()) {
        setError(error, db.failureMessage(action));
        return false;
    }
    QVariantList params = values(inv);
    bool ok = false;
    // rowid 0 marks a new invoice, which is inserted; any other rowid is updated, with the rowid
    // bound last for the WHERE.
    if (inv.rowid == 0) {
        ok = db.exec(QStringLiteral("INSERT INTO ACQUISTI (CREDITORE, N_FATTURA, IMPORTO, DATA_FATTURA, ACCONTO, "
                                    "DATA_ACCONTO, IMPORTO_SCAD, DATA_SCAD, NOTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     params);
    } else {
        params << inv.rowid;
        ok = db.exec(QStringLiteral("UPDATE ACQUISTI SET CREDITORE = ?, N_FATTURA = ?, IMPORTO = ?, DATA_FATTURA = ?, "
                                    "ACCONTO = ?, DATA_ACCONTO = ?, IMPORTO_SCAD = ?, DATA_SCAD = ?, NOTE = ? "
                                    "WHERE rowid = ?"),
                     params);
        // No row changed means the rowid no longer exists, which gets its own message.
        if (ok && db.changes() == 0) {
            setError(error, QStringLiteral("La fattura non esiste più nell'archivio."));
            return false;
        }
    }
    // The new rowid is read straight after the INSERT, but inv is changed only after a successful
    // commit, so a failed save leaves it as it was.
    const qint64 newRowid = inv.rowid == 0 ? db.lastInsertRowId() : inv.rowid;
    if (!ok || !tx.commit()) {
        setError(error, db.failureMessage(action));
        return false;
    }
    inv.rowid = newRowid;
    inv.creditore = inv.creditore.left(kCreditoreLength);
    return true;
}

bool deleteInvoice(Database& db, qint64 rowid, QString* error)
{
    if (!db.exec(QStringLiteral("DELETE FROM ACQUISTI WHERE rowid = ?"), {rowid})) {
        setError(error, db.failureMessage(QStringLiteral("impossibile eliminare la fattura del fornitore")));
        return false;
    }
    return true;
}

} // namespace qv::purchasing
