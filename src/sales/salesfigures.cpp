#include "sales/salesfigures.h"

#include "platform/database.h"
#include "platform/numberformats.h"

namespace qv {

QString salesLabel(const QString& surname, const QString& name, const QString& company, const QString& code)
{
    const QString person = (surname.trimmed() + u' ' + name.trimmed()).trimmed();
    if (!person.isEmpty())
        return person;
    if (!company.trimmed().isEmpty())
        return company.trimmed();
    return code.trimmed();
}

SalesFigures salesFigures(Database& db, const QDate& from, const QDate& to)
{
    SalesFigures f;
    f.from = from;
    f.to = to;
    f.days = from.daysTo(to);

    // Dates are stored as ISO text, with or without a time: a day runs from its date up to the
    // next one, so the last day counts whole whatever time a document carries.
    Statement* st = db.cached(QStringLiteral(
        "SELECT cogn_cli, nome_cli, RAG_SOC, ID, TOTALE_NUMERICO FROM ID_FATTURA "
        "WHERE DATA_EMISSIONE >= ?1 AND DATA_EMISSIONE < ?2 "
        "AND TRIM(stato_doc) = 'Emesso' COLLATE NOCASE ORDER BY DATA_EMISSIONE, rowid"));
    if (!st || !st->bind({from.toString(Qt::ISODate), to.addDays(1).toString(Qt::ISODate)})) {
        f.ok = false;
        f.error = db.failureMessage(QStringLiteral("impossibile leggere le vendite"));
        return f;
    }
    try {
        while (st->step()) {
            // The stored total is the Italian text of the document ("1.234,50"); an empty or
            // unreadable one counts as 0.
            const Decimal v = readStoredDecimalOrZero(st->text(4));
            f.labels << salesLabel(st->text(0), st->text(1), st->text(2), st->text(3));
            f.values.push_back(v);
            f.total += v;
        }
        if (st->failed()) {
            f.ok = false;
            f.error = sqlFailureMessage(QStringLiteral("impossibile leggere le vendite"), st->errorCode(), st->error());
        }
        f.count = qint64(f.values.size());
        if (f.count > 0)
            f.average = f.total.divide(Decimal(f.count), 2, Decimal::Rounding::HalfAwayFromZero);
    } catch (const AmountOverflow&) {
        f.ok = false;
        f.error = AmountOverflow::userMessage() + QStringLiteral(": impossibile sommare le vendite.");
    }
    st->reset();
    return f;
}

BarChart salesChart(const SalesFigures& f)
{
    BarChart c;
    c.title = QStringLiteral("Vendite dal %1 al %2")
                  .arg(f.from.toString(QStringLiteral("dd/MM/yyyy")), f.to.toString(QStringLiteral("dd/MM/yyyy")));
    c.labels = f.labels;
    c.values = f.values;
    return c;
}

QString figureText(const std::optional<Decimal>& d)
{
    return d ? formatA(*d) : QString();
}

} // namespace qv
