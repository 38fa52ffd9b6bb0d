#include "masterdata/customers/customerdocuments.h"

#include "documents/documentkind.h"
#include "platform/database.h"
#include "platform/drawing/surface.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace qv::customers {

namespace {

// The customer's code as documents keep it: compared trimmed (some are padded) and case aside.
const QString kByCustomer = QStringLiteral(" WHERE trim(ID_CLIENTE) = trim(?) COLLATE NOCASE");

DocumentsTable read(Database& db, const QString& sql, const QStringList& labels, const QVariantList& params)
{
    DocumentsTable t;
    t.columns = labels;
    const SqlRows r = db.query(sql, params);
    for (const QVariantList& row : r.rows)
        t.rows.append(row);
    return t;
}

// What one of the four prints reads: the head table, the columns selected (one of them printed
// under a label of its own) and the state of the documents listed.
struct PrintedDocuments {
    HeadTable head;
    QStringList columns;
    QString heading;
    QString renamed;
    QString label;
    QString stato;
};

PrintedDocuments printedDocuments(DocumentPrint k)
{
    const bool issued = k == DocumentPrint::FattureEmesse || k == DocumentPrint::DdtEmessi;
    const QString stato = issued ? QStringLiteral("Emesso") : QStringLiteral("Non emesso");
    if (k == DocumentPrint::FattureEmesse || k == DocumentPrint::FattureDaEmettere)
        return {HeadTable::Invoices,
                {QStringLiteral("Data_emissione"), QStringLiteral("Tipo_doc"), QStringLiteral("Totale_lire"),
                 QStringLiteral("Rag_soc"), QStringLiteral("Cogn_cli"), QStringLiteral("Nome_cli"),
                 QStringLiteral("Indirizzo"), QStringLiteral("Piva"), QStringLiteral("Cf"), QStringLiteral("id_cliente"),
                 QStringLiteral("stato_doc")},
                QStringLiteral("   Documenti Fiscali emessi"), QStringLiteral("Totale_lire"),
                QStringLiteral("Totale Euro"), stato};
    return {HeadTable::DeliveryNotes,
            {QStringLiteral("Data_emissione"), QStringLiteral("Tipo_doc"), QStringLiteral("Data_Ini_Tr"),
             QStringLiteral("Rag_soc"), QStringLiteral("Cogn_cli"), QStringLiteral("Nome_cli"),
             QStringLiteral("Indirizzo"), QStringLiteral("Piva"), QStringLiteral("Cf"), QStringLiteral("Vettore"),
             QStringLiteral("Luogo"), QStringLiteral("id_cliente"), QStringLiteral("STATO_DOC")},
            QStringLiteral("   Documenti Fiscali emessi DdT"), QStringLiteral("Luogo"),
            QStringLiteral("Luogo destinazione"), stato};
}

} // namespace

QString documentValueText(const QVariant& v)
{
    const QString s = v.toString();
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([T ]\\d{2}:\\d{2}(:\\d{2})?)?$"));
    if (iso.match(s).hasMatch()) {
        const QDate d = QDate::fromString(s.left(10), Qt::ISODate);
        if (d.isValid())
            return d.toString(QStringLiteral("dd/MM/yyyy"));
    }
    return s;
}

DocumentsTable customerInvoices(Database& db, const QString& codice)
{
    return read(db,
                QStringLiteral("SELECT ID, TIPO_DOC, DATA_EMISSIONE, stato_doc, TOTALE_LIRE, cogn_cli, nome_cli, RAG_SOC"
                               " FROM ") + headTableName(HeadTable::Invoices) + kByCustomer + QStringLiteral(" ORDER BY DATA_EMISSIONE, rowid"),
                {QStringLiteral("Documento"), QStringLiteral("Tipo"), QStringLiteral("Data"), QStringLiteral("Stato"),
                 QStringLiteral("Totale Euro"), QStringLiteral("Cognome"), QStringLiteral("Nome"),
                 QStringLiteral("Ragione Sociale")},
                {codice});
}

DocumentsTable customerDeliveryNotes(Database& db, const QString& codice)
{
    return read(db,
                QStringLiteral("SELECT ID, TIPO_DOC, DATA_EMISSIONE, stato_doc, Luogo, cogn_cli, nome_cli, RAG_SOC"
                               " FROM ") + headTableName(HeadTable::DeliveryNotes) + kByCustomer + QStringLiteral(" ORDER BY DATA_EMISSIONE, rowid"),
                {QStringLiteral("Documento"), QStringLiteral("Tipo"), QStringLiteral("Data"), QStringLiteral("Stato"),
                 QStringLiteral("Luogo destinazione"), QStringLiteral("Cognome"), QStringLiteral("Nome"),
                 QStringLiteral("Ragione Sociale")},
                {codice});
}

DocumentsPrintSnapshot readDocumentsPrint(Database& db, DocumentPrint kind, const QString& codice)
{
    const PrintedDocuments k = printedDocuments(kind);
    DocumentsPrintSnapshot snap;
    snap.heading = k.heading;
    QStringList labels;
    for (const QString& c : k.columns)
        labels << (c == k.renamed ? k.label : c);
    // Table and columns are the program's own, never user input; the values are bound.
    const QString sql = QStringLiteral("SELECT ") + k.columns.join(QLatin1Char(',')) + QStringLiteral(" FROM ")
                        + headTableName(k.head) + kByCustomer + QStringLiteral(" AND STATO_DOC = ? ORDER BY rowid");
    snap.table = read(db, sql, labels, {codice, k.stato});
    return snap;
}

void drawDocumentsPrint(DrawingSurface& s, const DocumentsPrintSnapshot& snap)
{
    constexpr double kTop = 10.0, kBottom = 12.0, kLabelX = 5.0, kValueX = 50.0;
    s.setFont(snap.font);
    const double h = s.textHeight();
    s.textAt(kLabelX, kTop, snap.heading);
    double y = kTop + 2 * h;
    auto room = [&](double needed) {
        if (y + needed > s.pageSize().height() - kBottom) {
            s.newPage();
            y = kTop;
        }
    };
    for (const QVariantList& row : snap.table.rows) {
        for (int i = 0; i < snap.table.columns.size(); ++i) {
            room(h);
            // The label's padding to 20 characters and four blanks would only be blanks drawn
            // under the value: the label is drawn alone, the value at its own column.
            s.textAt(kLabelX, y, snap.table.columns.at(i));
            s.textAt(kValueX, y, documentValueText(row.value(i)));
            y += h;
        }
        room(h);
        s.textAt(kLabelX, y, QString(57, QLatin1Char('_')));
        y += h;
    }
    s.endDocument();
}

} // namespace qv::customers
