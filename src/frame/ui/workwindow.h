#pragma once
// Base of every working window that opens maximised inside the main window's MDI area.
// Load is construction; activation is the moment the MDI area makes the window active
// (never a focus change, so a message box closing does not run it again).

#include <QWidget>

namespace qv {

class WorkWindow : public QWidget {
    Q_OBJECT
public:
    explicit WorkWindow(QWidget* parent = nullptr);

    // Runs the window's activation: FORM_CORRENTE, colours, then onActivated().
    void activate();
    // The close guard: true lets the window close. Default: true.
    virtual bool queryClose() { return true; }
    // Closes the window (and its frame inside the main window's MDI area); false when the
    // close guard refused.
    bool closeWindow();
    // Whether the window applies the theme colours when it becomes active.
    bool appliesTheme() const { return m_appliesTheme; }
    void setAppliesTheme(bool on) { m_appliesTheme = on; }

signals:
    void closed();

protected:
    virtual void onActivated() {}
    void closeEvent(QCloseEvent* e) override;

private:
    bool m_appliesTheme = true;
    bool m_closeAccepted = false;
};

// APPLICA_COLORI: applies the theme colours and fonts to a window.
void applicaColori(QWidget* w);
// SFONDO_FINESTRA: background picture of a window and placement of its panel PICT by screen height.
void sfondoFinestra(QWidget* w);
// Where the panel PICT sits for a screen height in pixels (top, left).
QPoint pictPlacement(int screenHeightPx);
// EVIDENZIA_PULSANTE / MARCA_PULSANTE: the look of the window's buttons.
void evidenziaPulsante(QWidget* button);
void marcaPulsante(QWidget* button);

} // namespace qv
