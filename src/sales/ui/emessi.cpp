/*
 * Runs the issued-documents window. It has two read-only grids, each with an IssuedModel over one
 * head table. The grids are filled with the issued documents whenever the window is activated, and
 * replaced by the search results at every change of the search box. Each print button draws that
 * table's list print onto a RecordingSurface and shows the recorded pages in a preview window.
 * Each action reads the main archive from the program state and does nothing while there is none.
 */
#include "sales/ui/emessi.h"

#include "ui_emessi.h"

#include "frame/programstate.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/messages.h"
#include "platform/ui/printpreviewwindow.h"
#include "sales/issued.h"
#include "sales/salespages.h"
#include "sales/ui/issuedmodel.h"

#include <QHeaderView>
#include <QGuiApplication>

namespace qv {

Emessi::Emessi(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::emessi>())
{
    ui->setupUi(this);
    sfondoFinestra(this);
    m_invoices = new IssuedModel(IssuedTable::Invoices, this);
    m_notes = new IssuedModel(IssuedTable::DeliveryNotes, this);
    ui->DBGrid1->setModel(m_invoices);
    ui->DBGrid2->setModel(m_notes);
    for (QTableView* grid : {ui->DBGrid1, ui->DBGrid2}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
        grid->horizontalHeader()->setDefaultSectionSize(120);
        // Column 0 is the number and gets 70 pixels; every other column keeps 120.
        grid->horizontalHeader()->resizeSection(0, 70);   // the number
    }
    // The box is capped at the longest text the search can compare, so typing alone cannot reach
    // the too-long failure.
    ui->TROVA_FATT->setMaxLength(kIssuedSearchLength);
    // Each change of text, clearing included, runs both searches again; the list of issued
    // documents comes back only at the next activation.
    connect(ui->TROVA_FATT, &QLineEdit::textChanged, this, &Emessi::cerca);
    connect(ui->stp, &QPushButton::clicked, this, [this] { stampa(IssuedTable::Invoices); });
    connect(ui->sddt, &QPushButton::clicked, this, [this] { stampa(IssuedTable::DeliveryNotes); });
    ui->TROVA_FATT->setFocus();
}

Emessi::~Emessi() = default;

void Emessi::onActivated()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    // Each activation lists the issued documents afresh; a print button is offered while there is
    // something to print.
    m_invoices->setRows(db, issuedDocuments(*db, IssuedTable::Invoices));
    m_notes->setRows(db, issuedDocuments(*db, IssuedTable::DeliveryNotes));
    ui->stp->setEnabled(m_invoices->rowCount() > 0);
    ui->sddt->setEnabled(m_notes->rowCount() > 0);
}

void Emessi::cerca(const QString& text)
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    const IssuedSearch invoices = searchDocuments(*db, IssuedTable::Invoices, text);
    const IssuedSearch notes = searchDocuments(*db, IssuedTable::DeliveryNotes, text);
    // The grids are replaced even when a search fails. When both fail, only the invoices' cause is
    // shown, since notes.error is chosen only when invoices.ok holds.
    m_invoices->setRows(db, invoices.ids);
    m_notes->setRows(db, notes.ids);
    // A search that could not run says why: the empty grids are not its answer.
    if (!invoices.ok || !notes.ok)
        msg().error(invoices.ok ? notes.error : invoices.error);
}

void Emessi::stampa(IssuedTable table)
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    // A list of every issued document runs to thousands of pages: the pointer says so meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RecordingSurface rec;
    drawIssuedListing(rec, issuedListing(*db, table));
    rec.endDocument();
    // The pointer is restored before the preview opens, so it does not stay busy over it.
    QGuiApplication::restoreOverrideCursor();
    auto* preview = new PrintPreviewWindow(rec.pages(), this);
    preview->setObjectName(QStringLiteral("anteprima_elenco"));
    // Parented to the window and deleted on close, so each print's preview goes away with its own
    // window.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->open();
}

} // namespace qv
