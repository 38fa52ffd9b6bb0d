/*
 * Implements the shared composition behaviour of the document windows: each command edits the
 * DocumentDraft, then mostraDocumento fills the row grid and totals panel from it and calls
 * totalsShown. setupComposition must run first, since every handler reads the stored parts.
 * caricaCataloghi supplies the slot rates, operations and labour code the adds rely on. Derived
 * windows steer the shared steps through virtual hooks (new-row rate, cell text, quantity text,
 * row editability) and hear of each change through rowsChanged. The main database is read on each
 * use, and every path that needs it does nothing when it is absent.
 */
#include "documents/ui/documentwindow.h"

#include "documents/ui/rowgrid.h"
#include "documents/ui/totalspanel.h"
#include "frame/editing/operation.h"
#include "frame/programstate.h"
#include "frame/ui/columnlayout_ui.h"
#include "frame/ui/keyvalidator.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/numberformats.h"
#include "platform/ui/sqlrowsmodel.h"
#include "repair/operations.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace qv {

namespace {

// The main database from program state; every caller treats null as nothing to do.
Database* archive()
{
    return state().DB_PRINCIPALE;
}

// Both catalogue grids are read-only: single whole-row selection, no editing, no row numbers,
// 20-pixel rows and a stretched last column.
void prepareGrid(QTableView* v)
{
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    v->verticalHeader()->setDefaultSectionSize(20);
    v->horizontalHeader()->setStretchLastSection(true);
}

} // namespace

// The draft starts with empty slot rates; caricaCataloghi fills them from the parameters.
DocumentWindow::DocumentWindow(TotalsOptions options, QWidget* parent)
    : WorkWindow(parent)
    , m_draft(SlotRates{}, options)
{
}

DocumentWindow::~DocumentWindow() = default;

void DocumentWindow::setupComposition(const DocumentParts& parts)
{
    // Stored first, because the handlers connected below read m_parts rather than the argument.
    m_parts = parts;
    RowGrid* grid = parts.grid;
    connect(grid, &RowGrid::cellEdited, this, &DocumentWindow::cellaModificata);
    // The mark is set here and never reset in this class, so after the first rate cell is chosen,
    // every slot click also rewrites the current row.
    connect(grid, &RowGrid::rateCellChosen, this, [this] { m_rateCellMark = true; });
    // The price-list tool tips name the current row's prices: read when the current cell moves.
    connect(grid, &QTableWidget::currentCellChanged, this, [this] { aggiornaSuggerimentiListini(); });
    connect(parts.totals, &TotalsPanel::slotClicked, this, &DocumentWindow::scegliAliquota);

    m_articleModel = new SqlRowsModel(this);
    parts.articles->setModel(m_articleModel);
    prepareGrid(parts.articles);
    connect(parts.articles, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { aggiungiArticolo(i.row()); });
    m_operationModel = new SqlRowsModel(this);
    parts.operations->setModel(m_operationModel);
    prepareGrid(parts.operations);
    // Delivery notes add an operation on a single click; the other windows need a double click.
    connect(parts.operations, parts.operationsOnClick ? &QTableView::clicked : &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { aggiungiOperazione(i.row()); });

    connect(parts.articleSearch, &QLineEdit::textEdited, this, &DocumentWindow::cercaArticoli);
    // Button k applies price list k, from 0 to 4.
    for (int k = 0; k < 5; ++k)
        connect(parts.priceLists[size_t(k)], &QAbstractButton::clicked, this, [this, k] { applicaListino(k); });
    connect(parts.addRow, &QAbstractButton::clicked, this, &DocumentWindow::aggiungiRiga);
    connect(parts.removeRow, &QAbstractButton::clicked, this, &DocumentWindow::cancellaRiga);
    connect(parts.labour, &QAbstractButton::clicked, this, &DocumentWindow::aggiungiManodopera);
    connect(parts.hours, &QLineEdit::textEdited, this, &DocumentWindow::oreDigitate);
    // The typed rate goes both to the label beside the hours box and to the draft's head.
    connect(parts.hourlyRate, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_parts.hourlyRateShown->setText(t);
        m_draft.head().hourlyRate = t;
    });
    if (parts.discount)
        connect(parts.discount, &QLineEdit::returnPressed, this, &DocumentWindow::scontoConfermato);
    // Hours, hourly rate and discount are numbers typed as in the grid's cells: a full stop
    // becomes the decimal comma, and only digits and one comma get in.
    for (QLineEdit* box : {parts.hours, parts.hourlyRate, parts.discount})
        if (box)
            KeyValidator::attach(box, QStringLiteral("Currency"));
    nascondiOre();
    aggiornaSuggerimentiListini();
}

