/*
 * Runs the supplier-invoice window on top of EditingWindow. The constructor sends the three date
 * pickers and three amount boxes through eventFilter, and clicks on the supplier grid to the
 * creditor box. When the record engine shows an ACQUISTI record, recordMostrato saves the stored
 * creditor in m_creditoreLetto. scriviCampi then writes the creditor only for a new record or when
 * it differs from that value, and writes the dates only for a new record. The rules of
 * purchasing/supplierinvoices.h are applied twice: by controllaCampi before a save, and by
 * eventFilter as the user leaves a box. m_controllo keeps the filter's own message boxes from
 * running the checks again.
 */
#include "purchasing/ui/acquisti.h"

#include "ui_acquisti.h"

#include "frame/programstate.h"
#include "frame/ui/taborder.h"
#include "platform/messages.h"
#include "purchasing/supplierinvoices.h"

#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTimer>

namespace qv {

namespace {

// The focus goes back to a box once the event that took it away is over.
void focusBack(QWidget* box)
{
    // A zero timer runs after the current focus event returns, so the box takes the focus back
    // once the move now under way is over; setting it at once could be undone by that move.
    QTimer::singleShot(0, box, [box] { box->setFocus(Qt::OtherFocusReason); });
}

} // namespace

Acquisti::Acquisti(QWidget* parent)
    : EditingWindow(EditedTable{}, parent)
    , ui(std::make_unique<Ui::Acquisti>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("acquisti"));
    ordinaTabulazione(this);
    setCodeCheck(CodeCheck::Mai);
    setCodeField(ui->nfat);
    // The pickers start on today and are watched for focus in and out.
    for (QDateEdit* picker : {ui->datafat, ui->datacc, ui->scad}) {
        picker->setDate(QDate::currentDate());
        picker->installEventFilter(this);
    }
    for (QWidget* box : {static_cast<QWidget*>(ui->impfat), static_cast<QWidget*>(ui->ACCONTO),
                         static_cast<QWidget*>(ui->DARE)})
        box->installEventFilter(this);
    // Sospeso is worked out again on every change to either amount box.
    connect(ui->impfat, &QLineEdit::textChanged, this, &Acquisti::aggiornaSospeso);
    connect(ui->ACCONTO, &QLineEdit::textChanged, this, &Acquisti::aggiornaSospeso);
    connect(ui->CREDITORI, &QTableWidget::cellClicked, this, [this](int row, int) { scegliFornitore(row); });
    // The grid is read-only, with one whole row selected at a time; a click picks the supplier.
    ui->CREDITORI->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->CREDITORI->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->CREDITORI->setSelectionMode(QAbstractItemView::SingleSelection);
    ui->CREDITORI->setColumnCount(int(purchasing::supplierGridColumns().size()));
    ui->CREDITORI->setHorizontalHeaderLabels(purchasing::supplierGridColumns());
    setupEditing();
    apriOrigine(QStringLiteral("ACQUISTI"));
}

Acquisti::~Acquisti() = default;

// Walks the record set from the first position, comparing rowids, and shows the first match; e.g.
// with the sought rowid at index 2, positions 0, 1 and 2 are tried. When nothing matches, or an
// operation is in progress and the loop never runs, the position that was current is restored.
bool Acquisti::mostraFattura(qint64 rowid)
{
    RecordSet& ds = motoreDb();
    const int shown = ds.position();
    for (int i = 0; !operazioneInCorso() && i < ds.recordCount(); ++i) {
        if (ds.setPosition(i) && ds.currentRowId() == rowid) {
            mostraRecord();
            return true;
        }
    }
    ds.setPosition(shown);
    return false;
}

void Acquisti::aggiornaSospeso()
{
    // E.g. amount "1.000,00" and deposit "250,5" give "749,5"; an empty deposit counts as 0.
    ui->SOSPESOx->setText(purchasing::sospeso(ui->impfat->text(), ui->ACCONTO->text()));
}

