#pragma once
// The quote window (PREVENTIVI, "Preventivo"): a new quote asks for its date, then for its
// customer; a stored quote is chosen from the list; a quote without addressee goes straight to
// composition. Composition (rows, totals, cell editor, catalogues) is the document window's;
// this window keeps its steps, its customer, its record commands and the store of quotes.

#include "documents/quotestore.h"
#include "documents/ui/documentwindow.h"

#include <memory>
#include <vector>

namespace Ui {
class Preventivi;
}

class QListWidgetItem;

namespace qv {

struct DocumentoInStampa;

namespace customers {
struct PickedCustomer;
}

class Preventivi : public DocumentWindow {
    Q_OBJECT
public:
    enum class Passo { Inizio, Data, Cliente, ElencoPreventivi, Composizione };
    enum class Salvataggio { Nuovo, Riscrivi };

    explicit Preventivi(QWidget* parent = nullptr);
    ~Preventivi() override;

    Passo passo() const { return m_passo; }
    Salvataggio salvataggio() const { return m_salvataggio; }
    // The stored quote being edited (its trimmed name); empty for a quote not stored yet.
    QString preventivoInCorso() const { return m_nomeSalvato; }
    // The quote as the window shows it, with its rows.
    Document documentoMostrato() const;
    // What the print gets of the quote shown.
    std::shared_ptr<const DocumentoInStampa> datiInStampa() const;

    // ---- the steps ----------------------------------------------------------------------
    void nuovoPreventivo();                 // np
    void giornoScelto(const QDate& day);    // a click on a day of the calendar
    void clienteScelto(int line);           // a double-click on a line of the customer list
    void nuovoSenzaIntestatario();          // senza_cli
    void apriPreventivo();                  // ap
    void preventivoScelto(int line);        // a click on a line of the quote list
    void preventivoAperto(int line);        // a double-click on it
    void indietro();                        // ritorno
    void nuovoCliente();                    // ncli
    void elencoClienti();                   // clientx

    // ---- the record commands ------------------------------------------------------------
    void nuovo();        // nw
    void salva();        // sav
    void modifica();     // agg
    void annulla();      // anl
    void elimina();      // cancell
    void stampa();       // stp
    void note();         // cnote

    bool queryClose() override;

protected:
    void onActivated() override;
    void rowsChanged() override;

private:
    void mostraPasso(Passo p);
    void composizione();            // enters the composing sub-state
    void statoSalvato();            // after a store
    void statoAnnullato();          // after "Annulla"
    // A new quote starts: nothing refers to the stored quote any more, so nothing
    // can print or rewrite it.
    void dimenticaPreventivo();
    void applicaCliente(const QString& code, const QString& surname, const QString& name, const QString& address);
    void riempiElencoClienti();
    void riempiElencoPreventivi();
    void mostraTesta(const Document& d);
    bool registra();                // the store itself; false when nothing was stored
    void impostaModifica(bool editing);
    void bloccaCampi(bool locked);
    void riprendiNuovoCliente();

    std::unique_ptr<Ui::Preventivi> ui;
    Passo m_passo = Passo::Inizio;
    Salvataggio m_salvataggio = Salvataggio::Nuovo;
    QString m_nomeSalvato;           // ID_DOCUMENTO of the quote edited, trimmed
    bool m_intestato = true;         // the quote has an addressee: the company heading is printed
    QString m_nomeScelto;            // the quote chosen in the list
    bool m_preventivoAperto = false; // a stored quote was opened from the list
    bool m_daElenco = false;         // composition was reached from the quote list
    std::vector<customers::PickedCustomer> m_clienti;
    std::vector<QuoteSummary> m_preventivi;
};

} // namespace qv
