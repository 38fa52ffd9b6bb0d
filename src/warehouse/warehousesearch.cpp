#include "warehouse/warehousesearch.h"

#include <QStringList>

namespace qv {

namespace {

RecordSource search(const char* table, const QStringList& fields, const QString& text)
{
    RecordSource s;
    s.sql = QStringLiteral("SELECT * FROM ") + QString::fromLatin1(table);
    if (!text.isEmpty()) {
        const QString pattern = beginsWithPattern(text);
        QStringList conditions;
        for (const QString& f : fields) {
            conditions << f + QStringLiteral(" LIKE ? ESCAPE '\\'");
            s.params << pattern;
        }
        s.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" OR "));
    }
    s.sql += QStringLiteral(" ORDER BY rowid");
    return s;
}

// The fields the stock and history windows search in.
QStringList movementFields()
{
    return {QStringLiteral("CODICE"), QStringLiteral("DESCRIZIONE"), QStringLiteral("DESCR_ESTESA"),
            QStringLiteral("PREZZO_VENDITA"), QStringLiteral("CODICE_FORNITORE"), QStringLiteral("UBICAZIONE"),
            QStringLiteral("CAUSALE_MOV"), QStringLiteral("DATA_ULTIMO_MOV"),
            QStringLiteral("strftime('%d/%m/%Y', DATA_ULTIMO_MOV)"), QStringLiteral("QT_MINIMA"),
            QStringLiteral("QT_INIZIALE")};
}

} // namespace

QString beginsWithPattern(const QString& text)
{
    QString p;
    p.reserve(text.size() + 2);
    for (QChar c : text) {
        if (c == u'\\' || c == u'%' || c == u'_')
            p.append(u'\\');
        p.append(c);
    }
    p.append(u'%');
    return p;
}

RecordSource articleSearch(const QString& text)
{
    return search("ARTICOLI_EURO",
                  {QStringLiteral("CODICE"), QStringLiteral("DESCR_ESTESA"), QStringLiteral("CODICE_FORNITORE"),
                   QStringLiteral("ARROTONDAMENTO"), QStringLiteral("MODELLO"), QStringLiteral("COSTO_ARTICOLO"),
                   QStringLiteral("DESCRIZIONE"), QStringLiteral("PREZZO_VENDITA")},
                  text);
}

RecordSource stockSearch(const QString& text)
{
    return search("MAGAZZINO_EURO", movementFields(), text);
}

RecordSource historySearch(const QString& text)
{
    return search("STORICO_MAG_EURO", movementFields(), text);
}

RecordSource stockOfArticle(const QString& code)
{
    return {QStringLiteral("SELECT * FROM MAGAZZINO_EURO WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE ORDER BY rowid"),
            {code}};
}

RecordSource historyLine(qint64 rowId)
{
    return {QStringLiteral("SELECT * FROM STORICO_MAG_EURO WHERE rowid = ?"), {rowId}};
}

} // namespace qv
