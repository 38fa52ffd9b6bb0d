#include "printing/printrun.h"

#include "documents/counters.h"
#include "platform/drawing/pdffile.h"

namespace qv {

PrintKind printKindOf(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Fattura: return PrintKind::Fattura;
    case DocumentKind::Ricevuta: return PrintKind::Ricevuta;
    case DocumentKind::FatturaDifferita: return PrintKind::FatturaDifferita;
    case DocumentKind::Ddt: return PrintKind::Ddt;
    case DocumentKind::Preventivo: break;
    }
    return PrintKind::Preventivo;
}

LayoutFamily layoutFamilyOf(PrintKind kind)
{
    return kind == PrintKind::Preventivo ? LayoutFamily::Quote : LayoutFamily::Fiscal;
}

bool hasPayment(PrintKind kind)
{
    return kind == PrintKind::Fattura || kind == PrintKind::Ricevuta || kind == PrintKind::FatturaDifferita;
}

bool hasDuplicate(PrintKind kind)
{
    return kind == PrintKind::Fattura || kind == PrintKind::Ricevuta || kind == PrintKind::FatturaDifferita;
}

PreviewNumber previewNumber(Database& db, PrintKind kind)
{
    PreviewNumber out;
    std::optional<CounterKind> counter;
    switch (kind) {
    case PrintKind::Fattura:
    case PrintKind::FatturaDifferita: counter = CounterKind::Fattura; break;
    case PrintKind::Ricevuta: counter = CounterKind::Ricevuta; break;
    case PrintKind::Ddt: counter = CounterKind::Ddt; break;
    case PrintKind::Preventivo: break;
    }
    if (!counter)
        return out;
    const NumberResult r = Counters(db).pending(*counter);
    if (r.ok())
        out.number = *r.number;
    else
        out.error = r.error;
    return out;
}

namespace {

QString kindName(PrintKind kind)
{
    switch (kind) {
    case PrintKind::Fattura: return QStringLiteral("Fattura");
    case PrintKind::Ricevuta: return QStringLiteral("Ricevuta fiscale");
    case PrintKind::FatturaDifferita: return QStringLiteral("Fattura differita");
    case PrintKind::Ddt: return QStringLiteral("DdT");
    case PrintKind::Preventivo: break;
    }
    return QStringLiteral("Preventivo");
}

} // namespace

QString pdfFileName(PrintKind kind, qint64 number, const QString& quoteName, const QDate& date, bool duplicate)
{
    QString name = duplicate ? QStringLiteral("Duplicato ") + kindName(kind) : kindName(kind);
    const QString what = kind == PrintKind::Preventivo ? quoteName.trimmed() : (number > 0 ? QString::number(number) : QString());
    if (!what.isEmpty())
        name += u' ' + what;
    if (date.isValid())
        name += QStringLiteral(" del ") + date.toString(QStringLiteral("dd-MM-yyyy"));
    return fileSafeName(name) + QStringLiteral(".pdf");
}

} // namespace qv
