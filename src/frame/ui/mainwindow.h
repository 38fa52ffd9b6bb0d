#pragma once
// The main window MDI: eight top menus, the side panel with up to nine entries, and the MDI
// area where one working window at a time opens maximised.

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QFrame;

namespace qv {

class WorkWindow;
class ClickLabel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    static MainWindow* instance();

    // The eight top menus: disabled until sign-in.
    void enableMenus(bool on);
    bool menusEnabled() const;

    // A click on top menu m (0..7) and on side-panel entry e (0..8).
    void clickTopMenu(int m);
    void clickPanel(int e);

    // CHIUDI_FINESTRE: closes every working window, the last opened first. False when a
    // window refused to close.
    bool chiudiFinestre();
    // Opens a registered window maximised in the MDI area (null when none has that name).
    WorkWindow* openWindow(const QString& name, bool maximized = true);
    WorkWindow* activeWorkWindow() const;
    QList<WorkWindow*> workWindows() const;
    QMdiArea* mdiArea() const { return m_mdi; }

    // Shows the sign-in window (PRIMOFRM).
    void showSignIn();
    // Main-window activation: background and side panel.
    void activateMain();

    // Entry captions and the pauses between them (tests turn the pauses off).
    QString panelCaption(int e) const;
    void setPausesEnabled(bool on) { m_pauses = on; }
    // The browser's labels of the side panel, shown while the help browser is open.
    void showBrowserLabels(bool on);

    // What ends the program (tests replace it).
    static void setQuitHandler(std::function<void()> quit);
    // Number of installed printers (tests may override it).
    static void setPrinterCountOverride(int n);
    static int printerCount();

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void buildUi();
    void layoutPanel();
    void writePanelFrom(int entry, int generation);
    void runAction(const QString& action);
    void onSubWindowActivated(QMdiSubWindow* sub);

    QFrame* m_toolbar = nullptr;
    QFrame* m_baseMenu = nullptr;
    QMdiArea* m_mdi = nullptr;
    std::array<ClickLabel*, 8> m_menus{};
    std::array<ClickLabel*, 9> m_entries{};
    std::array<ClickLabel*, 4> m_webLabels{};
    QPointer<QWidget> m_lastActivated;
    int m_fillGeneration = 0;
    bool m_pauses = true;
    bool m_activatedOnce = false;
};

} // namespace qv
