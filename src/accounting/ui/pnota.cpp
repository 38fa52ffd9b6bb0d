#include "accounting/ui/pnota.h"

#include "ui_pnota.h"

#include "accounting/cashsummary.h"
#include "frame/editing/fieldvalue.h"
#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/taborder.h"

#include <QSignalBlocker>
#include <QTimer>
#include <variant>

namespace qv {

namespace {

QString dateText(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

PNota::PNota(QWidget* parent)
    : BookWindow(EditedTable{}, parent)
    , ui(std::make_unique<Ui::PNota>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("p_nota"));
    ordinaTabulazione(this);
    setCodeCheck(CodeCheck::Mai);
    // The grid's columns are those of the summary's grids, under the same titles.
    collegaGriglia(ui->DBGrid1_p_nota, &cashBookGridRows, cashGridHeadings());
    ui->t_m->setCurrentIndex(-1);
    setupEditing();

    // The pickers write their date into the boxes while an entry is entered or modified.
    connect(ui->data_nota, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (motoreDb().editMode() != RecordSet::EditMode::None)
            ui->data_p_nota->setText(dateText(d));
    });
    connect(ui->DATA_DOC, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (motoreDb().editMode() != RecordSet::EditMode::None)
            ui->data_riferimento->setText(dateText(d));
    });
    connect(ui->Combo_CONTI, &QComboBox::activated, this, &PNota::scegliConto);
    connect(ui->Combo_CAUSALI, &QComboBox::activated, this, &PNota::scegliCausale);

    const QDate today = QDate::currentDate();
    ui->data_nota->setDate(today);
    ui->DATA_DOC->setDate(today);
    modoModifica(false);
    apriOrigine(QStringLiteral("PRIMA_NOTA"));
}

PNota::~PNota() = default;

void PNota::caricaElenchi()
{
    Database* db = state().DB_PRINCIPALE;
    m_conti = db ? readAccounts(*db) : std::vector<Account>{};
    m_causali = db ? readReasons(*db) : std::vector<Reason>{};
    // The lists are made anew, so that activating the window again adds nothing twice.
    ui->Combo_CONTI->clear();
    for (const Account& a : m_conti)
        ui->Combo_CONTI->addItem(listItemText(a.code, a.name));
    ui->Combo_CONTI->setCurrentIndex(-1);
    // An empty list says where its items come from.
    ui->Combo_CONTI->setPlaceholderText(m_conti.empty() ? QStringLiteral(" Nessun conto: vedi Tabella Conti")
                                                        : QStringLiteral(" Conti"));
    ui->Combo_CAUSALI->clear();
    for (const Reason& r : m_causali)
        ui->Combo_CAUSALI->addItem(listItemText(r.code, r.description)
                                   + QStringLiteral("       ")
                                   + (r.type ? movementText(*r.type) : QString()));
    ui->Combo_CAUSALI->setCurrentIndex(-1);
    ui->Combo_CAUSALI->setPlaceholderText(m_causali.empty() ? QStringLiteral(" Nessuna causale: vedi Causali Contabili")
                                                            : QStringLiteral(" Causali"));
}

void PNota::onActivated()
{
    // Read even while an entry is being written: coming back from "Tabella Conti" or "Causali
    // Contabili", what was added there can be chosen at once. The boxes keep what was chosen.
    caricaElenchi();
    if (!operazioneInCorso()) {
        const QDate today = QDate::currentDate();
        ui->data_nota->setDate(today);
        ui->DATA_DOC->setDate(today);
    }
    BookWindow::onActivated();
}

void PNota::scegliConto(int index)
{
    if (index < 0 || size_t(index) >= m_conti.size() || motoreDb().editMode() == RecordSet::EditMode::None)
        return;
    ui->cc->setText(m_conti[size_t(index)].code);
    ui->conto->setText(m_conti[size_t(index)].name);
}

void PNota::scegliCausale(int index)
{
    if (index < 0 || size_t(index) >= m_causali.size() || motoreDb().editMode() == RecordSet::EditMode::None)
        return;
    const ChosenReason chosen = chooseReason(m_causali[size_t(index)]);
    ui->cs->setText(chosen.code);
    ui->causale->setText(chosen.reason);
    if (chosen.type)
        ui->t_m->setCurrentIndex(ui->t_m->findText(movementText(*chosen.type)));
}

void PNota::modoModifica(bool editing)
{
    for (QWidget* w : {static_cast<QWidget*>(ui->Combo_CONTI), static_cast<QWidget*>(ui->Combo_CAUSALI),
                       static_cast<QWidget*>(ui->data_nota), static_cast<QWidget*>(ui->DATA_DOC)})
        w->setEnabled(editing);
    // Filled by the lists and the pickers only.
    for (QLineEdit* box : {ui->data_p_nota, ui->data_riferimento, ui->cc, ui->conto, ui->cs, ui->causale})
        box->setReadOnly(true);
}

