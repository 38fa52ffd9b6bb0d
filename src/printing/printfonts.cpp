/*
 * Reads, writes and locates the four-line print font file, and turns what was read into the font a
 * print uses. printFontPath picks the file, and PrintFontLoader::load opens it and hands its bytes
 * to parsePrintFont. printFontText produces what writePrintFont stores, in a form parsePrintFont
 * reads back. The loader keeps the last good font in m_current across calls and the paths already
 * reported in m_reported, so each result depends on earlier reads too.
 */
#include "printing/printfonts.h"

#include "platform/datafolder.h"
#include "platform/decimal.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

namespace qv {

namespace {

// Upper bound of the size after rounding: 999.4 rounds to 999 and passes, while 999.5 rounds to
// 1000 and is refused.
constexpr int kMaxPoints = 999;

std::optional<bool> flag(const QString& line)
{
    // The match ignores case, so #true# and #False# are accepted.
    if (line.compare(QLatin1String("#TRUE#"), Qt::CaseInsensitive) == 0)
        return true;
    if (line.compare(QLatin1String("#FALSE#"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

} // namespace

QString printFontPath(const QString& fileName)
{
    const QString own = DataFolder::file(fileName);
    if (QFileInfo::exists(own))
        return own;
    const QString shipped = DataFolder::resourceDir() + QStringLiteral("/data/") + fileName;
    // With neither file present, the user's own path is returned, so the loader reports that file
    // as missing.
    return QFileInfo::exists(shipped) ? shipped : own;
}

std::optional<PrintFont> parsePrintFont(const QByteArray& text, QString* problem)
{
    auto refuse = [&](const QString& why) -> std::optional<PrintFont> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (QString& l : lines)
        l = l.trimmed();   // also the CR of CR LF
    // Trailing empty lines, including the one after the final CR LF, are dropped before counting.
    // An empty line among the four still counts and then fails its own check.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != 4)
        return refuse(QStringLiteral("il file deve avere quattro righe, ne ha %1").arg(lines.size()));

    PrintFont f;
    f.name.clear();
    const QString& name = lines.at(0);
    // A lone quote is refused. Two quotes give an empty name, which effectivePrintFont later turns
    // into Courier New.
    if (name.size() < 2 || !name.startsWith(QLatin1Char('"')) || !name.endsWith(QLatin1Char('"'))
        || name.mid(1, name.size() - 2).contains(QLatin1Char('"')))
        return refuse(QStringLiteral("riga 1: il nome del carattere non è tra virgolette"));
    f.name = name.mid(1, name.size() - 2).trimmed();

    const std::optional<Decimal> size = Decimal::parseCanonical(lines.at(1));
    if (!size || size->isNegative())
        return refuse(QStringLiteral("riga 2: la dimensione \"%1\" non è un numero valido").arg(lines.at(1)));
    // Half-even rounding to whole points: 10.5 becomes 10, 11.5 becomes 12.
    const Decimal whole = size->rounded(0, Decimal::Rounding::HalfEven);
    if (whole > Decimal(kMaxPoints))
        return refuse(QStringLiteral("riga 2: la dimensione \"%1\" è troppo grande").arg(lines.at(1)));
    f.points = double(whole.toInt64());

    const std::optional<bool> italic = flag(lines.at(2));
    if (!italic)
        return refuse(QStringLiteral("riga 3: atteso #TRUE# o #FALSE#"));
    const std::optional<bool> bold = flag(lines.at(3));
    if (!bold)
        return refuse(QStringLiteral("riga 4: atteso #TRUE# o #FALSE#"));
    f.italic = *italic;
    f.bold = *bold;
    return f;
}

QByteArray printFontText(const PrintFont& font)
{
    auto yesNo = [](bool b) { return b ? QByteArrayLiteral("#TRUE#") : QByteArrayLiteral("#FALSE#"); };
    QString name = font.name;
    // Quotes are dropped from the name because parsePrintFont refuses a quote inside the enclosing
    // quotes.
    name.remove(QLatin1Char('"'));
    return QByteArrayLiteral("\"") + name.toUtf8() + QByteArrayLiteral("\"\r\n") + QByteArray::number(font.points)
        + QByteArrayLiteral("\r\n") + yesNo(font.italic) + QByteArrayLiteral("\r\n") + yesNo(font.bold)
        + QByteArrayLiteral("\r\n");
}

QString writePrintFont(const QString& path, const PrintFont& font)
{
    QSaveFile file(path);
    const QByteArray text = printFontText(font);
    if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit())
        return {};
    const QString cause = file.error() == QFileDevice::ResourceError ? QStringLiteral("Disco pieno")
        : file.error() == QFileDevice::OpenError                     ? QStringLiteral("Cartella non scrivibile")
                                                                     : QStringLiteral("Scrittura non riuscita");
    return QStringLiteral("%1: impossibile salvare i caratteri di stampa in %2.\n\nDettaglio tecnico: %3")
        .arg(cause, QFileInfo(path).fileName(), file.errorString());
}

PrintFont effectivePrintFont(const PrintFont& read)
{
    PrintFont f = read;
    // A blank name, or a size of zero or below, is replaced only in the copy; the values in effect
    // keep what was read.
    if (f.name.trimmed().isEmpty())
        f.name = QStringLiteral("Courier New");
    if (f.points <= 0)
        f.points = 10;
    return f;
}

PrintFontLoader::Result PrintFontLoader::load(const QString& path)
{
    Result out;
    QString problem;
    QFile file(path);
    if (!file.exists()) {
        problem = QStringLiteral("il file non esiste");
    } else if (!file.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("il file non si può leggere (%1)").arg(file.errorString());
    } else if (const std::optional<PrintFont> read = parsePrintFont(file.readAll(), &problem)) {
        m_current = *read;
        out.fromFile = true;
    }
    out.font = effectivePrintFont(m_current);
    // insert reports true only the first time a path is seen, so later failures of the same file
    // return an empty notice. A successful read never adds its path to the set.
    if (!out.fromFile && m_reported.insert(path).second) {
        out.notice = QStringLiteral("Caratteri di stampa non disponibili in %1: %2. Si stampa con %3 %4 punti; "
                                    "per cambiarli usare \"Caratteri\" e \"Salva\" nella finestra di stampa.")
                         .arg(QFileInfo(path).fileName(), problem, out.font.name)
                         .arg(qRound(out.font.points));
    }
    return out;
}

} // namespace qv
