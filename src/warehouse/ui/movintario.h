#pragma once
// The window "movintario" ("Movimenti di inventario"): every line of the stock history in a
// grid of twenty columns, in table order; "Ordina per Codice" groups the lines by article,
// oldest first within an article. The grid's column widths are remembered. It never writes.

#include "frame/ui/workwindow.h"
#include "warehouse/inventory.h"

#include <memory>

namespace Ui {
class Movintario;
}

namespace qv {

class HistoryGridModel;

class Movintario : public WorkWindow {
    Q_OBJECT
public:
    explicit Movintario(QWidget* parent = nullptr);
    ~Movintario() override;

    HistoryOrder ordine() const { return m_order; }
    // Fills the grid in the order (the window's activation and "Ordina per Codice").
    void riempi(HistoryOrder order);

protected:
    void onActivated() override;
    bool queryClose() override;

private:
    std::unique_ptr<Ui::Movintario> ui;
    HistoryGridModel* m_model = nullptr;
    HistoryOrder m_order = HistoryOrder::Table;
};

} // namespace qv
