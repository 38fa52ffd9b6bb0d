#pragma once
// The counters window (cambionum): shows the three document counters and lets the user type new
// ones; closing the window stores the counters the user changed. It is not modal: the document
// windows open it beside themselves with their "Progressivi" button.

#include "documents/counters.h"
#include "frame/ui/workwindow.h"

#include <array>
#include <memory>

class QLabel;
class QLineEdit;

namespace Ui {
class Cambionum;
}

namespace qv {

class Cambionum : public WorkWindow {
    Q_OBJECT
public:
    explicit Cambionum(QWidget* parent = nullptr);
    ~Cambionum() override;

    // Closing stores the changed counters. A failed write shows its cause and keeps the window
    // with what was typed unless the user chooses to close without storing.
    bool queryClose() override;

protected:
    void onActivated() override;

private:
    std::array<QLineEdit*, 3> boxes() const;
    std::array<QLabel*, 3> labels() const;
    void mostra();
    bool scritturaFallita(const QString& error);

    std::unique_ptr<Ui::Cambionum> ui;
    CountersSnapshot m_aperti;       // the counters as the window showed them at opening
};

} // namespace qv
