/*
 * Runs the cash summary window: two read-only table models show the income and expense lines of
 * one summary read, and the totals, balance and warning come from that same read. Every path that
 * needs entries goes through aggiorna, which reads the database for the period and account in the
 * window, replaces both models' lines and returns the summary. onActivated rebuilds the account
 * list before calling it, and pagine calls it again just before drawing, so the grids and the
 * paper come from one read. stampa picks printer, preview or PDF from the radio buttons and builds
 * pages only after its own checks pass.
 */
#include "accounting/ui/bilancio.h"

#include "ui_bilancio.h"

#include "frame/programstate.h"
#include "frame/ui/columnlayout_ui.h"
#include "frame/ui/mainwindow.h"
#include "platform/messages.h"
#include "printing/printrun.h"
#include "printing/ui/anteprima.h"
#include "printing/ui/printdestination.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPrinter>
#include <QSignalBlocker>

namespace qv {

// The entries of one grid, shown straight from the summary read (no copy into another form).
class CashLinesModel : public QAbstractTableModel {
public:
    // The headings are fetched once; the column count follows them, not the number of cells in any
    // line.
    explicit CashLinesModel(QObject* parent) : QAbstractTableModel(parent), m_headings(cashGridHeadings()) {}
    void setLines(std::vector<CashLine> lines)
    {
        // The reset brackets the swap so attached views drop every old row and index before the
        // vector changes under them.
        beginResetModel();
        m_lines = std::move(lines);
        endResetModel();
    }
    // A valid parent means a child level, which this flat table does not have.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_lines.size()); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_headings.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        // Guards against an index a view still holds from before a reset.
        if (!index.isValid() || size_t(index.row()) >= m_lines.size())
            return {};
        // value() gives an empty result for a column past the line's cells, so a short line shows
        // blanks instead of reading out of range.
        if (role == Qt::DisplayRole)
            return m_lines[size_t(index.row())].cells.value(index.column());
        // Only column 7 is right-aligned; every other cell keeps the view's default alignment.
        if (role == Qt::TextAlignmentRole && index.column() == 7)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return m_headings.value(section);
        return {};
    }

private:
    QStringList m_headings;
    std::vector<CashLine> m_lines;
};

namespace {

// Dashes instead of slashes keep the date usable inside the PDF file name offered by stampa.
QString fileDate(const QDate& d)
{
    return d.toString(QStringLiteral("dd-MM-yyyy"));
}

} // namespace

Bilancio::Bilancio(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Bilancio>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("bilancio"));
    sfondoFinestra(this);
    // Both models are parented to the window, so Qt deletes them with it and the raw pointers need
    // no cleanup.
    m_entrate = new CashLinesModel(this);
    m_uscite = new CashLinesModel(this);
    ui->DBGrid1_bilancio->setModel(m_entrate);
    ui->DBGrid2_bilancio->setModel(m_uscite);
    for (QTableView* grid : {ui->DBGrid1_bilancio, ui->DBGrid2_bilancio}) {
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->hide();
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
        grid->setTabKeyNavigation(false);
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    // The default period is set before the dateChanged connections below, so construction does not
    // trigger a database read.
    const QDate today = QDate::currentDate();
    ui->PARTENZA->setDate(QDate(today.year(), 1, 1));
    ui->ARRIVO->setDate(today);
    connect(ui->PARTENZA, &QDateEdit::dateChanged, this, [this] { aggiorna(); });
    connect(ui->ARRIVO, &QDateEdit::dateChanged, this, [this] { aggiorna(); });
    // activated fires only on a user choice, not on the index changes made while caricaConti
    // rebuilds the list.
    connect(ui->Combo_CONTI, &QComboBox::activated, this, [this] { aggiorna(); });
    // stp prints the income list, SSCommand1 the expense list.
    connect(ui->stp, &QAbstractButton::clicked, this, [this] { stampa(MovementType::Entrata); });
    connect(ui->SSCommand1, &QAbstractButton::clicked, this, [this] { stampa(MovementType::Uscita); });
}

Bilancio::~Bilancio() = default;

CashPeriod Bilancio::periodo() const
{
    // Both the "Tutti i conti" item and no selection give an empty account code.
    return CashPeriod{ui->PARTENZA->date(), ui->ARRIVO->date(), ui->Combo_CONTI->currentData().toString()};
}

void Bilancio::caricaConti()
{
    Database* db = state().DB_PRINCIPALE;
    // The code chosen before the rebuild is kept so it can be selected again afterwards.
    const QString chosen = ui->Combo_CONTI->currentData().toString();
    const std::vector<Account> accounts = db ? readAccounts(*db) : std::vector<Account>{};
    // The list is made anew at every activation; the account chosen stays chosen while it exists.
    const QSignalBlocker block(ui->Combo_CONTI);
    ui->Combo_CONTI->clear();
    ui->Combo_CONTI->addItem(QStringLiteral("Tutti i conti"), QString());
    for (const Account& a : accounts)
        ui->Combo_CONTI->addItem(listItemText(a.code, a.name, 11), a.code);
    // The search starts at 1 to skip "Tutti i conti"; if nothing was chosen or the account no
    // longer exists, index stays -1 and no item is shown as selected.
    int index = -1;
    if (!chosen.isEmpty())
        for (int i = 1; i < ui->Combo_CONTI->count() && index < 0; ++i)
            if (ui->Combo_CONTI->itemData(i).toString().compare(chosen, Qt::CaseInsensitive) == 0)
                index = i;
    ui->Combo_CONTI->setCurrentIndex(index);
}

