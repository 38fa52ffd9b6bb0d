#pragma once
// The company data window (Azienda): the single DITTA record, browsed and then edited
// through "Edita", "Salva" and "Annulla", with its logo and the thirteen "print on quotes"
// check boxes.

#include "frame/parameters/companydata.h"
#include "frame/ui/workwindow.h"
#include "platform/recordset.h"

#include <memory>

namespace Ui {
class Azienda;
}

class QCheckBox;
class QLineEdit;

namespace qv {

class Azienda : public WorkWindow {
    Q_OBJECT
public:
    explicit Azienda(QWidget* parent = nullptr);
    ~Azienda() override;

    bool queryClose() override;
    // Loads the picture file into the logo (what "Logo" does once a file is chosen).
    void caricaLogo(const QString& path);
    const QByteArray& logoBytes() const { return m_logo; }

protected:
    void onActivated() override;

private:
    void edita();
    void salva();
    void annulla();
    void elimina();
    void scegliLogo();
    void eliminaLogo();
    void setAllChecks(bool on);
    void setChecksEnabled(bool on);
    void setBoxesLocked(bool locked);
    void showRecord();
    void showLogo();
    CompanyData fromControls() const;

    std::unique_ptr<Ui::Azienda> ui;
    RecordSet m_motore;
    QList<QLineEdit*> m_boxes;     // in the order of companyItems()
    QList<QCheckBox*> m_checks;    // SSCheck1..SSCheck13
    QByteArray m_logo;
};

} // namespace qv
