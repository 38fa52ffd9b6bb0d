#pragma once
// The suppliers window (`fornitori`, "Fornitori", "Anagrafica Fornitori"): the registry window
// on FORNITORI with the payment calendar under the registry fields.
//
// The calendar's four date pickers show the supplier's stored due dates (today for a new
// supplier or a date never stored) and are written only when a new supplier is stored or the
// user changed them: showing or activating the window never changes a supplier's dates.

#include "masterdata/ui/registrywindow.h"

#include <QDate>
#include <array>
#include <memory>

class QDateEdit;

namespace Ui {
class FornitoriCalendario;
}

namespace qv {

RegistryConfig fornitoriConfig();

class Fornitori : public RegistryWindow {
    Q_OBJECT
public:
    explicit Fornitori(QWidget* parent = nullptr);
    ~Fornitori() override;

    // The date picker of calendar slot 0..3 (SCADE_1..SCADE_4).
    QDateEdit* picker(int slot) const;
    // The number (1 to 4) of the amount box p1..p4 that last received the focus; 0 for none.
    int importoCorrente() const { return m_importoCorrente; }

protected:
    void statoExtras(bool editing, bool nuovo) override;
    void recordMostrato() override;
    bool scriviCampi(RecordSet& ds) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::FornitoriCalendario> m_cal;
    std::array<QDateEdit*, 4> m_pickers{};
    std::array<QDate, 4> m_shown{};   // what each picker showed when the record was read
    int m_importoCorrente = 0;
};

} // namespace qv