void PNota::onNuovo()
{
    BookWindow::onNuovo();
    if (motoreDb().editMode() != RecordSet::EditMode::AddNew)
        return;
    const QDate today = QDate::currentDate();
    {
        const QSignalBlocker b1(ui->data_nota), b2(ui->DATA_DOC);
        ui->data_nota->setDate(today);
        ui->DATA_DOC->setDate(today);
    }
    ui->data_p_nota->setText(dateText(today));
    ui->data_riferimento->setText(dateText(today));
    ui->Combo_CONTI->setCurrentIndex(-1);
    ui->Combo_CAUSALI->setCurrentIndex(-1);
    ui->Combo_CONTI->setFocus();
}

void PNota::recordMostrato()
{
    BookWindow::recordMostrato();
    // The pickers follow the record shown.
    const QSignalBlocker b1(ui->data_nota), b2(ui->DATA_DOC);
    if (const QDate d = parseUserDate(ui->data_p_nota->text()); d.isValid())
        ui->data_nota->setDate(d);
    if (const QDate d = parseUserDate(ui->data_riferimento->text()); d.isValid())
        ui->DATA_DOC->setDate(d);
}

CashEntryForm PNota::modulo() const
{
    return CashEntryForm{ui->data_p_nota->text(), ui->cc->text(),     ui->conto->text(),
                         ui->cs->text(),          ui->causale->text(), ui->t_m->currentText(),
                         ui->cod->text(),         ui->data_riferimento->text(), ui->SOLDI->text()};
}

QWidget* PNota::boxOf(CashField field) const
{
    switch (field) {
    case CashField::Data: return ui->data_nota;
    case CashField::Conto: return ui->Combo_CONTI;
    case CashField::Causale: return ui->Combo_CAUSALI;
    case CashField::TipoMovimento: return ui->t_m;
    case CashField::NumeroDocumento: return ui->cod;
    case CashField::DataDocumento: return ui->DATA_DOC;
    case CashField::Importo: return ui->SOLDI;
    }
    return nullptr;
}

std::optional<SaveRefusal> PNota::controllaCampi()
{
    m_incasso.reset();
    const auto checked = checkCashEntry(modulo());
    if (const auto* refusal = std::get_if<CashRefusal>(&checked)) {
        // An empty list cannot be completed here: say which table is empty and offer its window.
        if (const auto empty = emptyListQuestion(*refusal, m_conti.size(), m_causali.size())) {
            if (msg().ask(empty->question) == MsgAnswer::Yes)
                apriTabella(empty->list);
            return SaveRefusal{QString(), refusal->icon, boxOf(refusal->field)};
        }
        return SaveRefusal{refusal->message, refusal->icon, boxOf(refusal->field)};
    }
    m_entry = std::get<CashEntry>(checked);
    // A new receipt naming an issued document may settle its next instalment.
    Database* db = motoreDb().database();
    if (db && isNewRecord() && namesDocument(m_entry)) {
        if (auto open = accounting::DueDateStore(*db).openInstalment(m_entry.docNumber, m_entry.docDate);
            open && msg().ask(accounting::collectQuestion(*open)) == MsgAnswer::Yes)
            m_incasso = open;
    }
    return std::nullopt;
}

bool PNota::scriviAltreTabelle(Database& db, QString* error)
{
    if (!m_incasso)
        return true;
    if (accounting::DueDateStore(db).markCollected(m_incasso->code, m_incasso->instalment, m_entry.date))
        return true;
    if (error)
        *error = db.lastError();
    return false;
}

void PNota::apriTabella(BookList list)
{
    const QString name = list == BookList::Conti ? QStringLiteral("tabelle_conti") : QStringLiteral("causali");
    // Opened once the save has run its course; the entry waits underneath, and its lists are
    // read again when it becomes active.
    if (MainWindow* mw = MainWindow::instance())
        QTimer::singleShot(0, mw, [mw, name] { mw->openWindow(name); });
}

bool PNota::scriviCampi(RecordSet& ds)
{
    // What the rules accepted, in one writing whatever form it was typed in.
    ds.setValue(QStringLiteral("DATA"), m_entry.date.toString(Qt::ISODate));
    ds.setValue(QStringLiteral("DATA_DOCUMENTO"), m_entry.docDate.toString(Qt::ISODate));
    ds.setValue(QStringLiteral("CODICE_CONTO"), m_entry.accountCode);
    ds.setValue(QStringLiteral("CONTO"), m_entry.accountName);
    ds.setValue(QStringLiteral("CODICE_CASUALE"), m_entry.reasonCode);
    ds.setValue(QStringLiteral("CAUSALE"), m_entry.reason);
    ds.setValue(QStringLiteral("TIPO_MOVIMENTO"), movementText(m_entry.type));
    ds.setValue(QStringLiteral("NRO_DOCUMENTO"), m_entry.docNumber);
    ds.setValue(QStringLiteral("IMPORTO_MOVIMENTO"), m_entry.amountText());
    return true;
}

} // namespace qv
