#pragma once
// The chart of accounts "tabelle_conti" (caption "Tabelle Conti", title "Tabella Conti"): the
// accounts of TABELLA_CONTI with their code and name, edited with the standard record buttons
// under a grid of every account. The code is checked on TABELLA_CONTI by the editing machinery
// (trimmed, without regard to case; a modified account keeps its own code).

#include "accounting/ui/bookwindow.h"

#include <memory>

namespace Ui {
class TabelleConti;
}

namespace qv {

class TabelleConti : public BookWindow {
    Q_OBJECT
public:
    explicit TabelleConti(QWidget* parent = nullptr);
    ~TabelleConti() override;

protected:
    std::optional<SaveRefusal> controllaCampi() override;

private:
    std::unique_ptr<Ui::TabelleConti> ui;
};

} // namespace qv
