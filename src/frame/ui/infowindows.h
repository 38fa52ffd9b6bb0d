#pragma once
// The windows of the "?" menu: the help browser, the information window and the contact form.

#include "frame/ui/workwindow.h"

class QTextBrowser;
class QLineEdit;
class QPlainTextEdit;

namespace qv {

// The built-in browser (browser): local help pages inside; web addresses go to the desktop's
// browser. The address typed last is remembered in WRITE.HTTP.
class BrowserWindow : public WorkWindow {
    Q_OBJECT
public:
    explicit BrowserWindow(QWidget* parent = nullptr);
    ~BrowserWindow() override;
    void openAddress(const QString& address);
    QTextBrowser* view() const { return m_view; }

private:
    QTextBrowser* m_view;
    QLineEdit* m_address;
};

// Information window (about).
class AboutWindow : public WorkWindow {
    Q_OBJECT
public:
    explicit AboutWindow(QWidget* parent = nullptr);
};

// Contact window (servizio): a support request handed to the system mail program.
class ServizioWindow : public WorkWindow {
    Q_OBJECT
public:
    explicit ServizioWindow(QWidget* parent = nullptr);
    // The mailto: address that "Invia" opens.
    QUrl requestUrl() const;

private:
    QLineEdit* m_nome;
    QLineEdit* m_oggetto;
    QPlainTextEdit* m_testo;
};

// The help page shipped with the program.
QString helpIndexPath();

} // namespace qv
