#pragma once
// The accounting reasons "causali" (caption "Causali", title "Causali Contabili"): code,
// description and movement type of CAUSALI under a grid of every reason. The movement type is
// set only by the buttons "ENTRATA" and "USCITA", enabled while a reason is entered or
// modified; a reason is stored only when one of them was clicked during that same operation
// (so a modified reason needs its type clicked again). The code is checked on CAUSALI.

#include "accounting/books.h"
#include "accounting/ui/bookwindow.h"

#include <memory>

namespace Ui {
class Causali;
}

namespace qv {

class Causali : public BookWindow {
    Q_OBJECT
public:
    explicit Causali(QWidget* parent = nullptr);
    ~Causali() override;

    // Whether ENTRATA or USCITA was clicked during the operation in progress.
    bool tipoScelto() const { return m_tipo.has_value(); }

protected:
    void onNuovo() override;
    void onSalva() override;
    void onAnnulla() override;
    std::optional<SaveRefusal> controllaCampi() override;
    bool scriviCampi(RecordSet& ds) override;
    void recordMostrato() override;
    void modoModifica(bool editing) override;

private:
    void scegli(MovementType t);

    std::unique_ptr<Ui::Causali> ui;
    std::optional<MovementType> m_tipo;   // clicked during this operation
};

} // namespace qv
