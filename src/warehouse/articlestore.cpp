#include "warehouse/articlestore.h"

#include "frame/editing/codecheck.h"
#include "frame/editing/editmessages.h"
#include "platform/database.h"
#include "platform/numberformats.h"
#include "platform/recordset.h"

namespace qv {

namespace {

const QString kByCode = QStringLiteral(" WHERE TRIM(CODICE) = TRIM(?) COLLATE NOCASE");

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// Two texts that name the same code (codes compare trimmed and without regard to case).
bool sameCode(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

bool anyRowWithCode(Database& db, const char* table, const QString& code)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM ") + QString::fromLatin1(table) + kByCode + QStringLiteral(" LIMIT 1"),
                     {code})
        .isValid();
}

// A code an article takes over from its old one must not already name stock or history of
// something else: the article's stock record and history would be merged with them.
bool codeHeldElsewhere(Database& db, const QString& newCode, const QString& oldCode)
{
    if (sameCode(newCode, oldCode))
        return false;
    return StockStore(db).exists(newCode) || anyRowWithCode(db, "STORICO_MAG_EURO", newCode);
}

bool setError(Database& db, QString* error, const QString& text = {})
{
    if (error)
        *error = text.isEmpty() ? db.lastError() : text;
    return false;
}

bool insertStockRecord(Database& db, const NewStockRecord& s, QString* error)
{
    QString refusal;
    return StockStore(db).insert(s, &refusal) || setError(db, error, refusal);
}

// The value of the stock and of the unloading of every history line of the code, from the
// line's own cost, computed exactly and written by the one rule of stored values, so that a
// line the sales or the stock window wrote keeps its text when nothing in it changed.
bool recomputeHistoryValues(Database& db, const QString& code, QString* error)
{
    const SqlRows rows = db.query(
        QStringLiteral("SELECT rowid, TOTALE_IVATO, QT_PRESENTE, TOT_QT_SCARICATA FROM STORICO_MAG_EURO") + kByCode, {code});
    if (!rows.ok)
        return setError(db, error, rows.error);
    const QString update =
        QStringLiteral("UPDATE STORICO_MAG_EURO SET VAL_QT_INIZIALE = ?, VAL_QT_SCARICATO = ? WHERE rowid = ?");
    for (const QVariantList& row : rows.rows) {
        const Decimal cost = readAmount(row.at(1).toString());
        const QString stockValue = currencyValue(readAmount(row.at(2).toString()), cost);
        const QString unloadValue = currencyValue(readAmount(row.at(3).toString()), cost);
        if (!db.exec(update, {stockValue, unloadValue, row.at(0)}))
            return setError(db, error);
    }
    return true;
}

} // namespace

std::optional<ArticleForStock> articleForStock(Database& db, const QString& code)
{
    if (code.trimmed().isEmpty())
        return std::nullopt;
    const SqlRows r = db.query(QStringLiteral("SELECT DESCRIZIONE, DESCR_ESTESA, CODICE_FORNITORE, COSTO_ARTICOLO, "
                                              "PREZZO_VENDITA FROM ARTICOLI_EURO")
                                   + kByCode + QStringLiteral(" ORDER BY rowid LIMIT 1"),
                               {code});
    if (r.rows.empty())
        return std::nullopt;
    const QVariantList& v = r.rows.front();
    return ArticleForStock{v.value(0).toString(), v.value(1).toString(), v.value(2).toString(), v.value(3).toString(),
                           v.value(4).toString()};
}

bool hasStockRecord(Database& db, const QString& code)
{
    return StockStore(db).exists(code);
}

