#include "printing/printrun.h"

#include "documents/counters.h"
#include "platform/drawing/pdffile.h"
#include "platform/drawing/pdfsurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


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

// A text that names a file: no folder separators, no control characters, no leading dot.
QString fileSafe(QString s)
{
    for (QChar& c : s)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>'
            || c == u'|' || c.category() == QChar::Other_Control)
            c = u'-';
    s = s.simplified();
    while (s.startsWith(u'.'))
        s.remove(0, 1);
    return s;
}

} // namespace

QString pdfFileName(PrintKind kind, qint64 number, const QString& quoteName, const QDate& date)
{
    QString name = kindName(kind);
    const QString what = kind == PrintKind::Preventivo ? quoteName.trimmed() : (number > 0 ? QString::number(number) : QString());
    if (!what.isEmpty())
        name += u' ' + what;
    if (date.isValid())
        name += QStringLiteral(" del ") + date.toString(QStringLiteral("dd-MM-yyyy"));
    return fileSafe(name) + QStringLiteral(".pdf");
}

QString savePdf(const QList<RecordedPage>& pages, const QString& fileName)
{
    if (pages.isEmpty())
        return QStringLiteral("Impossibile salvare il file PDF: non c'è nessuna pagina da salvare.\n%1")
            .arg(QDir::toNativeSeparators(fileName));
    return writePdfFile(fileName, [&](const QString& temp) {
        return writePdf(pages, temp) ? PdfWrite::Written : PdfWrite::Failed;
    });
}

} // namespace qv
