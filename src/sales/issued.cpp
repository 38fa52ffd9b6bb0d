#include "sales/issued.h"

#include "platform/database.h"

#include <QRegularExpression>

namespace qv {

namespace {

const QString kIssued = QStringLiteral("TRIM(stato_doc) = 'Emesso' COLLATE NOCASE");

QString tableName(IssuedTable t)
{
    return t == IssuedTable::Invoices ? QStringLiteral("ID_FATTURA") : QStringLiteral("ID_DDT");
}

bool isDateField(const QString& field)
{
    return field.compare(u"DATA_EMISSIONE", Qt::CaseInsensitive) == 0
        || field.compare(u"DATA_INI_TR", Qt::CaseInsensitive) == 0;
}

const QStringList& searchedFields(IssuedTable t)
{
    static const QStringList invoices = {
        QStringLiteral("COGN_CLI"), QStringLiteral("NOME_CLI"), QStringLiteral("NOTE"), QStringLiteral("DATA_EMISSIONE"), QStringLiteral("ID"), QStringLiteral("TARIFFA"),
        QStringLiteral("ID_CLIENTE"), QStringLiteral("TOTALE_LIRE"), QStringLiteral("TOTALE_EURO"), QStringLiteral("INDIRIZZO"), QStringLiteral("CF"), QStringLiteral("PIVA"),
        QStringLiteral("RAG_SOC"), QStringLiteral("STATO_DOC"), QStringLiteral("TIPO_DOC"), QStringLiteral("PAGAMENTO"), QStringLiteral("TOTALE_NUMERICO")};
    static const QStringList notes = {
        QStringLiteral("COGN_CLI"), QStringLiteral("NOME_CLI"), QStringLiteral("NOTE"), QStringLiteral("DATA_EMISSIONE"), QStringLiteral("ID"), QStringLiteral("DATA_INI_TR"),
        QStringLiteral("ID_CLIENTE"), QStringLiteral("TRASPORTO_MEZZO"), QStringLiteral("VETTORE"), QStringLiteral("INDIRIZZO"), QStringLiteral("CF"), QStringLiteral("PIVA"),
        QStringLiteral("RAG_SOC"), QStringLiteral("STATO_DOC"), QStringLiteral("TIPO_DOC"), QStringLiteral("COLLI"), QStringLiteral("CITTA_VETTORE")};
    return t == IssuedTable::Invoices ? invoices : notes;
}

std::vector<qint64> rowids(Database& db, const QString& sql, const QVariantList& params)
{
    std::vector<qint64> ids;
    Statement* st = db.cached(sql);
    if (!st || !st->bind(params))
        return ids;
    while (st->step())
        ids.push_back(st->int64(0));
    st->reset();
    return ids;
}

} // namespace

const std::vector<IssuedColumn>& issuedColumns(IssuedTable table)
{
    static const std::vector<IssuedColumn> invoices = {
        {QStringLiteral("Nome Cliente"), QStringLiteral("NOME_CLI")}, {QStringLiteral("Cognome"), QStringLiteral("COGN_CLI")},
        {QStringLiteral("Ragione Sociale"), QStringLiteral("RAG_SOC")}, {QStringLiteral("Data emissione"), QStringLiteral("DATA_EMISSIONE")},
        {QStringLiteral("ID"), QStringLiteral("ID")}, {QStringLiteral("tariffa Oraria"), QStringLiteral("TARIFFA")}, {QStringLiteral("ID_CLIENTE"), QStringLiteral("ID_CLIENTE")},
        {QStringLiteral("Totale"), QStringLiteral("TOTALE_LIRE")}, {QStringLiteral("TOTALE_EURO"), QStringLiteral("TOTALE_EURO")},
        {QStringLiteral("Indirizzo"), QStringLiteral("INDIRIZZO")}, {QStringLiteral("CF"), QStringLiteral("CF")}, {QStringLiteral("PIVA"), QStringLiteral("PIVA")},
        {QStringLiteral("Stato documento"), QStringLiteral("STATO_DOC")}, {QStringLiteral("Tipo documento"), QStringLiteral("TIPO_DOC")},
        {QStringLiteral("Pagamento"), QStringLiteral("PAGAMENTO")}, {QString(), QString()}};
    static const std::vector<IssuedColumn> notes = {
        {QStringLiteral("Nome Cliente"), QStringLiteral("NOME_CLI")}, {QStringLiteral("Cognome"), QStringLiteral("COGN_CLI")}, {QStringLiteral("NOTE"), QStringLiteral("NOTE")},
        {QStringLiteral("Data emissione"), QStringLiteral("DATA_EMISSIONE")}, {QStringLiteral("ID"), QStringLiteral("ID")},
        {QStringLiteral("ID_CLIENTE"), QStringLiteral("ID_CLIENTE")}, {QStringLiteral("Indirizzo"), QStringLiteral("INDIRIZZO")}, {QStringLiteral("CF"), QStringLiteral("CF")},
        {QStringLiteral("PIVA"), QStringLiteral("PIVA")}, {QStringLiteral("Ragione Sociale"), QStringLiteral("RAG_SOC")},
        {QStringLiteral("Stato doc."), QStringLiteral("STATO_DOC")}, {QStringLiteral("Tipo doc."), QStringLiteral("TIPO_DOC")},
        {QStringLiteral("Trasporto a mezzo"), QStringLiteral("TRASPORTO_MEZZO")}, {QStringLiteral("Causale trasporto"), QStringLiteral("CAUSALE_TR")},
        {QStringLiteral("Porto"), QStringLiteral("PORTO")}, {QStringLiteral("Aspetto beni"), QStringLiteral("ASPETTO_BENI")}, {QStringLiteral("Vettore"), QStringLiteral("VETTORE")},
        {QStringLiteral("Indirizzo Vettore"), QStringLiteral("INDIR_VETTORE")}, {QStringLiteral("Città Vettore"), QStringLiteral("CITTA_VETTORE")},
        {QStringLiteral("Ora inizio trasporto"), QStringLiteral("ORA_INI_TR")}, {QStringLiteral("Peso"), QStringLiteral("PESO")},
        {QStringLiteral("Data Inizio trasporto"), QStringLiteral("DATA_INI_TR")}};
    return table == IssuedTable::Invoices ? invoices : notes;
}

QString shownDate(const QString& stored)
{
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const auto m = iso.match(stored);
    if (!m.hasMatch())
        return stored;
    return m.captured(3) + u'/' + m.captured(2) + u'/' + m.captured(1);
}

std::vector<qint64> issuedDocuments(Database& db, IssuedTable table)
{
    return rowids(db, QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid").arg(tableName(table), kIssued),
                  {});
}

std::vector<qint64> searchDocuments(Database& db, IssuedTable table, const QString& text)
{
    // The typed text is a prefix of a field; its own wildcard characters and the escape are taken
    // literally. The dates, stored as ISO text, are matched through the pattern of the date the
    // user types (isoDatePattern), so no stored value is converted row by row.
    QString pattern = text;
    pattern.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    pattern += u'%';

    QStringList conditions;
    for (const QString& f : searchedFields(table))
        conditions << (isDateField(f) ? QStringLiteral("%1 LIKE ?2").arg(f)
                                      : QStringLiteral("%1 LIKE ?1 ESCAPE '\\'").arg(f));
    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE %2 ORDER BY rowid")
                            .arg(tableName(table), conditions.join(QStringLiteral(" OR ")));
    const QString iso = isoDatePattern(text);
    return rowids(db, sql, {pattern, iso.isEmpty() ? QVariant() : QVariant(iso)});
}

QString isoDatePattern(const QString& typed)
{
    // dd/mm/yyyy: the place of each typed character in yyyy-mm-dd.
    static const int place[] = {8, 9, -1, 5, 6, -1, 0, 1, 2, 3};
    if (typed.isEmpty() || typed.size() > 10)
        return {};
    QString iso = QStringLiteral("____-__-__");
    for (int i = 0; i < typed.size(); ++i) {
        const QChar c = typed.at(i);
        if (place[i] < 0) {
            if (c != u'/')
                return {};
        } else {
            if (!c.isDigit() || c.unicode() > 127)
                return {};
            iso[place[i]] = c;
        }
    }
    return iso + u'%';
}

QStringList readRow(Database& db, IssuedTable table, qint64 rowid)
{
    const auto& cols = issuedColumns(table);
    QStringList fields;
    for (const auto& c : cols)
        fields << (c.field.isEmpty() ? QStringLiteral("NULL") : c.field);
    Statement* st = db.cached(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                  .arg(fields.join(QStringLiteral(", ")), tableName(table)));
    QStringList out;
    if (st && st->bind({rowid}) && st->step()) {
        for (int i = 0; i < int(cols.size()); ++i) {
            const QString v = st->text(i);
            out << (isDateField(cols[size_t(i)].field) ? shownDate(v) : v);
        }
    }
    if (st)
        st->reset();
    while (out.size() < int(cols.size()))
        out << QString();
    return out;
}

IssuedListing issuedListing(Database& db, IssuedTable table)
{
    IssuedListing l;
    if (table == IssuedTable::Invoices) {
        l.heading = QStringLiteral("   Documenti Fiscali emessi");
        l.columns = QStringLiteral("Data_emissione,Tipo_doc,Totale_lire,Rag_soc,Cogn_cli,Nome_cli,Indirizzo,"
                                   "Piva,Cf,id_cliente,stato_doc")
                        .split(u',');
    } else {
        l.heading = QStringLiteral("   Documenti Fiscali emessi DdT");
        l.columns = QStringLiteral("Data_emissione,Tipo_doc,Data_Ini_Tr,Rag_soc,Cogn_cli,Nome_cli,Indirizzo,"
                                   "Piva,Cf,Vettore,Luogo,id_cliente,STATO_DOC")
                        .split(u',');
    }
    const SqlRows rows = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY rowid")
                                      .arg(l.columns.join(QStringLiteral(", ")), tableName(table), kIssued));
    for (const auto& r : rows.rows) {
        QStringList rec;
        for (int i = 0; i < l.columns.size(); ++i) {
            const QString v = r.value(i).toString();
            rec << (isDateField(l.columns.at(i)) ? shownDate(v) : v);
        }
        l.records.push_back(rec);
    }
    return l;
}

} // namespace qv