void Acquisti::caricaFornitori()
{
    // Without a main archive the grid is emptied.
    Database* db = state().DB_PRINCIPALE;
    const QList<purchasing::SupplierRow> rows = db ? purchasing::supplierGrid(*db) : QList<purchasing::SupplierRow>();
    ui->CREDITORI->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const purchasing::SupplierRow& s = rows.at(r);
        for (int c = 0; c < s.cells.size(); ++c)
            ui->CREDITORI->setItem(r, c, new QTableWidgetItem(s.cells.at(c)));
        // the three name parts travel with the row: the creditor is made from them
        ui->CREDITORI->item(r, 0)->setData(Qt::UserRole, QStringList{s.cognome, s.nome, s.ragSoc});
    }
}

// A row without a first cell is ignored; otherwise the creditor is made from the row's name parts
// and cut to 50 characters, and the focus moves on to the invoice number.
void Acquisti::scegliFornitore(int row)
{
    const QTableWidgetItem* first = ui->CREDITORI->item(row, 0);
    if (!first)
        return;
    const QStringList parts = first->data(Qt::UserRole).toStringList();
    // While browsing, the choice is display only: "Modifica" shows the stored creditor again.
    ui->CREDITORE->setText(purchasing::creditoreDi(parts.value(0), parts.value(1), parts.value(2)));
    ui->nfat->setFocus(Qt::OtherFocusReason);
}

void Acquisti::svuotaMostrati()
{
    // The creditor box is not cleared here; recordMostrato, onNuovo and the grid set it.
    for (QLineEdit* box : {ui->nfat, ui->impfat, ui->ACCONTO, ui->DARE})
        box->clear();
    ui->NOTE->clear();
    ui->SOSPESOx->clear();
    for (QDateEdit* picker : {ui->datafat, ui->datacc, ui->scad})
        picker->setDate(QDate::currentDate());
}

void Acquisti::onActivated()
{
    // The supplier grid is reloaded on each activation, so suppliers added elsewhere appear.
    caricaFornitori();
    // Display only: the stored record is shown again by navigation, "Modifica" and "Elimina".
    if (!operazioneInCorso())
        svuotaMostrati();
    EditingWindow::onActivated();
}

void Acquisti::recordMostrato()
{
    // A table without a CREDITORE field leaves the remembered creditor empty, so any typed
    // creditor counts as a change.
    m_creditoreLetto = motoreDb().hasField(QStringLiteral("CREDITORE"))
                           ? motoreDb().value(QStringLiteral("CREDITORE")).toString()
                           : QString();
    ui->CREDITORE->setText(m_creditoreLetto);
    aggiornaSospeso();
}

void Acquisti::onNuovo()
{
    // The flag is set before the base starts the operation, so the focus checks that the start
    // sets off already see a new invoice.
    m_nuovaFattura = true;
    EditingWindow::onNuovo();
    // a new invoice starts from today's dates
    for (QDateEdit* picker : {ui->datafat, ui->datacc, ui->scad})
        picker->setDate(QDate::currentDate());
    m_creditoreLetto.clear();
    ui->CREDITORE->clear();
    aggiornaSospeso();
}

// The record is shown again as stored before editing starts, replacing the display-only boxes left
// by activation or grid clicks.
void Acquisti::onModifica()
{
    m_nuovaFattura = false;
    mostraRecord();
    EditingWindow::onModifica();
}

void Acquisti::onElimina()
{
    mostraRecord();
    EditingWindow::onElimina();
}

void Acquisti::onSalva()
{
    EditingWindow::onSalva();
    // A refused save keeps the operation open, so the flag stays and the amount check still
    // applies.
    if (!operazioneInCorso())
        m_nuovaFattura = false;
}

void Acquisti::onAnnulla()
{
    m_nuovaFattura = false;
    EditingWindow::onAnnulla();
}

// The invoice number is checked first: e.g. "1234567", seven digits, is refused with the focus on
// the number box.
std::optional<SaveRefusal> Acquisti::controllaCampi()
{
    bool numberOk = true;
    purchasing::numeroFattura(ui->nfat->text(), &numberOk);
    if (!numberOk)
        return SaveRefusal{QStringLiteral("N° Fattura non valido: sono ammesse al massimo 6 cifre."),
                           MsgIcon::Warning, ui->nfat};
    // Only the amount, deposit and the two dates the save rules read are filled in.
    purchasing::SupplierInvoice inv;
    inv.importo = readStoredDecimal(ui->impfat->text());
    inv.acconto = readStoredDecimal(ui->ACCONTO->text());
    inv.dataFattura = ui->datafat->date();
    inv.dataScad = ui->scad->date();
    if (const auto refusal = purchasing::saveRefusal(inv)) {
        // The deposit rule is tested again only to pick the box that gets the focus: e.g. amount
        // 100 and deposit 120 send it to the deposit, otherwise it goes to the due date.
        const bool deposit = purchasing::accontoOltreImporto(inv.importo, inv.acconto);
        return SaveRefusal{*refusal, MsgIcon::Warning, deposit ? static_cast<QWidget*>(ui->ACCONTO)
                                                               : static_cast<QWidget*>(ui->scad)};
    }
    return std::nullopt;
}