// Without an archive nothing is reloaded, and the previous parameters and catalogues stay.
void DocumentWindow::caricaCataloghi()
{
    Database* db = archive();
    if (!db)
        return;
    m_params = loadParameters(*db);
    // The panel takes the rates back from the draft, so both hold the same values.
    m_draft.setSlotRates(slotRatesOf(m_params));
    m_parts.totals->setSlotRates(m_draft.slotRates());

    QString error;
    SqlRows ops;
    ops.columns = {QStringLiteral("CODICE"), QStringLiteral("operazione"), QStringLiteral("costo")};
    // Trimmed into code, description and cost columns; aggiungiOperazione reads them back by these
    // positions.
    for (const Operation& o : readOperations(*db, &error))
        ops.rows.push_back({o.codice.trimmed(), o.operazione.trimmed(), o.costo.trimmed()});
    m_operationModel->setRows(std::move(ops),
                              {QStringLiteral("Codice"), QStringLiteral("Operazione"), QStringLiteral("Costo")});
    cercaArticoli(QString());
}

void DocumentWindow::cercaArticoli(const QString& text)
{
    Database* db = archive();
    if (!db)
        return;
    // Column widths are set again after every reload: 90 for the code, 260 for the description.
    m_articleModel->setRows(documentArticles(*db, text), documentArticleTitles());
    m_parts.articles->setColumnWidth(0, 90);
    m_parts.articles->setColumnWidth(1, 260);
}

void DocumentWindow::elabora()
{
    m_draft.recompute();
    mostraDocumento();
}

void DocumentWindow::mostraDocumento()
{
    const Totals& t = m_draft.totals();
    std::vector<std::array<QString, kRowColumns>> cells;
    cells.reserve(m_draft.rows().size());
    // Computed cells are used only when totals exist, are valid and have one entry per row; for
    // example, three rows with totals for two fall back to the typed columns.
    if (m_draft.hasTotals() && t.ok() && t.rows.size() == m_draft.rows().size()) {
        for (const RowTotals& r : t.rows) {
            cells.push_back(r.cells());
            cells.back()[0] = testoQuantita(r.row);
        }
    } else {
        // Nothing computed (or an amount out of range): the typed columns only.
        for (const DocumentRow& r : m_draft.rows())
            cells.push_back({testoQuantita(r), r.code, r.description, r.unitPriceText(), QString(), QString(),
                             QString(), r.rateText(), r.discountText()});
    }
    m_parts.grid->showRows(cells);
    m_parts.totals->showTotals(t, m_draft.hasTotals());
    m_parts.totals->setChosenSlot(m_draft.chosenSlot());
    // An error is shown once: the same error stays silent until a valid or absent computation
    // clears m_lastError, after which it is shown again.
    if (m_draft.hasTotals() && !t.ok()) {
        if (t.error != m_lastError)
            msg().error(t.error);
        m_lastError = t.error;
    } else {
        m_lastError.clear();
    }
    totalsShown();
}

// Columns are saved first, so they are kept even when the close is refused.
bool DocumentWindow::chiusuraConfermata()
{
    SALVA_COLONNE(this);
    if (!operazioneInCorso(this))
        return true;
    if (!msg().askDestructive(QStringLiteral(
            "Si tenta di chiudere una finestra nella quale risulta attiva un'operazione sui dati: Continuo?"))) {
        state().SALTA_CLIC = true;
        return false;
    }
    // On Yes, the running operation is ended before the window may close.
    terminaOperazione(this);
    return true;
}

void DocumentWindow::alternaNote(QWidget* panel, QAbstractButton* button, QWidget* box)
{
    if (panel->isVisible()) {
        panel->hide();
        button->setText(QStringLiteral("Note"));
        return;
    }
    panel->show();
    panel->raise();
    button->setText(QStringLiteral("Chiudi"));
    box->setFocus();
}

QString DocumentWindow::totaleMostrato() const
{
    return m_parts.totals->totalText();
}

