#include "frame/editing/editmessages.h"

namespace qv {

namespace {

// The archive's error text is its Italian cause, then "Dettaglio tecnico: " and the archive's
// own words (Database::lastError()). The cause goes first, then what was not done, then the
// detail; a text without a cause (an error of the program's own) becomes the detail alone.
QString withCause(const char* sentenceUtf8, const QString& detail)
{
    const QString sentence = QString::fromUtf8(sentenceUtf8);
    const QString d = detail.trimmed();
    if (d.isEmpty())
        return sentence;
    static const QString kTechnical = QStringLiteral("Dettaglio tecnico: ");
    const qsizetype at = d.indexOf(kTechnical);
    if (at <= 0)
        return sentence + QStringLiteral("\n\n") + kTechnical + d;
    QString cause = d.left(at).trimmed();
    if (cause.endsWith(QLatin1Char('.')))
        cause.chop(1);
    QString rest = sentence;
    rest[0] = rest[0].toLower();
    return cause + QStringLiteral(": ") + rest + QStringLiteral("\n\n") + d.mid(at);
}

} // namespace

QString saveFailureText(const QString& detail)
{
    return withCause(kMsgSalvataggioFallito, detail);
}

QString deleteFailureText(const QString& detail)
{
    return withCause(kMsgCancellazioneFallita, detail);
}

} // namespace qv
