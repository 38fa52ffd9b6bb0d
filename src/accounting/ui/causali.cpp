/*
 * Edits CAUSALI: code and description come from the form's boxes, while the movement type lives in
 * m_tipo, set only by the ENTRATA and USCITA buttons during an operation. recordMostrato shows
 * m_tipo once clicked while editing, otherwise the stored TIPO_MOVIMENTO, blank for a new record.
 * m_tipo is cleared on new, after a completed save and on cancel. controllaCampi passes whether a
 * type was clicked to checkReason, and scriviCampi writes the type only when one was clicked.
 */
#include "accounting/ui/causali.h"

#include "ui_causali.h"

#include "frame/ui/taborder.h"

namespace qv {

Causali::Causali(QWidget* parent)
    : BookWindow(EditedTable{.table = QStringLiteral("CAUSALI")}, parent)
    , ui(std::make_unique<Ui::Causali>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("causali"));
    ordinaTabulazione(this);
    setCodeField(ui->cod);
    collegaGriglia(ui->DBGrid1_causali, &reasonGridRows,
                   {QStringLiteral("Codice"), QStringLiteral("Descrizione"), QStringLiteral("Tipo Movimento")});
    setupEditing();
    connect(ui->entr, &QAbstractButton::clicked, this, [this] { scegli(MovementType::Entrata); });
    connect(ui->USC, &QAbstractButton::clicked, this, [this] { scegli(MovementType::Uscita); });
    // The type buttons start disabled until an operation begins.
    modoModifica(false);
    apriOrigine(QStringLiteral("CAUSALI"));
}

Causali::~Causali() = default;

void Causali::scegli(MovementType t)
{
    // Clicks outside an operation change nothing.
    if (motoreDb().editMode() == RecordSet::EditMode::None)
        return;
    m_tipo = t;
    ui->tipo_scelto->setText(movementText(t));
}

void Causali::modoModifica(bool editing)
{
    ui->entr->setEnabled(editing);
    ui->USC->setEnabled(editing);
}

void Causali::recordMostrato()
{
    BookWindow::recordMostrato();
    if (m_tipo && motoreDb().editMode() != RecordSet::EditMode::None)
        ui->tipo_scelto->setText(movementText(*m_tipo));
    else
        ui->tipo_scelto->setText(motoreDb().editMode() == RecordSet::EditMode::AddNew
                                     ? QString()
                                     : motoreDb().text(QStringLiteral("TIPO_MOVIMENTO")).trimmed());
}

void Causali::onNuovo()
{
    // Cleared before the base runs, so the new record shows a blank type.
    m_tipo.reset();
    BookWindow::onNuovo();
}

void Causali::onSalva()
{
    BookWindow::onSalva();
    // After a failed save the clicked type stays for the next attempt.
    if (motoreDb().editMode() == RecordSet::EditMode::None) {
        m_tipo.reset();
        recordMostrato();
    }
}

void Causali::onAnnulla()
{
    // A type clicked for the dropped record does not carry over to the next operation.
    m_tipo.reset();
    BookWindow::onAnnulla();
    // Shown again so the box returns to the stored type.
    recordMostrato();
}

std::optional<SaveRefusal> Causali::controllaCampi()
{
    const auto refusal = checkReason(ui->cod->text(), ui->denominazione->text(), tipoScelto());
    if (!refusal)
        return std::nullopt;
    // A refusal about the type puts focus on the ENTRATA button.
    QWidget* field = refusal->field == BookField::Codice          ? static_cast<QWidget*>(ui->cod)
                     : refusal->field == BookField::Denominazione ? static_cast<QWidget*>(ui->denominazione)
                                                                  : static_cast<QWidget*>(ui->entr);
    return SaveRefusal{refusal->message, refusal->icon, field};
}

bool Causali::scriviCampi(RecordSet& ds)
{
    if (m_tipo)
        ds.setValue(QStringLiteral("TIPO_MOVIMENTO"), movementText(*m_tipo));
    return true;
}

} // namespace qv
