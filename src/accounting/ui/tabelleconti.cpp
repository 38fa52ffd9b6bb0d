/*
 * Edits the chart of accounts in TABELLA_CONTI through BookWindow's record machinery. The
 * constructor wires the code box, the grid and the editing buttons, then opens the table. Before
 * each save the machinery calls controllaCampi, which turns checkAccount's refusal into one that
 * points at the box to fix.
 */
#include "accounting/ui/tabelleconti.h"

#include "ui_tabelleconti.h"

#include "accounting/books.h"
#include "frame/ui/taborder.h"

namespace qv {

TabelleConti::TabelleConti(QWidget* parent)
    : BookWindow(EditedTable{.table = QStringLiteral("TABELLA_CONTI")}, parent)
    , ui(std::make_unique<Ui::TabelleConti>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("tabelle_conti"));
    ordinaTabulazione(this);
    setCodeField(ui->cod);
    collegaGriglia(ui->DBGrid1_conti, &accountGridRows, {QStringLiteral("Codice"), QStringLiteral("Denominazione")});
    // Editing is set up after the code field and the grid are wired; the table is opened last.
    setupEditing();
    apriOrigine(QStringLiteral("TABELLA_CONTI"));
}

TabelleConti::~TabelleConti() = default;

std::optional<SaveRefusal> TabelleConti::controllaCampi()
{
    const auto refusal = checkAccount(ui->cod->text(), ui->denominazione->text());
    // No refusal means the save may go ahead.
    if (!refusal)
        return std::nullopt;
    // A refusal on the code points at cod; any other field points at denominazione.
    return SaveRefusal{refusal->message, refusal->icon,
                       refusal->field == BookField::Codice ? ui->cod : ui->denominazione};
}

} // namespace qv
