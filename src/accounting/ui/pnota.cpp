#include "accounting/ui/pnota.h"

#include "ui_pnota.h"

#include "frame/editing/fieldvalue.h"
#include "frame/programstate.h"
#include "frame/ui/taborder.h"

#include <QSignalBlocker>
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
    QStringList headings;
    for (const char* h : {"DATA", "CONTO", "CAUSALE", "CODICE_CONTO", "TIPO_MOVIMENTO", "NRO_DOCUMENTO",
                          "DATA_DOCUMENTO", "IMPORTO_MOVIMENTO"})
        headings << QString::fromLatin1(h);
    collegaGriglia(ui->DBGrid1_p_nota, &cashBookGridRows, headings);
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
    ui->Combo_CAUSALI->clear();
    for (const Reason& r : m_causali)
        ui->Combo_CAUSALI->addItem(listItemText(r.code, r.description)
                                   + QStringLiteral("       ")
                                   + (r.type ? movementText(*r.type) : QString()));
    ui->Combo_CAUSALI->setCurrentIndex(-1);
}

void PNota::onActivated()
{
    if (!operazioneInCorso()) {
        caricaElenchi();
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
    const auto checked = checkCashEntry(modulo());
    if (const auto* refusal = std::get_if<CashRefusal>(&checked))
        return SaveRefusal{refusal->message, refusal->icon, boxOf(refusal->field)};
    m_entry = std::get<CashEntry>(checked);
    return std::nullopt;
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