ArticleCheck prepareArticleSave(Database& db, const ArticleRecord& article, const StockBoxes& boxes,
                                const ArticleSession& session, const QDate& today, std::optional<bool> propagate)
{
    ArticleCheck c;
    auto stop = [&c](const char* text, MsgIcon icon, ArticleFocus focus) {
        c.notice = notice(text, icon);
        c.focus = focus;
        return c;
    };
    const ArticleSaveKind kind = session.addingMark ? ArticleSaveKind::AddToStock
                                 : session.newMark  ? ArticleSaveKind::New
                                                    : ArticleSaveKind::Modified;
    const bool stockOp = kind == ArticleSaveKind::AddToStock || (kind == ArticleSaveKind::New && session.withStock);
    const StockFigures fig = session.panel.figures(boxes.input(article.prezzi.costo));

    if (stockOp) {
        if (blank(boxes.totQtCaricata))
            return stop(kMsgQtCaricataVuota, MsgIcon::Error, ArticleFocus::QtCaricata);
        if (blank(fig.shown.qtPresente))
            return stop(kMsgQtPresenteVuota, MsgIcon::Error, ArticleFocus::QtPresente);
    }

    ArticleSavePlan p;
    p.kind = kind;
    p.article = article;
    zeroEmptyMarkups(p.article.prezzi);
    const QString& code = article.codice;

    if (kind != ArticleSaveKind::AddToStock) {
        if (session.withStock && blank(fig.shown.qtPresente))
            return stop(kMsgQtPresenteOmessa, MsgIcon::Error, ArticleFocus::QtPresente);
        if (blank(article.prezzi.costo))
            return stop(kMsgCostoOmesso, MsgIcon::Error, ArticleFocus::Costo);
        if (!code.isEmpty() && blank(code))
            return stop(kMsgCodiceSpazio, MsgIcon::Error, ArticleFocus::Codice);
        // The required fields, in the order the eye meets them; the focus goes to the first one
        // missing (a missing taxable price is typed again through the cost).
        const std::pair<bool, ArticleFocus> required[] = {
            {code.isEmpty(), ArticleFocus::Codice},
            {blank(article.descrizione), ArticleFocus::Descrizione},
            {blank(article.modello), ArticleFocus::Modello},
            {blank(article.codiceFornitore), ArticleFocus::CodiceFornitore},
            {blank(article.prezzi.righe[0].imponibile), ArticleFocus::Costo},
        };
        for (const auto& [missing, focus] : required)
            if (missing)
                return stop(kMsgCampiObbligatori, MsgIcon::Warning, focus);

        if (kind == ArticleSaveKind::Modified) {
            p.rowId = session.shownRowId;
            const QVariant stored = p.rowId >= 0
                ? db.scalar(QStringLiteral("SELECT CODICE FROM ARTICOLI_EURO WHERE rowid = ?"), {p.rowId})
                : QVariant();
            p.oldCode = stored.isValid() ? stored.toString() : session.shownCode;
            if (p.oldCode.isEmpty())
                p.oldCode = code;
            p.codeChanged = p.oldCode != code;
        }
        const QString articles = QStringLiteral("ARTICOLI_EURO");
        const bool duplicate =
            kind == ArticleSaveKind::New
                ? codeInUse(db, articles, code, -1) || (session.withStock && hasStockRecord(db, code))
                : p.codeChanged && (codeInUse(db, articles, code, p.rowId) || codeHeldElsewhere(db, code, p.oldCode));
        if (duplicate) {
            c.duplicateCode = true;
            return stop(kMsgCodiceEsistente, MsgIcon::Error, ArticleFocus::Codice);
        }
    }

    const QString& reason = session.reason;
    if (kind == ArticleSaveKind::Modified && reason != QString::fromUtf8(kCausaleVariazioneCodice) && !propagate) {
        c.question = yesNoQuestion(kMsgSalvoMovimentazioni);
        return c;
    }

    const QString& price0 = p.article.prezzi.righe[0].prezzoVendita;
    const QString& cost = p.article.prezzi.costo;
    const bool loadCounts = stockOp && reason == QString::fromUtf8(kCausaleCaricoAcquisto) && fig.hasLoad;
    const Decimal zero;

    // The history line of the save. A modified article's line is written under the old code and
    // follows the code change with the rest of its history.
    HistoryLine& l = p.line;
    l.codice = kind == ArticleSaveKind::Modified ? p.oldCode : code;
    l.codiceFornitore = article.codiceFornitore;
    l.descrizione = article.descrizione;
    l.descrEstesa = article.descrEstesa;
    l.causaleMov = reason;
    l.totaleIvato = cost;
    l.data = today;
    l.prezzoVendita = price0;
    l.qtPresente = stockOp ? fig.quantity : readAmount(boxes.qtPresente);
    l.totQtCaricata = loadCounts ? fig.load : zero;
    l.moltiplico = loadCounts ? fig.load : zero;
    l.costoPrecedente = boxes.costoPrecedente;
    l.qtMinima = readAmount(boxes.qtMinima);
    l.valQtIniziale = stockOp && session.caricoIniziale ? fig.stockValue : zero;
    l.valQtCaricato = loadCounts ? fig.loadValue : zero;
    l.ubicazione = boxes.ubicazione;

    if (stockOp) {
        NewStockRecord s;
        s.codice = code;
        s.descrizione = article.descrizione;
        s.descrEstesa = article.descrEstesa;
        s.codiceFornitore = article.codiceFornitore;
        s.causaleMov = reason;
        s.data = today;
        s.totaleIvato = cost;
        s.prezzoVendita = price0;
        s.ubicazione = boxes.ubicazione;
        s.qtPresente = fig.quantity;
        s.totQtCaricata = fig.load;
        s.qtMinima = readAmount(boxes.qtMinima);
        s.costoPrecedente = boxes.costoPrecedente;
        s.valQtIniziale = fig.stockValue;
        s.valQtCaricato = fig.loadValue;
        p.stock = s;
    }

    if (kind == ArticleSaveKind::Modified) {
        p.values = {article.descrizione, article.descrEstesa, cost, price0, article.codiceFornitore, boxes.ubicazione};
        p.propagate = reason == QString::fromUtf8(kCausaleVariazioneCodice) || propagate.value_or(true);
    }
    c.plan = p;
    return c;
}

