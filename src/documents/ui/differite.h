#pragma once
// The deferred-invoice window (differite, "Fatt.Differite"): opens a stored delivery note,
// prices its rows from the base price list at the first VAT slot (or, with the procedure
// parameter, an article at its own rate when it is one of the slots) and hands the invoice to
// the print; it is stored only when issued. The rows are the notes': none is added or deleted
// by hand, a price may be typed, and a rate chosen for a row prices every row from the list
// again. An issued note is printed again after "Mod./Completa".
//
// "Aggiungi DdT" bills further issued notes of the same customer in the same invoice: the rows
// are then grouped by note, each group under a row naming the note's number and date.

#include "documents/ui/saleswindow.h"

class QPushButton;

namespace qv {

class Differite : public SalesWindow {
    Q_OBJECT
public:
    explicit Differite(QWidget* parent = nullptr);

    void modifica() override;

protected:
    bool aperturaConsentita(const QString& code) override;
    void mostraAperto(const SalesDocument& note) override;
    void mostraComandi(bool visible) override;
    void completaDocumento(SalesDocument& d) const override;
    bool lavoroNonSalvato() const override { return draft().rowCount() > 0; }
    void dopoEmissione() override;
    QString motivoStampaDisabilitata() const override;
    bool righeModificabili() const override { return false; }
    void rowsChanged() override {}
    void aliquotaRigaScelta(int row) override;
    QString testoQuantita(const DocumentRow& row) const override;
    QString testoCella(int row, RowColumn column, const QString& text) override;

private:
    void prezziDaListino(bool firstPricing);
    void aggiungiDdt();
    // The customer's issued notes not invoiced yet and not billed here.
    std::vector<SalesSummary> ddtAggiungibili();

    QPushButton* m_aggiungiDdt = nullptr;
    // The notes billed, in the order chosen (the first is the one opened).
    std::vector<SalesDocument> m_note;
};

} // namespace qv