// The cell editor is closed before the rows go, then the empty draft is shown.
void DocumentWindow::svuotaRighe()
{
    m_parts.grid->hideEditor();
    m_draft.clearRows();
    mostraDocumento();
}

void DocumentWindow::abilitaComposizione(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(m_parts.grid), static_cast<QWidget*>(m_parts.articles),
                       static_cast<QWidget*>(m_parts.operations), static_cast<QWidget*>(m_parts.addRow),
                       static_cast<QWidget*>(m_parts.removeRow), static_cast<QWidget*>(m_parts.labour),
                       static_cast<QWidget*>(m_parts.articleSearch)})
        w->setEnabled(on);
    for (QAbstractButton* b : m_parts.priceLists)
        b->setEnabled(on);
    // Disabling also closes any open cell editor and hides the hours box.
    if (!on) {
        m_parts.grid->hideEditor();
        nascondiOre();
    }
}

// The common end of every add: close the editor, append, redraw, make the new row current and
// notify. Returns the new row's index.
int DocumentWindow::appendAndShow(const DocumentRow& row)
{
    m_parts.grid->hideEditor();
    const int index = m_draft.appendRow(row);
    mostraDocumento();
    m_parts.grid->makeCurrent(index);
    rowsChanged();
    return index;
}

void DocumentWindow::aggiungiArticolo(int line)
{
    Database* db = archive();
    // A line out of range, no archive, or an article whose prices cannot be read adds nothing.
    if (!db || !m_articleModel || line < 0 || line >= m_articleModel->rowCount())
        return;
    const QString code = m_articleModel->rows().rows[size_t(line)].value(0).toString();
    const auto article = readArticlePrices(*db, code);
    if (!article)
        return;
    // Hiding the hours box here keeps oreDigitate, which writes to the last row, off a row that is
    // not labour.
    nascondiOre();
    DocumentRow row = articleRow(*article, 0);
    row.rate = aliquotaNuovaRiga(row);
    const int index = appendAndShow(row);
    // The hook runs once the row is shown and current.
    articoloAggiunto(index);
    // The search is dropped: the grid lists every article again.
    if (!m_parts.articleSearch->text().isEmpty()) {
        m_parts.articleSearch->clear();
        cercaArticoli(QString());
    }
}

void DocumentWindow::aggiungiOperazione(int line)
{
    if (!m_operationModel || line < 0 || line >= m_operationModel->rowCount())
        return;
    const QVariantList& r = m_operationModel->rows().rows[size_t(line)];
    nascondiOre();
    // Columns 0, 1 and 2 as filled in caricaCataloghi; the row takes the chosen slot's rate.
    appendAndShow(operationRow(r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                               m_draft.chosenRate()));
}

// The labour row starts with no hours at the current hourly rate; the hours box is shown empty and
// focused, and oreDigitate fills the row as hours are typed.
void DocumentWindow::aggiungiManodopera()
{
    m_parts.hourlyRateShown->setText(m_parts.hourlyRate->text());
    m_parts.hourlyRateShown->show();
    m_parts.hoursCaption->show();
    m_parts.hours->show();
    m_parts.hours->clear();
    DocumentRow row = labourRow(QString(), m_parts.hourlyRate->text(), m_params.codiceManodopera, m_draft.chosenRate());
    appendAndShow(row);
    m_parts.hours->setFocus();
}

void DocumentWindow::oreDigitate(const QString& text)
{
    // Hours always go to the last row, which is the labour row because every other add hides the
    // box. With no rows nothing happens.
    const int row = m_draft.rowCount() - 1;
    if (row < 0)
        return;
    m_draft.setLabourHours(row, text, m_parts.hourlyRate->text());
    mostraDocumento();
    rowsChanged();
}

void DocumentWindow::nascondiOre()
{
    // Hours box, caption and rate label are hidden together, tested on the hours box alone.
    if (m_parts.hours) {
        m_parts.hours->hide();
        m_parts.hoursCaption->hide();
        m_parts.hourlyRateShown->hide();
    }
}

void DocumentWindow::aggiungiRiga()
{
    // Refused when the window forbids row changes; otherwise the grid gets the focus for typing.
    if (!righeModificabili())
        return;
    nascondiOre();
    appendAndShow(freeRow(m_draft.chosenRate()));
    m_parts.grid->setFocus();
}

