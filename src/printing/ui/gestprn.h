#pragma once
// The print set-up window "GESTPRN" (caption "Moduli di Stampa", title "Moduli stampe"): two
// buttons that close every working window (this one included) and open a layout editor,
// "Documenti fiscali" the fiscal one (moduli_fiscali), "Preventivi" the quote one (stampe_prev).
// A window that refuses to close stays open beside the editor. No data operation of its own.

#include "frame/ui/workwindow.h"

#include <memory>

namespace Ui {
class Gestprn;
}

namespace qv {

class Gestprn : public WorkWindow {
    Q_OBJECT
public:
    explicit Gestprn(QWidget* parent = nullptr);
    ~Gestprn() override;

private:
    void apri(const QString& editor);

    std::unique_ptr<Ui::Gestprn> ui;
};

} // namespace qv
