/*
 * Maps an article between its record and the record set, field by field, and gives the reason text
 * that a change of each field records. ArticleSession keeps the window's marks and mode through
 * new, modify, add-to-stock, cancel and save, and starts or ends its stock panel at each.
 * propagaArticolo carries an article's new texts and prices into the stock history and then into
 * the stock store, matching the old code.
 */
#include "warehouse/article.h"

#include "platform/database.h"
#include "platform/recordset.h"
#include "warehouse/stockstore.h"

#include <array>

namespace qv {

QList<QPair<QString, QString>> ArticleRecord::fields() const
{
    // The eight plain fields come first. The price columns follow, all rows of one column before
    // the next, and writeTo sets them in this order.
    QList<QPair<QString, QString>> f{
        {QStringLiteral("CODICE"), codice},
        {QStringLiteral("DESCRIZIONE"), descrizione},
        {QStringLiteral("DESCR_ESTESA"), descrEstesa},
        {QStringLiteral("MODELLO"), modello},
        {QStringLiteral("CODICE_FORNITORE"), codiceFornitore},
        {QStringLiteral("BARCODE"), barcode},
        {QStringLiteral("COSTO_ARTICOLO"), prezzi.costo},
        {QStringLiteral("ALIQUOTA_IVA"), prezzi.aliquota},
    };
    struct Column {
        const char* name;
        // A pointer to member lets one table pick the same box out of every price row.
        QString PriceRow::*box;
    };
    static const std::array<Column, 7> columns{{
        {"RICARICO", &PriceRow::ricarico},
        {"SCONTO", &PriceRow::sconto},
        {"IMPONIBILE", &PriceRow::imponibile},
        {"IMPORTO_IVA", &PriceRow::importoIva},
        {"TOTALE_IVATO", &PriceRow::totaleIvato},
        {"ARROTONDAMENTO", &PriceRow::arrotondamento},
        {"PREZZO_VENDITA", &PriceRow::prezzoVendita},
    }};
    for (const Column& c : columns)
        for (int row = 0; row < kPriceRows; ++row)
            f.append({priceField(c.name, row), prezzi.righe[size_t(row)].*(c.box)});
    return f;
}

// Reads the same names that fields() writes, so a name added to one must be added to the other.
ArticleRecord ArticleRecord::fromRecord(const RecordSet& ds)
{
    ArticleRecord a;
    auto text = [&ds](const QString& field) { return ds.text(field); };
    a.codice = text(QStringLiteral("CODICE"));
    a.descrizione = text(QStringLiteral("DESCRIZIONE"));
    a.descrEstesa = text(QStringLiteral("DESCR_ESTESA"));
    a.modello = text(QStringLiteral("MODELLO"));
    a.codiceFornitore = text(QStringLiteral("CODICE_FORNITORE"));
    a.barcode = text(QStringLiteral("BARCODE"));
    a.prezzi.costo = text(QStringLiteral("COSTO_ARTICOLO"));
    a.prezzi.aliquota = text(QStringLiteral("ALIQUOTA_IVA"));
    for (int row = 0; row < kPriceRows; ++row) {
        PriceRow& r = a.prezzi.righe[size_t(row)];
        r.ricarico = text(priceField("RICARICO", row));
        r.sconto = text(priceField("SCONTO", row));
        r.imponibile = text(priceField("IMPONIBILE", row));
        r.importoIva = text(priceField("IMPORTO_IVA", row));
        r.totaleIvato = text(priceField("TOTALE_IVATO", row));
        r.arrotondamento = text(priceField("ARROTONDAMENTO", row));
        r.prezzoVendita = text(priceField("PREZZO_VENDITA", row));
    }
    return a;
}

void ArticleRecord::writeTo(RecordSet& ds) const
{
    for (const auto& [field, value] : fields())
        ds.setValue(field, value);
}

QString modificationReason(ArticleField f)
{
    switch (f) {
    case ArticleField::Codice: return QString::fromUtf8(kCausaleVariazioneCodice);
    case ArticleField::CodiceFornitore: return QStringLiteral("Variazione Cod. Fornitore");
    // The two description fields share one reason, as do markup and discount.
    case ArticleField::Descrizione:
    case ArticleField::DescrEstesa: return QStringLiteral("Variazione Descrizione");
    case ArticleField::Modello: return QStringLiteral("Variazione Modello");
    case ArticleField::Barcode: return QStringLiteral("Variazione Codice a barre");
    case ArticleField::Ricarico:
    case ArticleField::Sconto: return QStringLiteral("Variazione percentuale di ricarico o sconto");
    case ArticleField::Arrotondamento: return QStringLiteral("Variazione arrotondamento");
    case ArticleField::Costo: return QStringLiteral("Variazione Costo articolo");
    case ArticleField::Aliquota: return QStringLiteral("Variazione Aliquota Iva");
    }
    // Only a value outside the enumerators reaches here, and it gets an empty reason.
    return {};
}

StockPanelSettings articlePanelSettings()
{
    StockPanelSettings s;
    s.loadOnly = true;
    s.blankZeroStock = true;
    s.loadValueSixDecimals = true;
    s.noLoadMessage = QString::fromUtf8(kMsgCaricoMaggioreZero);
    return s;
}

// ------------------------------------------------------------------ the window's state

void ArticleSession::recordShown(const QString& code, qint64 rowId)
{
    shownCode = code;
    shownRowId = rowId;
}

NuovoStart ArticleSession::nuovo(bool boxTicked, std::optional<bool> answer)
{
    NuovoStart s;
    // Without the box ticked, the first call only asks. The caller puts the question to the user
    // and calls again with the answer, and only then does the state change.
    if (!boxTicked && !answer) {
        s.question = yesNoQuestion(kMsgCaricoNuovo);
        return s;
    }
    modifyMark = false;
    addingMark = false;
    reason = QString::fromUtf8(kCausaleCaricoAcquisto);
    if (boxTicked) {
        s.withStock = true;
    } else if (*answer) {
        s.withStock = true;
        s.tickBox = true;
    } else {
        reason = QString::fromUtf8(kCausaleAggiunto);
        s.clearPanel = true;
    }
    // Saving is disabled exactly when the article starts with stock.
    s.salvaDisabled = s.withStock;
    withStock = s.withStock;
    caricoIniziale = s.withStock;
    mode = ArticleMode::X;
    newMark = true;
    panel.begin();
    return s;
}

void ArticleSession::modifica(const StockStart& storedStock)
{
    withStock = false;
    addingMark = false;
    // The reason is left as it is until a field is edited.
    modifyMark = true;
    newMark = false;
    mode = ArticleMode::X;
    panel.begin(storedStock);
}

void ArticleSession::aggiungiMagazzino()
{
    reason = QString::fromUtf8(kCausaleCaricoAcquisto);
    caricoIniziale = true;
    addingMark = true;
    modifyMark = false;
    newMark = false;
    mode = ArticleMode::X;
    panel.begin();
}

void ArticleSession::annulla()
{
    modifyMark = false;
    newMark = false;
    addingMark = false;
    withStock = false;
    caricoIniziale = false;
    mode = ArticleMode::M;
    panel.end();
}

void ArticleSession::edited(ArticleField f)
{
    // This happens only while modifying. Each edit overwrites the reason, so the last field edited
    // names the change.
    if (modifyMark)
        reason = modificationReason(f);
}

void ArticleSession::saved()
{
    // addingMark is read before it is cleared: after adding stock the mode is S, otherwise M.
    mode = addingMark ? ArticleMode::S : ArticleMode::M;
    modifyMark = false;
    newMark = false;
    addingMark = false;
    withStock = false;
    caricoIniziale = false;
    panel.end();
}

// ------------------------------------------------------------------ propagation

bool propagaArticolo(Database& db, const QString& oldCode, const ArticlePropagation& v, QString* error)
{
    // The history keeps a single blank for no location.
    const QString historyLocation = v.ubicazione.trimmed().isEmpty() ? QStringLiteral(" ") : v.ubicazione;
    // History rows are matched by code, trimmed and without regard to case. The stock store is
    // updated only when the history update succeeded, since && stops at the first failure.
    const bool ok =
        db.exec(QStringLiteral("UPDATE STORICO_MAG_EURO SET DESCRIZIONE = ?, DESCR_ESTESA = ?, TOTALE_IVATO = ?, "
                               "PREZZO_VENDITA = ?, CODICE_FORNITORE = ?, UBICAZIONE = ? "
                               "WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE"),
                {v.descrizione, v.descrEstesa, v.costo, v.prezzoVendita, v.codiceFornitore, historyLocation, oldCode})
        && StockStore(db).propagate(oldCode, v);
    // error may be null; when given, it receives the archive's last error, whichever of the two
    // steps failed.
    if (!ok && error)
        *error = db.lastError();
    return ok;
}

} // namespace qv