void DocumentWindow::cancellaRiga()
{
    const int row = m_parts.grid->currentRowIndex();
    if (m_draft.rowCount() == 0 || row < 0 || row >= m_draft.rowCount())
        return;
    // The editor closes even when the deletion is then refused.
    m_parts.grid->hideEditor();
    if (!righeModificabili())
        return;
    const QString question = QStringLiteral("Elimino > ") + m_draft.rows()[size_t(row)].description + QStringLiteral(" ?");
    if (!msg().askDestructive(question))
        return;
    m_draft.removeRow(row);
    mostraDocumento();
    // For example, deleting index 4 of five rows leaves four, so index 3 becomes current; deleting
    // the only row passes -1.
    m_parts.grid->makeCurrent(std::min(row, m_draft.rowCount() - 1));
    rowsChanged();
}

void DocumentWindow::applicaListino(int list)
{
    const int row = m_parts.grid->currentRowIndex();
    Database* db = archive();
    if (!db || row < 0 || row >= m_draft.rowCount())
        return;
    // The price lists are those of the row's own article.
    const auto article = readArticlePrices(*db, m_draft.rows()[size_t(row)].code);
    // The article is read by the current row's code; if the draft refuses the list, the display
    // stays as it was.
    if (!article || !m_draft.applyPriceList(row, *article, list))
        return;
    mostraDocumento();
    rowsChanged();
}

void DocumentWindow::aggiornaSuggerimentiListini()
{
    const int row = m_parts.grid->currentRowIndex();
    Database* db = archive();
    std::optional<ArticlePrices> article;
    if (db && row >= 0 && row < m_draft.rowCount() && !m_draft.rows()[size_t(row)].code.isEmpty())
        article = readArticlePrices(*db, m_draft.rows()[size_t(row)].code);
    for (int k = 0; k < 5; ++k) {
        QString price;
        if (article && article->prices[size_t(k)])
            price = formatA(*article->prices[size_t(k)]);
        // The tool tip reads "Listino-" with k+1 and then the formatted price; the price is empty
        // when it is missing, no row is current, or the row has no code.
        m_parts.priceLists[size_t(k)]->setToolTip(QStringLiteral("Listino-%1-   ").arg(k + 1) + price);
    }
}

void DocumentWindow::scegliAliquota(int slot)
{
    std::optional<int> row;
    const int current = m_parts.grid->currentRowIndex();
    // Without the mark or a valid current row, the click only changes the chosen slot. With both,
    // the rate is written into that row, the hook runs before the redraw, and rowsChanged follows.
    if (m_rateCellMark && current >= 0 && current < m_draft.rowCount())
        row = current;
    m_draft.chooseSlot(slot, row);
    if (row)
        aliquotaRigaScelta(*row);
    mostraDocumento();
    if (row)
        rowsChanged();
}

void DocumentWindow::cellaModificata(int row, int column, const QString& typed)
{
    // The hook may change the typed text first (an invoice caps a quantity at the stock).
    const QString text = testoCella(row, RowColumn(column), typed);
    // The slot chosen before the computation: that is the rate the typed row takes.
    const int chosen = m_draft.chosenSlot();
    // Both are captured before setCell, so the rate decision uses the slot and rate in force when
    // the cell was typed.
    const bool takesRate = cellaPrendeAliquotaScelta() && m_draft.chosenRate();
    QString refusal = m_draft.setCell(row, RowColumn(column), text);
    // Only an accepted cell gets the chosen slot applied again to its row.
    if (refusal.isEmpty() && takesRate)
        m_draft.chooseSlot(chosen, row);
    mostraDocumento();
    // The edited cell is made current again after the redraw.
    m_parts.grid->setCurrentCell(row, column);
    // The refusal appears after the redraw, and rowsChanged runs either way.
    if (!refusal.isEmpty())
        msg().error(refusal);
    rowsChanged();
}

void DocumentWindow::scontoConfermato()
{
    // Return in the discount box: a refused discount shows the reason and leaves the display
    // untouched.
    const QString refusal = m_draft.setCustomerDiscount(m_parts.discount->text());
    if (!refusal.isEmpty()) {
        msg().error(refusal);
        return;
    }
    mostraDocumento();
}

} // namespace qv
