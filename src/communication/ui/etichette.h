#pragma once
// The labels window "ETICHETTE" ("Etichette"): two buttons that open the customers' labels
// (label_clienti) and the articles' labels (label_articoli).

#include "frame/ui/workwindow.h"

#include <memory>

namespace Ui {
class Etichette;
}

namespace qv {

class Etichette : public WorkWindow {
    Q_OBJECT
public:
    explicit Etichette(QWidget* parent = nullptr);
    ~Etichette() override;

private:
    std::unique_ptr<Ui::Etichette> ui;
};

} // namespace qv
