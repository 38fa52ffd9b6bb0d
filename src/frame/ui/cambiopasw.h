#pragma once
// Password change (CAMBIOPASW): prove the old password, type a new one, save it, or remove it
// ("NESSUNA").

#include "frame/ui/workwindow.h"

#include <memory>

namespace Ui {
class CambioPasw;
}

namespace qv {

class CambioPasw : public WorkWindow {
    Q_OBJECT
public:
    explicit CambioPasw(QWidget* parent = nullptr);
    ~CambioPasw() override;
    bool editing() const { return m_editing; }

protected:
    void onActivated() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ok();
    void modifica();
    void salva();
    void anl();
    void sospendi();

    std::unique_ptr<Ui::CambioPasw> ui;
    bool m_editing = false;
};

} // namespace qv