bool writeArticleSideTables(Database& db, const ArticleSavePlan& p, QString* error)
{
    Transaction t(db);
    if (!t.ok())
        return setError(db, error);
    const QString& code = p.article.codice;

    if (p.kind != ArticleSaveKind::AddToStock) {
        // The article record is already written: any other record with its code is a duplicate.
        const QVariant n = db.scalar(QStringLiteral("SELECT COUNT(*) FROM ARTICOLI_EURO") + kByCode, {code});
        if (!n.isValid() || n.toLongLong() > 1)
            return setError(db, error, QString::fromUtf8(kMsgCodiceEsistente));
    }
    if (p.kind == ArticleSaveKind::Modified && p.codeChanged && codeHeldElsewhere(db, code, p.oldCode))
        return setError(db, error, QString::fromUtf8(kMsgCodiceEsistente));

    if (!appendHistoryLine(db, p.line, error))
        return false;
    if (p.stock && !insertStockRecord(db, *p.stock, error))
        return false;

    if (p.kind == ArticleSaveKind::Modified) {
        const QString& old = p.oldCode;
        if (p.propagate && !propagaArticolo(db, old, p.values, error))
            return false;
        if (!recomputeHistoryValues(db, old, error))
            return false;
        StockStore stock(db);
        if (!stock.setCostAndPrice(old, p.values.costo, p.values.prezzoVendita))
            return setError(db, error);
        // The code last, so that every statement above found the records under the old code.
        if (p.codeChanged
            && !(db.exec(QStringLiteral("UPDATE STORICO_MAG_EURO SET CODICE = ?") + kByCode, {code, old})
                 && stock.rename(old, code)))
            return setError(db, error);
    }
    return t.commit() || setError(db, error);
}

ArticleStored storeArticle(RecordSet& ds, QObject* window, const ArticleSavePlan& plan)
{
    if (ds.editMode() != RecordSet::EditMode::None)
        plan.article.writeTo(ds);
    ArticleStored r;
    r.proc = salvaRecord(ds, window, Flavour::Procedure, [&plan](Database& db, QString* error) {
        return writeArticleSideTables(db, plan, error);
    });
    r.ok = r.proc.ok;
    if (!r.ok) {
        r.notice = {saveFailureText(r.proc.error), MsgIcon::Error};
        r.error = r.proc.error;
    }
    return r;
}

ArticleStored addToStock(Database& db, const ArticleSavePlan& plan)
{
    ArticleStored r;
    {
        Transaction t(db);
        bool ok = t.ok() || setError(db, &r.error);
        ok = ok && plan.stock && appendHistoryLine(db, plan.line, &r.error) && insertStockRecord(db, *plan.stock, &r.error);
        r.ok = ok && (t.commit() || setError(db, &r.error));
    }
    if (!r.ok) {
        r.notice = {saveFailureText(r.error), MsgIcon::Error};
        return r;
    }
    r.notice = {QStringLiteral("L'Articolo ") + plan.article.descrizione + QStringLiteral(" ")
                    + QStringLiteral(" è stato caricato in magazzino"),
                MsgIcon::Information};
    return r;
}

QStringList supplierItems(Database& db)
{
    QStringList items;
    const SqlRows rows = db.query(QStringLiteral("SELECT CODICE, RAG_SOC FROM FORNITORI ORDER BY rowid"));
    for (const QVariantList& r : rows.rows) {
        const QString item = r.value(0).toString().leftJustified(10, QLatin1Char(' ')) + QLatin1Char(' ')
                             + r.value(1).toString();
        if (!items.contains(item))
            items << item;
    }
    return items;
}

QString supplierOfItem(const QString& item)
{
    return item.left(10).trimmed();
}

RecordSource noStockRecord()
{
    return {QStringLiteral("SELECT * FROM MAGAZZINO_EURO WHERE 0"), {}};
}

} // namespace qv
