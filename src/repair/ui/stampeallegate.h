#pragma once
// The advice-sheet window "STAMPE_ALLEGATE" (caption "Ricezione", heading "Ricezione
// apparecchiature", like the intake window): the sheets of STAMPE_ALLEGATE in table order,
// edited with the standard record buttons, and "Stampa", which prints the sheet the boxes hold
// (saved or not) through the print preview. The check of "Salva" and the print layout are the
// rules of repair/advicesheets.h.

#include "frame/ui/editingwindow.h"

#include <memory>

namespace Ui {
class StampeAllegate;
}

namespace qv {

struct AdviceSheet;

class StampeAllegate : public EditingWindow {
    Q_OBJECT
public:
    explicit StampeAllegate(QWidget* parent = nullptr);
    ~StampeAllegate() override;

    // What the boxes hold.
    AdviceSheet schedaMostrata() const;

protected:
    void onModifica() override;
    std::optional<SaveRefusal> controllaCampi() override;

private:
    void stampa();

    std::unique_ptr<Ui::StampeAllegate> ui;
};

} // namespace qv