CashSummary Bilancio::aggiorna()
{
    Database* db = state().DB_PRINCIPALE;
    // With no database the grids and totals are left as they were and the returned summary is only
    // marked as failed.
    if (!db) {
        CashSummary none;
        none.ok = false;
        return none;
    }
    CashSummary s = readCashSummary(*db, periodo());
    // The models are filled before ok is checked, so a failed read shows whatever lines it
    // returned.
    m_entrate->setLines(s.income);
    m_uscite->setLines(s.expense);
    if (!s.ok) {
        ui->ENTRATE->clear();
        ui->USCITE->clear();
        ui->cassa->clear();
        ui->avviso->setText(s.error);
        return s;
    }
    ui->ENTRATE->setText(formatA(s.totalIncome));
    ui->USCITE->setText(formatA(s.totalExpense));
    ui->cassa->setText(formatA(s.balance()));
    // Unreadable amounts are counted by the read; zero clears the notice, one gets the singular
    // message, two or more get the count.
    ui->avviso->setText(s.unreadable == 0 ? QString()
                        : s.unreadable == 1
                            ? QStringLiteral("Un importo non è un numero: è elencato ma non è contato.")
                            : QStringLiteral("%1 importi non sono numeri: sono elencati ma non sono contati.")
                                  .arg(s.unreadable));
    return s;
}

void Bilancio::onActivated()
{
    // The account list is rebuilt first so periodo, inside aggiorna, reads the restored choice.
    caricaConti();
    aggiorna();
    // Columns are hidden and fitted only on the first activation; later activations leave the
    // widths alone.
    if (!m_columnsRestored) {
        m_columnsRestored = true;
        for (QTableView* grid : {ui->DBGrid1_bilancio, ui->DBGrid2_bilancio}) {
            // Each grid holds one movement type, and the account's name says which account:
            // the amount is seen without scrolling.
            grid->setColumnHidden(3, true);
            grid->setColumnHidden(4, true);
            grid->resizeColumnsToContents();
        }
    }
}

bool Bilancio::queryClose()
{
    // Nothing in the window is edited, so closing is never refused.
    return true;
}

std::optional<QList<RecordedPage>> Bilancio::pagine(MovementType type)
{
    // The list is read again from its first entry, for the period its title names; the grids
    // show what goes on paper.
    const CashPeriod period = periodo();
    const CashSummary s = aggiorna();
    if (!s.ok) {
        msg().error(s.error);
        return std::nullopt;
    }
    // Only the list being printed must be non-empty; the other may be empty.
    if ((type == MovementType::Entrata ? s.income : s.expense).empty()) {
        msg().info(QStringLiteral("Nessun record presente!"));
        return std::nullopt;
    }
    // No return lies between setting and restoring the wait cursor, so it is always put back.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The pages are recorded once and then go to whichever destination stampa chose.
    RecordingSurface surface(cashListPageSize());
    CashListPrint list = cashListPrint(s, period, type);
    // Index 0 is "Tutti i conti" and -1 is no choice; only a real account puts its combo text on
    // the list.
    if (ui->Combo_CONTI->currentIndex() > 0)
        list.account = ui->Combo_CONTI->currentText().simplified();
    drawCashList(surface, list);
    QApplication::restoreOverrideCursor();
    return surface.pages();
}

void Bilancio::stampa(MovementType type)
{
    if (ui->su_stampante->isChecked()) {
        // Checked before any read, so a missing printer costs no database work.
        if (MainWindow::printerCount() == 0) {
            msg().error(QStringLiteral("Nessuna stampante installata!"));
            return;
        }
        const auto pages = pagine(type);
        if (!pages)
            return;
        // The list is printed across the sheet; the printer keeps its own orientation after.
        QPrinter* printer = printerReplaced() ? nullptr : &systemPrinter();
        const auto orientation = printer ? printer->pageLayout().orientation() : QPageLayout::Portrait;
        if (printer)
            printer->setPageOrientation(QPageLayout::Landscape);
        const PrintOutcome outcome = printCopy(*pages, this);
        if (printer)
            printer->setPageOrientation(orientation);
        // Only a failure is reported; every other outcome ends silently.
        if (outcome == PrintOutcome::Failed)
            msg().error(QStringLiteral("La stampante non ha accettato la stampa."));
        return;
    }
    if (ui->su_anteprima->isChecked()) {
        const auto pages = pagine(type);
        if (!pages)
            return;
        // With no main window, or a "video" window that is not a print preview, the pages are
        // dropped without a message.
        if (MainWindow* mw = MainWindow::instance())
            if (auto* preview = qobject_cast<AnteprimaStampa*>(mw->openWindow(QStringLiteral("video"))))
                preview->mostra(*pages);
        return;
    }
    // The file is asked for before the pages are built, so cancelling the dialog reads nothing.
    const CashPeriod period = periodo();
    const QString file = askPdfFile(this, QStringLiteral("Bilancio %1 dal %2 al %3.pdf")
                                              .arg(type == MovementType::Entrata ? QStringLiteral("entrate")
                                                                                  : QStringLiteral("uscite"),
                                                   fileDate(period.from), fileDate(period.to)));
    if (file.isEmpty())
        return;
    const auto pages = pagine(type);
    if (!pages)
        return;
    // savePdf returns an error text, empty on success.
    const QString error = savePdf(*pages, file);
    if (!error.isEmpty()) {
        msg().error(error);
        return;
    }
    msg().info(QStringLiteral("Elenco salvato in ") + QDir::toNativeSeparators(file));
}

} // namespace qv
