#pragma once
// The cash book "p_nota" (caption "Prima nota", title "Prima Nota"): the entries of PRIMA_NOTA
// under a grid of every entry, edited with the standard record buttons.
//
// - The account and the reason are chosen from their lists (Combo_CONTI, Combo_CAUSALI), read
//   again from their tables at every activation; a choice fills the code and name boxes (and the
//   movement type, which the user may still change in t_m). Those boxes and the two date boxes
//   only show what the lists and the date pickers put there.
// - "Nuovo" puts today into both dates. "Salva" wants every box filled
//   ("Avvertenza: il salvataggio è possibile solo dopo il completamento di tutti i campi!"), an
//   amount that is a number and a document number of at most five digits (accounting/cashbook.h).
//   A list with nothing to choose from is named, and its table's window offered. A new receipt
//   that names an issued document offers to record the document's next instalment as collected,
//   in the same writing as the entry.

#include "accounting/books.h"
#include "accounting/cashbook.h"
#include "accounting/duedates.h"
#include "accounting/ui/bookwindow.h"

#include <memory>

namespace Ui {
class PNota;
}

namespace qv {

class PNota : public BookWindow {
    Q_OBJECT
public:
    explicit PNota(QWidget* parent = nullptr);
    ~PNota() override;

    // The boxes read into the values the rules check.
    CashEntryForm modulo() const;
    void scegliConto(int index);
    void scegliCausale(int index);

protected:
    void onActivated() override;
    void onNuovo() override;
    std::optional<SaveRefusal> controllaCampi() override;
    bool scriviCampi(RecordSet& ds) override;
    bool scriviAltreTabelle(Database& db, QString* error) override;
    void recordMostrato() override;
    void modoModifica(bool editing) override;

private:
    void caricaElenchi();
    // Opens "Tabella Conti" or "Causali Contabili" in the main window.
    void apriTabella(BookList list);
    QWidget* boxOf(CashField field) const;

    std::unique_ptr<Ui::PNota> ui;
    std::vector<Account> m_conti;
    std::vector<Reason> m_causali;
    CashEntry m_entry;   // the entry accepted by the save in progress
    std::optional<accounting::OpenInstalment> m_incasso;   // the instalment the save records as collected
};

} // namespace qv
