#pragma once
// The sales analysis: the issued documents of ID_FATTURA (invoices, tax receipts and deferred
// invoices alike) whose issue date falls in a range of whole days, both ends included; one bar
// per document, and their number, total and average, summed exactly from the stored totals.

#include "platform/decimal.h"
#include "platform/drawing/barchart.h"

#include <QDate>
#include <QString>

#include <optional>

namespace qv {

class Database;

struct SalesFigures {
    QDate from, to;
    qint64 days = 0;                     // to - from in whole days; negative when to is earlier
    qint64 count = 0;                    // number of documents
    Decimal total;                       // sum of their totals
    std::optional<Decimal> average;      // none when no document falls in the range
    QStringList labels;                  // one per document: surname and name
    std::vector<Decimal> values;         // one per document: its total
    bool ok = true;
    QString error;                       // the message of a failed reading, cause first
};

SalesFigures salesFigures(Database& db, const QDate& from, const QDate& to);

// The chart of the figures: one bar per document, labelled with its customer.
BarChart salesChart(const SalesFigures& f);

// The label of a document's bar: "surname name"; a document without either is labelled with the
// company name, and without that with its code.
QString salesLabel(const QString& surname, const QString& name, const QString& company, const QString& code);

// "1.234,50"; an average is shown rounded to the cent. Empty when there is nothing to show.
QString figureText(const std::optional<Decimal>& d);

} // namespace qv
