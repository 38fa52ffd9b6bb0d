#pragma once
// The operations catalogue window "inserimento" ("Inserimento Lavorazioni"): the standard jobs
// of LAVORAZIONI_EURO with their code, description, cost and notes, edited with the standard
// record buttons. The checks of "Salva" and the stored cost are the rules of
// repair/operations.h; the code check is the editing machinery's, on LAVORAZIONI_EURO.

#include "frame/ui/editingwindow.h"

#include <memory>

namespace Ui {
class Inserimento;
}

namespace qv {

class Inserimento : public EditingWindow {
    Q_OBJECT
public:
    explicit Inserimento(QWidget* parent = nullptr);
    ~Inserimento() override;

protected:
    void onSalva() override;
    bool scriviCampi(RecordSet& ds) override;

private:
    std::unique_ptr<Ui::Inserimento> ui;
    QString m_costo;   // the cost as stored by the save in progress
};

} // namespace qv
