#pragma once
// The supplier invoices window "acquisti" ("Carico Fatture Fornitori"): one ACQUISTI record per
// invoice received, edited with the standard record buttons. The rules (outstanding amount,
// deposit and due-date checks, the creditor of a supplier) are purchasing/supplierinvoices.h.
//
// What is shown never writes: activation empties the boxes and sets the pickers to today for
// display only, and "Modifica" and "Elimina" first show the current record as stored, so a save
// writes the stored dates back unless the user changed them.

#include "frame/ui/editingwindow.h"

#include <memory>

class QTableWidgetItem;

namespace Ui {
class Acquisti;
}

namespace qv {

class Acquisti : public EditingWindow {
    Q_OBJECT
public:
    explicit Acquisti(QWidget* parent = nullptr);
    ~Acquisti() override;
    // Shows the stored invoice of ACQUISTI with this rowid (the due-dates calendar opens a
    // supplier due so); false when it is gone or a record is being entered or modified.
    bool mostraFattura(qint64 rowid);

protected:
    void onNuovo() override;
    void onModifica() override;
    void onSalva() override;
    void onAnnulla() override;
    void onElimina() override;
    std::optional<SaveRefusal> controllaCampi() override;
    void recordMostrato() override;
    bool scriviCampi(RecordSet& ds) override;
    void onActivated() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void aggiornaSospeso();
    void caricaFornitori();
    void scegliFornitore(int row);
    void svuotaMostrati();

    std::unique_ptr<Ui::Acquisti> ui;
    bool m_nuovaFattura = false;   // between "Nuovo" and "Salva"/"Annulla"
    QString m_creditoreLetto;      // the creditor of the record as it was shown
    bool m_controllo = false;      // a leave check is showing its message
};

} // namespace qv
