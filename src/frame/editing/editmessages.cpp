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

RecordWords recordWords(const QString& table)
{
    struct Entry {
        const char* table;
        const char* noun;
        const char* idField;
    };
    static const Entry kWords[] = {
        {"CLIENTI", "del cliente", "CODICE"},
        {"FORNITORI", "del fornitore", "CODICE"},
        {"COLLABORATORI", "del collaboratore", "CODICE"},
        {"ARTICOLI_EURO", "dell'articolo", "CODICE"},
        {"MAGAZZINO_EURO", "della scheda di magazzino dell'articolo", "CODICE"},
        {"STORICO_MAG_EURO", "del movimento dell'articolo", "CODICE"},
        {"LAVORAZIONI_EURO", "della lavorazione", "CODICE"},
        {"TABELLA_CONTI", "del conto", "CODICE"},
        {"CAUSALI", "della causale", "CODICE"},
        {"PRIMA_NOTA", "del movimento di prima nota", ""},
        {"STAMPE_ALLEGATE", "della stampa allegata per", "APPARECCHIO"},
        {"ACQUISTI", "della fattura del fornitore", "CREDITORE"},
        {"ORDINI", "dell'ordine", "CODICE"},
        {"WRITE", "della lettera", ""},
        {"DITTA", "dei dati dell'azienda", ""},
        {"MODULO_FATT", "del prospetto di stampa", "MODULO"},
        {"MODULO_PREV", "del prospetto di stampa", "MODULO"},
    };
    for (const Entry& e : kWords)
        if (table.compare(QLatin1String(e.table), Qt::CaseInsensitive) == 0)
            return {QString::fromUtf8(e.noun), QString::fromLatin1(e.idField)};
    return {QStringLiteral("del record"), QStringLiteral("CODICE")};
}

QString deleteQuestionText(const QString& noun, const QString& id)
{
    QString text = QStringLiteral("Confermi cancellazione ") + noun;
    if (!id.isEmpty())
        text += QLatin1Char(' ') + id;
    return text + QLatin1Char('?');
}

} // namespace qv
