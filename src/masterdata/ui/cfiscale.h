#pragma once
// The fiscal-code window (CFiscale): opened by "Crea" of a registry window, it takes that
// window's surname and first name, lets the user give date, sex and town of birth, builds the
// code on a picture of the card, and "Assegna" hands the code back to the window that opened it.

#include "frame/ui/workwindow.h"
#include "masterdata/fiscalcode/birthplace.h"
#include "masterdata/fiscalcode/fiscalcode.h"

#include <QPointer>
#include <memory>

namespace Ui {
class CFiscale;
}

namespace qv {

// What a window that opens the fiscal-code window offers it. The defaults work on the caller's
// own controls by name: the boxes `cognome`, `nome`, `cf` and `piva` among the children of
// callerWidget(), which is the widget that implements this interface. A window only inherits it:
//
//   class Laboratorio : public WorkWindow, public FiscalCodeCaller { ... };
//   connect(ui->crea, &QPushButton::clicked, this, [this] { openCFiscale(this); });
//
// The registry windows (RegistryWindow) need nothing: registerFiscalCodeWindow() installs an
// opener for their "Crea" that talks to them through their own accessors.
class FiscalCodeCaller {
public:
    virtual ~FiscalCodeCaller() = default;

    // The calling window. The fiscal-code window talks to the caller only while this widget
    // exists; without one it copies nothing and "Assegna" only closes.
    virtual QWidget* callerWidget() const;

    // Copied into the window's surname and first-name boxes when it opens.
    virtual QString fiscalCodeSurname() const;
    virtual QString fiscalCodeFirstName() const;
    // "Assegna": the 16 characters of the code, before the window closes. Default: the text of
    // the box `cf` becomes the code (its textChanged signal runs, as for a change by hand).
    virtual void assignFiscalCode(const QString& code);
    // The window has closed, after "Assegna" (assigned) or "Annulla"; runs once the caller is the
    // active window again. Default: after "Assegna" the focus goes to the box `piva`.
    virtual void fiscalCodeWindowClosed(bool assigned);

protected:
    // A control of the caller by its objectName (null when missing).
    QWidget* callerControl(const QString& name) const;
};

class CFiscale : public WorkWindow {
    Q_OBJECT
public:
    // caller may be null: nothing is copied and "Assegna" only closes.
    explicit CFiscale(FiscalCodeCaller* caller, QWidget* parent = nullptr);
    ~CFiscale() override;

    // The code as built so far (always 16 characters).
    QString codice() const { return m_code.text(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void cognomeCambiato(const QString& text);
    void nomeCambiato(const QString& text);
    void avvisaAccentate(const QString& text);
    void dataDigitata(const QString& text);
    void dataCambiata();
    void dataInvio();
    void dataLasciata();
    void luogoCambiato(const QString& text);
    void luogoLasciato();
    void scegliLuogo();
    fiscal::BirthPlace luogo() const;
    void sessoCambiato();
    void assegna();
    void mostraCodice(bool changed);

    std::unique_ptr<Ui::CFiscale> ui;
    fiscal::FiscalCodeDraft m_code;
    FiscalCodeCaller* m_caller = nullptr;
    QPointer<QWidget> m_callerWidget;   // the caller as a widget, to know it still exists
    // The place the user chose for a name that belongs to several, and the name it is for.
    QString m_nomeScelto;
    QString m_codiceScelto;
    bool m_assigned = false;
    bool m_closing = false;
};

// Opens the fiscal-code window for caller: maximised in the main window's working area, without
// a close box; a top-level window when there is no main window (tests). Deleted when it closes.
CFiscale* openCFiscale(FiscalCodeCaller* caller);

// Makes "Crea" of the registry windows (customers, suppliers, collaborators) open this window:
// the surname and first name come from their `cognome()` and `nome()`, "Assegna" goes through
// their `assegnaCodiceFiscale()`. Called once at start, with the other windows' registration.
void registerFiscalCodeWindow();

} // namespace qv
