/*
 * Builds the parts of a print run that are not drawing: the number a preview shows, read from the
 * kind's counter, and the name the PDF file is offered under.
 */
#include "printing/printrun.h"

#include "documents/counters.h"
#include "platform/drawing/pdffile.h"

namespace qv {

PreviewNumber previewNumber(Database& db, DocumentKind kind)
{
    PreviewNumber out;
    const std::optional<CounterKind> counter = kindInfo(kind).counter;
    // A kind without a counter returns number 0 and no error.
    if (!counter)
        return out;
    const NumberResult r = Counters(db).pending(*counter);
    if (r.ok())
        out.number = *r.number;
    else
        out.error = r.error;
    return out;
}

QString pdfFileName(DocumentKind kind, qint64 number, const QString& quoteName, const QDate& date, bool duplicate)
{
    const DocumentKindInfo& k = kindInfo(kind);
    const QString kindName = QString::fromUtf8(k.name);
    QString name = duplicate ? QStringLiteral("Duplicato ") + kindName : kindName;
    // A numbered document by its number, a quote (which has none) by its name.
    const QString what = !k.counter ? quoteName.trimmed() : (number > 0 ? QString::number(number) : QString());
    // With no number above 0, no quote name and no valid date, only the kind name remains,
    // prefixed by "Duplicato " for a duplicate.
    if (!what.isEmpty())
        name += u' ' + what;
    if (date.isValid())
        name += QStringLiteral(" del ") + date.toString(QStringLiteral("dd-MM-yyyy"));
    return fileSafeName(name) + QStringLiteral(".pdf");
}

} // namespace qv
