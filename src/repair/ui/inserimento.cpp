#include "repair/ui/inserimento.h"

#include "ui_inserimento.h"

#include "frame/ui/taborder.h"
#include "repair/operations.h"

#include <variant>

namespace qv {

Inserimento::Inserimento(QWidget* parent)
    : EditingWindow(EditedTable{.table = QStringLiteral("LAVORAZIONI_EURO")}, parent)
    , ui(std::make_unique<Ui::Inserimento>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("inserimento"));
    ordinaTabulazione(this);
    setCodeField(ui->CODICE);
    setupEditing();
    // The catalogue in table order, the order the operations were stored.
    apriOrigine(QStringLiteral("LAVORAZIONI_EURO"));
}

Inserimento::~Inserimento() = default;

void Inserimento::onSalva()
{
    if (!operazioneInCorso())
        return;
    // The description and the cost are checked before the code, so the user completes the
    // record first and then sees a duplicate code.
    const auto checked = checkOperation(
        OperationForm{ui->CODICE->text(), ui->operazione->text(), ui->costo->text()});
    if (const auto* refusal = std::get_if<OperationRefusal>(&checked)) {
        QWidget* box = refusal->field == OperationField::Costo ? static_cast<QWidget*>(ui->costo)
                     : refusal->field == OperationField::Codice ? static_cast<QWidget*>(ui->CODICE)
                                                                : static_cast<QWidget*>(ui->operazione);
        mostraRifiuto(SaveRefusal{refusal->message, refusal->icon, box});
        return;
    }
    m_costo = std::get<QString>(checked);
    EditingWindow::onSalva();
}

bool Inserimento::scriviCampi(RecordSet& ds)
{
    // The cost is stored in one writing whatever form it was typed in.
    ds.setValue(QStringLiteral("COSTO"), m_costo);
    return true;
}

} // namespace qv
