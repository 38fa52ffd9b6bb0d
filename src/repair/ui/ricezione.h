#pragma once
// The intake windows on RICEZIONI: "RICEZIONE" (the card handed to the customer, with the search
// box "Trova scheda" and the key filter) and "RIC_interno" (the same card with the internal
// notes, filled from the chosen customer's phones). One class, one form; the variant hides what
// the other window lacks.
//
// The rules (required code, the delivery-date warning, the internal notes, the customer line,
// the acceptance page) live in repair/; the window reads its boxes into an IntakeCard and shows
// what they return.

#include "frame/ui/editingwindow.h"
#include "repair/acceptancedocument.h"
#include "repair/intakecard.h"

#include <memory>

namespace Ui {
class Ricezione;
}

namespace qv {

class Ricezione : public EditingWindow {
    Q_OBJECT
public:
    explicit Ricezione(AcceptanceVariant variant, QWidget* parent = nullptr);
    ~Ricezione() override;

    AcceptanceVariant variant() const { return m_variant; }
    // The card as the window shows it, saved or not.
    IntakeCard schedaMostrata() const;
    // The search box: the cards whose fields begin with the text (all of them when empty).
    void cerca(const QString& text);
    // The customer of line `row` of "Elenco Clienti" (a model over the customers' records: a
    // line's text is made when it is drawn) goes into the card's customer boxes.
    void scegliCliente(int row);
    // "Stampa": the acceptance page in the print preview.
    void stampa();

protected:
    void onActivated() override;
    void onNuovo() override;
    void onModifica() override;
    void onSalva() override;
    void onAnnulla() override;
    void recordMostrato() override;
    bool scriviCampi(RecordSet& ds) override;
    std::optional<SaveRefusal> controllaCampi() override;
    void annullaPerChiusura() override;

private:
    void caricaClienti();
    void naviga(void (EditingWindow::*spostamento)());
    void mostraDate(const QDate& ricezione, const QDate& consegna);
    void consegnaCambiata();
    void bloccaDate(bool locked);
    void bloccaTrova(bool locked);

    class CustomerLines;

    std::unique_ptr<Ui::Ricezione> ui;
    CustomerLines* m_clienti = nullptr;   // "Elenco Clienti"
    AcceptanceVariant m_variant;
    bool m_dateDalProgramma = false;
    QDate m_ricezioneMostrata;   // the dates of the card shown, as stored
    QDate m_consegnaMostrata;
};

} // namespace qv
