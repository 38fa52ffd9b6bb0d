#include "sales/issued.h"

#include "platform/database.h"

#include <QRegularExpression>

namespace qv {

namespace {

const QString kIssued = QStringLiteral("TRIM(stato_doc) = 'Emesso' COLLATE NOCASE");

// The number a document was issued with: a tax receipt counts on its own counter, the invoices
// and deferred invoices on theirs; 0 is a document not yet issued, shown without a number.
constexpr const char* kInvoiceNumber =
    "CASE WHEN TRIM(TIPO_DOC) = 'RF' COLLATE NOCASE THEN NULLIF(num_rf, 0) ELSE NULLIF(num_fat, 0) END";
constexpr const char* kNoteNumber = "NULLIF(NUM_DDT, 0)";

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
    // The number first, then what tells one document from another (kind, date, customer, total),
    // then the rest; the document's code, which the user seldom reads, last.
    const auto c = [](const char* caption, const char* field) {
        return IssuedColumn{QString::fromUtf8(caption), QString::fromUtf8(field)};
    };
    static const std::vector<IssuedColumn> invoices = {
        c("Numero", kInvoiceNumber), c("Tipo documento", "TIPO_DOC"), c("Data emissione", "DATA_EMISSIONE"),
        c("Cognome", "COGN_CLI"), c("Nome", "NOME_CLI"), c("Ragione sociale", "RAG_SOC"),
        c("Totale", "TOTALE_LIRE"), c("Pagamento", "PAGAMENTO"), c("Stato documento", "STATO_DOC"),
        c("Codice cliente", "ID_CLIENTE"), c("Tariffa oraria", "TARIFFA"), c("Indirizzo", "INDIRIZZO"),
        c("Codice fiscale", "CF"), c("Partita IVA", "PIVA"), c("Codice documento", "ID")};
    static const std::vector<IssuedColumn> notes = {
        c("Numero", kNoteNumber), c("Tipo documento", "TIPO_DOC"), c("Data emissione", "DATA_EMISSIONE"),
        c("Cognome", "COGN_CLI"), c("Nome", "NOME_CLI"), c("Ragione sociale", "RAG_SOC"),
        c("Stato documento", "STATO_DOC"), c("Codice cliente", "ID_CLIENTE"), c("Indirizzo", "INDIRIZZO"),
        c("Codice fiscale", "CF"), c("Partita IVA", "PIVA"), c("Note", "NOTE"),
        c("Trasporto a mezzo", "TRASPORTO_MEZZO"), c("Causale trasporto", "CAUSALE_TR"), c("Porto", "PORTO"),
        c("Aspetto beni", "ASPETTO_BENI"), c("Vettore", "VETTORE"), c("Indirizzo vettore", "INDIR_VETTORE"),
        c("Città vettore", "CITTA_VETTORE"), c("Data inizio trasporto", "DATA_INI_TR"),
        c("Ora inizio trasporto", "ORA_INI_TR"), c("Peso", "PESO"), c("Codice documento", "ID")};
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

IssuedSearch searchDocuments(Database& db, IssuedTable table, const QString& text)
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
    IssuedSearch out;
    Statement* st = db.cached(sql);
    if (st && st->bind({pattern, iso.isEmpty() ? QVariant() : QVariant(iso)})) {
        while (st->step())
            out.ids.push_back(st->int64(0));
    }
    if (!st || !st->ok() || st->failed()) {
        out.ok = false;
        out.ids.clear();
        out.error = st ? sqlFailureMessage(QStringLiteral("ricerca nei documenti non eseguita"), st->errorCode(), st->error())
                       : db.failureMessage(QStringLiteral("ricerca nei documenti non eseguita"));
    }
    if (st)
        st->reset();
    return out;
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
