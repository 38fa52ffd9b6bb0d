#pragma once
// The income/expense summary "bilancio" (caption "Bilancio - Cassa -", title "Bilancio"): the
// cash-book entries of a period (PARTENZA to ARRIVO, both days included), of one account when
// one is chosen in Combo_CONTI, income on the left (DBGrid1_bilancio) and expense on the right
// (DBGrid2_bilancio), their totals ENTRATE and USCITE and the balance "Valore Cassa".
//
// - The first activation offers 1 January of this year up to today. Every activation reads the
//   account list and the entries again; changing a date or the account reads them at once.
//   The grids, the totals and the printed lists always show the same entries.
// - "Stampa entrate" (stp) and "Stampa uscite" (SSCommand1) print the list of the period shown,
//   read again from its first entry, on the destination chosen under "Stampa su:": the program's
//   printer ("Nessuna stampante installata!" without one), the print preview "video", or a PDF
//   file. An empty list says "Nessun record presente!".

#include "accounting/cashsummary.h"
#include "frame/ui/workwindow.h"
#include "platform/drawing/recordingsurface.h"

#include <memory>

namespace Ui {
class Bilancio;
}

namespace qv {

class CashLinesModel;

class Bilancio : public WorkWindow {
    Q_OBJECT
public:
    explicit Bilancio(QWidget* parent = nullptr);
    ~Bilancio() override;

    // The period and account chosen in the window.
    CashPeriod periodo() const;
    // Reads the entries of the chosen period and account again, shows them and returns them.
    CashSummary aggiorna();
    void stampa(MovementType type);

protected:
    void onActivated() override;
    bool queryClose() override;

private:
    void caricaConti();
    std::optional<QList<RecordedPage>> pagine(MovementType type);

    std::unique_ptr<Ui::Bilancio> ui;
    CashLinesModel* m_entrate = nullptr;
    CashLinesModel* m_uscite = nullptr;
    bool m_columnsRestored = false;
};

} // namespace qv