bool Acquisti::scriviCampi(RecordSet& ds)
{
    const QString creditore = ui->CREDITORE->text().left(purchasing::kCreditoreLength);
    // An unchanged creditor of a stored invoice is not written, so the field keeps exactly what
    // the archive held.
    if (isNewRecord() || creditore != m_creditoreLetto)
        ds.setValue(QStringLiteral("CREDITORE"), creditore);
    if (isNewRecord()) {
        // a new invoice stores the dates its pickers show, even those left untouched
        ds.setValue(QStringLiteral("DATA_FATTURA"), ui->datafat->date().toString(Qt::ISODate));
        ds.setValue(QStringLiteral("DATA_ACCONTO"), ui->datacc->date().toString(Qt::ISODate));
        ds.setValue(QStringLiteral("DATA_SCAD"), ui->scad->date().toString(Qt::ISODate));
    }
    return true;
}

// Only focus in and out during an operation are handled, and not while a check's message box is
// open, since that box itself moves the focus and would set the checks off again.
bool Acquisti::eventFilter(QObject* watched, QEvent* event)
{
    const bool in = event->type() == QEvent::FocusIn;
    const bool out = event->type() == QEvent::FocusOut;
    if ((!in && !out) || !operazioneInCorso() || m_controllo)
        return EditingWindow::eventFilter(watched, event);

    if (out && watched == ui->impfat && m_nuovaFattura && ui->impfat->text().trimmed().isEmpty()) {
        // a new invoice needs its amount before the user goes on
        QTimer::singleShot(0, ui->impfat, [this] {
            // The conditions are tested again when the timer fires, so an operation ended or an
            // amount typed in between does not pull the focus back.
            if (m_nuovaFattura && operazioneInCorso() && ui->impfat->text().trimmed().isEmpty())
                ui->impfat->setFocus(Qt::OtherFocusReason);
        });
    } else if (out && watched == ui->ACCONTO) {
        // E.g. amount "100" and deposit "100,01": the warning is shown, the deposit is cleared and
        // Sospeso is worked out again without it.
        if (purchasing::accontoOltreImporto(ui->impfat->text(), ui->ACCONTO->text())) {
            m_controllo = true;
            msg().warning(QString::fromUtf8(purchasing::kMsgAccontoMaggiore));
            m_controllo = false;
            ui->ACCONTO->clear();
            focusBack(ui->ACCONTO);
        }
        aggiornaSospeso();
    } else if (in && watched == ui->datacc) {
        // Every time the deposit date gets the focus it takes the invoice date, overwriting any
        // earlier choice.
        ui->datacc->setDate(ui->datafat->date());
    } else if (in && watched == ui->DARE) {
        // E.g. amount 1000, deposit 250 proposes "750" and leaves the due date alone; amount 500,
        // deposit 500 proposes an empty amount and moves the due date to the deposit date.
        const purchasing::DueProposal p =
            purchasing::proposeDue(ui->impfat->text(), ui->ACCONTO->text(), ui->datacc->date());
        ui->DARE->setText(p.importoScad);
        if (p.dataScad)
            ui->scad->setDate(*p.dataScad);
    } else if (out && watched == ui->scad) {
        // The due date is not changed: the warning is shown and the focus returns to the picker.
        if (purchasing::scadenzaPrimaDellaFattura(ui->scad->date(), ui->datafat->date())) {
            m_controllo = true;
            msg().warning(QString::fromUtf8(purchasing::kMsgScadenzaInferiore));
            m_controllo = false;
            focusBack(ui->scad);
        }
    }
    return EditingWindow::eventFilter(watched, event);
}

} // namespace qv
