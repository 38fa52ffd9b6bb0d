#include "repair/ui/stampeallegate.h"

#include "ui_stampeallegate.h"

#include "frame/programstate.h"
#include "frame/ui/taborder.h"
#include "masterdata/ui/registrylistprint.h"
#include "platform/drawing/recordingsurface.h"
#include "repair/advicesheets.h"

namespace qv {

StampeAllegate::StampeAllegate(QWidget* parent)
    // The sheets have no code: nothing is checked, and a delete takes nothing else with it.
    : EditingWindow(EditedTable{}, parent)
    , ui(std::make_unique<Ui::StampeAllegate>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("STAMPE_ALLEGATE"));
    ordinaTabulazione(this);
    setCodeField(ui->apparecchio);   // the focus at "Nuovo"
    setCodeCheck(CodeCheck::Mai);
    setCloseWording(CloseWording::Un);
    connect(ui->stampo, &QPushButton::clicked, this, &StampeAllegate::stampa);
    setupEditing();
    // The sheets in table order.
    apriOrigine(QStringLiteral("STAMPE_ALLEGATE"));
}

StampeAllegate::~StampeAllegate() = default;

AdviceSheet StampeAllegate::schedaMostrata() const
{
    return AdviceSheet{ui->apparecchio->text(), ui->MODELLO->text(), ui->note->toPlainText()};
}

void StampeAllegate::onModifica()
{
    EditingWindow::onModifica();
    // The focus goes where the user types, not to the next button ("Annulla") of the chain.
    if (operazioneInCorso())
        ui->apparecchio->setFocus();
}

std::optional<SaveRefusal> StampeAllegate::controllaCampi()
{
    if (const auto refusal = checkAdviceSheet(schedaMostrata()))
        return SaveRefusal{refusal->message, refusal->icon, ui->apparecchio};
    return std::nullopt;
}

void StampeAllegate::stampa()
{
    const auto company = state().DB_PRINCIPALE ? loadAdviceCompany(*state().DB_PRINCIPALE)
                                               : std::optional<AcceptanceHeading>{};
    RecordingSurface surface;
    composeAdviceSheet(surface, company, schedaMostrata());
    // The preview prints on paper ("Nessuna stampante installata!" without a printer) or
    // saves a PDF.
    mostraAnteprimaStampa(this, surface.pages());
}

} // namespace qv
