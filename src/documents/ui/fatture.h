#pragma once
// The invoice window (fatture, "Fatture"), the delivery-note window (ddt, "DdT") and the
// deferred-invoice window (differite, "Fatt.Differite"): one class, one form; the delivery note
// hides the prices, the totals and the type, and shows the transport data; the deferred invoice
// opens a stored delivery note, prices its rows from the list and hands it to the print (it is
// stored only when printed). Invoices and tax receipts are composed for a customer chosen from the list, from a stored
// quote, from a closed job or from a maintenance visit; delivery notes from a customer or a
// quote. Both are stored as drafts ("Non emesso") under a code, reopened from the document list,
// rewritten, deleted, and handed to the print. Composition is the document window's, in its
// invoice variant: every row keeps its own discount, and every new or typed row takes the
// chosen rate.

#include "documents/quotestore.h"
#include "documents/salesstore.h"
#include "documents/snapshot.h"
#include "documents/ui/documentwindow.h"
#include "masterdata/customers/customerpicker.h"

#include <memory>
#include <vector>

namespace Ui {
class Fatture;
}

namespace qv {

struct FatturaDaLavorazione;
struct DocumentoInStampa;

class Fatture : public DocumentWindow {
    Q_OBJECT
public:
    enum class Elenco { Nessuno, Clienti, Preventivi, Documenti };
    enum class Variante { Fattura, Ddt, Differita };

    explicit Fatture(Variante variante = Variante::Fattura, QWidget* parent = nullptr);
    Variante variante() const { return m_variante; }
    ~Fatture() override;

    // The stored document shown or edited (its trimmed code); empty for one not stored yet.
    QString documentoInCorso() const { return m_codice; }
    Elenco elenco() const { return m_elenco; }
    bool inModifica() const;
    // The document as the window shows it, and what the print gets of it.
    SalesDocument documentoMostrato() const;
    DocumentSnapshot istantanea() const;
    std::shared_ptr<const DocumentoInStampa> datiInStampa() const;

    // ---- the lists ----------------------------------------------------------------------
    void nuovaComposizione();          // NF: the customer list
    void clienteScelto(int line);      // double-click on a customer
    void componiDaPreventivo();        // fp: the quote list
    void preventivoScelto(int line);   // click on a quote
    void preventivoAperto(int line);   // double-click on a quote
    void apriDocumento();              // af: the document list
    void documentoScelto(int line);    // click on a document
    void documentoAperto(int line);    // double-click on a document
    // Opens the stored document `code` (an invoice, a receipt or a deferred invoice) as the
    // double-click on its line does; the due-dates calendar opens a due date's document so.
    void apriCodice(const QString& code);
    void elimina();                    // cancell
    // A closed job or a maintenance visit handed over by the jobs window.
    void componiDaLavorazione(const FatturaDaLavorazione& job);

    // ---- record commands ----------------------------------------------------------------
    void nuovo();          // nw
    void salva();          // sav
    void modifica();       // agg ("Mod./Completa")
    void annulla();        // anl
    void stampa();         // STP
    void duplicato();      // duplo
    void indietro();       // DDIETRO
    void note();           // cnote
    void scegliTipo(DocumentKind kind);   // Option1 / Option2

    bool queryClose() override;

protected:
    void onActivated() override;
    void rowsChanged() override;
    void totalsShown() override;
    std::optional<Decimal> aliquotaNuovaRiga(const DocumentRow& row) const override;
    bool cellaPrendeAliquotaScelta() const override { return true; }
    void articoloAggiunto(int row) override;
    QString testoCella(int row, RowColumn column, const QString& text) override;
    bool righeModificabili() const override { return m_righeModificabili && !differita(); }
    void aliquotaRigaScelta(int row) override;
    QString testoQuantita(const DocumentRow& row) const override;

private:
    void mostraElenco(Elenco e);
    void mostraDocumento(bool visible);
    void mostraCliente(const customers::PickedCustomer& c);
    void svuotaCliente();
    void statoModifica(bool on);      // editing on: rows, boxes and type unlocked
    void statoMostrato();             // a stored document shown, not being edited
    void dimenticaDocumento();
    bool registra();
    void riprendiNuovoCliente();
    void dopoLaStampa();              // an issue just ended: the state shown is read again

    SalesFamily famiglia() const;
    bool ddt() const { return m_variante == Variante::Ddt; }
    bool differita() const { return m_variante == Variante::Differita; }
    // Delivery notes and deferred invoices show the transport data and write "03".
    bool trasporto() const { return m_variante != Variante::Fattura; }
    void apriDifferita(const SalesDocument& note);
    void prezziDaListino(bool firstPricing);

    std::unique_ptr<Ui::Fatture> ui;
    Variante m_variante;
    Elenco m_elenco = Elenco::Nessuno;
    DocumentKind m_tipo = DocumentKind::Fattura;
    bool m_tipoScelto = false;
    QString m_codice;                 // ID_DOCUMENTO of the document opened or stored
    QString m_stato;                  // its state as stored
    bool m_modoAggiorna = false;      // Salva rewrites m_codice
    bool m_daPreventivo = false;      // the rows came from a quote: stored as a new document
    bool m_righeModificabili = false;
    bool m_documentoAperto = false;   // a document is shown (composed or opened)
    QString m_sceltoDaElenco;         // the document chosen in the list
    std::vector<customers::PickedCustomer> m_clienti;
    std::vector<QuoteSummary> m_preventivi;
    std::vector<SalesSummary> m_documenti;
    QString m_nomePreventivo;         // the quote chosen in the list
    customers::PickedCustomer m_cliente;   // the customer shown
};

} // namespace qv
