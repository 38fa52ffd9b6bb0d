#pragma once
// The company data window (Azienda): the company (the single DITTA record, read and stored as
// one value through frame/company/companystore.h), browsed and then edited through "Edita",
// "Salva" and "Annulla", with its logo and the thirteen "print on quotes" check boxes.

#include "frame/company/companystore.h"
#include "frame/ui/editingwindow.h"

#include <QByteArray>
#include <memory>

namespace Ui {
class Azienda;
}

class QCheckBox;
class QLineEdit;

namespace qv {

class Azienda : public EditingWindow {
    Q_OBJECT
public:
    explicit Azienda(QWidget* parent = nullptr);
    ~Azienda() override;

    // Loads the picture file into the logo (what "Logo" does once a file is chosen).
    void caricaLogo(const QString& path);
    const QByteArray& logoBytes() const { return m_logo; }

protected:
    void onActivated() override;
    void onSalva() override;
    void onAnnulla() override;
    void recordMostrato() override;
    void annullaPerChiusura() override;

private:
    void edita();
    void scegliLogo();
    void eliminaLogo();
    void setAllChecks(bool on);
    // Logo, its "Elimina", "Attiva tutto" and "Disattiva tutto": usable only while editing.
    void setEditingExtras(bool editing);
    void showLogo();
    // The company as the boxes, check boxes and logo hold it, and the other way round.
    Company companyOnScreen() const;
    void showCompany(const Company& c);

    std::unique_ptr<Ui::Azienda> ui;
    QList<QLineEdit*> m_boxes;     // in the order of companyColumns()
    QList<QCheckBox*> m_checks;    // SSCheck1..SSCheck13
    QByteArray m_logo;
};

} // namespace qv
