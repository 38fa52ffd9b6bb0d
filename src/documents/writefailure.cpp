#include "documents/writefailure.h"

namespace qv {

QString writeFailureCause(const QString& technical)
{
    const QString t = technical.toLower();
    if (t.contains(u"disk is full") || t.contains(u"disk full"))
        return QStringLiteral("il disco è pieno");
    if (t.contains(u"readonly") || t.contains(u"read-only") || t.contains(u"read only"))
        return QStringLiteral("l'archivio è in sola lettura");
    if (t.contains(u"locked") || t.contains(u"busy"))
        return QStringLiteral("l'archivio è bloccato da un altro programma");
    if (t.contains(u"disk i/o") || t.contains(u"i/o error"))
        return QStringLiteral("errore di lettura o scrittura del disco");
    if (t.contains(u"unique constraint"))
        return QStringLiteral("il nome è già in archivio");
    if (t.contains(u"malformed") || t.contains(u"corrupt"))
        return QStringLiteral("l'archivio è danneggiato");
    return QStringLiteral("errore dell'archivio");
}

QString writeFailureMessage(const QString& what, const QString& technical)
{
    QString m = QStringLiteral("Impossibile %1: %2.").arg(what, writeFailureCause(technical));
    if (!technical.trimmed().isEmpty())
        m += QStringLiteral("\n\nDettaglio tecnico: ") + technical.trimmed();
    return m;
}

} // namespace qv
