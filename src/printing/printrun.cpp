#include "printing/printrun.h"

#include "documents/counters.h"
#include "platform/drawing/pdfsurface.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cstdio>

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
    return kind == PrintKind::Fattura || kind == PrintKind::Ricevuta;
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
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    const auto fail = [&](const QString& cause) {
        return QStringLiteral("Impossibile salvare il file PDF: %1.\n%2").arg(cause, QDir::toNativeSeparators(fileName));
    };
    if (pages.isEmpty())
        return fail(QStringLiteral("non c'è nessuna pagina da salvare"));
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("la cartella non esiste"));
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("il nome indica una cartella"));
    if (target.exists() && !target.isWritable())
        return fail(QStringLiteral("il file esistente è in sola lettura"));

    // The pages go to a temporary file in the same folder, which then takes the file's place in
    // one step: a write that fails halfway leaves the old file (or no file) behind.
    QString temp;
    {
        QTemporaryFile t(folder + QStringLiteral("/.quarvello-pdf-XXXXXX"));
        t.setAutoRemove(false);
        if (!t.open()) {
            const QStorageInfo disk(folder);
            if (!QFileInfo(folder).isWritable() || disk.isReadOnly())
                return fail(QStringLiteral("la cartella è in sola lettura"));
            return fail(t.errorString());
        }
        temp = t.fileName();
    }
    const bool written = writePdf(pages, temp);
    if (!written) {
        QFile::remove(temp);
        const QStorageInfo disk(folder);
        if (disk.isValid() && disk.bytesAvailable() < 1024 * 1024)
            return fail(QStringLiteral("il disco è pieno"));
        return fail(QStringLiteral("la scrittura del file non è riuscita"));
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        return fail(QStringLiteral("il file non può essere sostituito"));
    }
    QFile::setPermissions(target.absoluteFilePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return {};
}

} // namespace qv
