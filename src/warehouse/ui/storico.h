#pragma once
// The article history window "storico" ("Movimenti per articolo"): the lines of the stock
// history in a grid whose column widths are remembered, a search box, navigation and the
// delete of one line. It asks nothing when it closes.

#include "frame/ui/editingwindow.h"

#include <memory>

namespace Ui {
class Storico;
}

namespace qv {

class StoricoModel;

class Storico : public EditingWindow {
    Q_OBJECT
public:
    explicit Storico(QWidget* parent = nullptr);
    ~Storico() override;

    // The lines whose code, descriptions, price, supplier code, location, reason, date,
    // minimum or initial quantity begin with the text (all lines for an empty text).
    void cerca(const QString& text);

protected:
    void onActivated() override;
    void onElimina() override;
    void recordMostrato() override;

private:
    void rigaScelta(int row);

    std::unique_ptr<Ui::Storico> ui;
    StoricoModel* m_model = nullptr;
    bool m_selecting = false;
};

} // namespace qv
