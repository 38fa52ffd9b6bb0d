#pragma once
// Sign-in (PRIMOFRM): the single workshop password, asked at every start unless none is set.

#include "frame/ui/workwindow.h"

#include <memory>

namespace Ui {
class PrimoFrm;
}

namespace qv {

class PrimoFrm : public WorkWindow {
    Q_OBJECT
public:
    explicit PrimoFrm(QWidget* parent = nullptr);
    ~PrimoFrm() override;

protected:
    void onActivated() override;
    // Only "AVANTI" (or no password) and "ABBANDONA" end the sign-in: a side-panel click, a
    // menu or closing every window must not leave the program without sign-in and menus.
    bool queryClose() override { return m_finished; }
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void confirmPassword();
    void avanti();
    void finishSignIn();

    std::unique_ptr<Ui::PrimoFrm> ui;
    bool m_finished = false;
    bool m_noticeChecked = false;
};

// Shows the upgrade notice when start_upg.upg does not suppress it.
void showUpgradeNoticeIfWanted();

} // namespace qv
