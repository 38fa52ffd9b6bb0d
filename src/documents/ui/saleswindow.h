#pragma once
// The base of the sales document windows: the invoice window (fatture.h), the delivery-note
// window (ddt.h) and the deferred-invoice window (differite.h). They share one form
// (fatture.ui) and its flow: the customer, quote and document lists, the customer block, the
// record commands ("Nuovo", "Salva", "Mod./Completa", "Annulla", "Stampa", "Indietro") and the
// stored draft ("Non emesso") under a code. What differs between them is told to the base as
// values (SalesWindowSetup) or through the virtual steps below, never by asking which window
// this is.
//
// A control is enabled exactly when it does something; a disabled command says why in its
// tooltip (see aggiornaSuggerimenti).

#include "documents/quotestore.h"
#include "documents/salesstore.h"
#include "documents/snapshot.h"
#include "documents/ui/documentwindow.h"
#include "masterdata/customers/customerpicker.h"
#include "masterdata/customers/newcustomerrequest.h"

#include <QHash>

#include <memory>
#include <vector>

namespace Ui {
class Fatture;
}

namespace qv {

struct DocumentoInStampa;
struct RichiestaStampa;

// What a sales window is, as values.
struct SalesWindowSetup {
    QString objectName;              // "fatture", "ddt", "differite"
    QString title;                   // the window's title
    QString heading;                 // the caption over the composition
    DocumentKind kind = DocumentKind::Fattura;   // the kind composed until one is chosen
    bool kindChosen = false;         // whether the kind is fixed from the start
    SalesFamily family = SalesFamily::Invoices;  // the head table listed, opened and deleted
    bool operationsOnClick = false;  // a single click adds an operation
    QString documentListCaption;     // the caption of the document list
    QString codeQuestion;            // what "Salva" asks of a new document
    customers::RequestOrigin customerOrigin = customers::RequestOrigin::Fatture;
    bool marksArticleRates = false;  // a row whose rate differs from its article's is marked
    bool duplicates = false;         // an issued document is reprinted with "Duplicato"
};

class SalesWindow : public DocumentWindow {
    Q_OBJECT
public:
    enum class Elenco { Nessuno, Clienti, Preventivi, Documenti };

    ~SalesWindow() override;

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
    // Opens the stored document `code` as the double-click on its line does; the due-dates
    // calendar opens a due date's invoice so.
    void apriCodice(const QString& code);
    void elimina();                    // cancell

    // ---- record commands ----------------------------------------------------------------
    void nuovo();                      // nw
    void salva();                      // sav
    virtual void modifica();           // agg ("Mod./Completa")
    void annulla();                    // anl
    void stampa();                     // STP
    void indietro();                   // DDIETRO
    void note();                       // cnote

    // The print of the document shown has ended with the document issued: the state shown is
    // read again.
    void documentoEmesso();

    bool queryClose() override;

protected:
    explicit SalesWindow(const SalesWindowSetup& setup, QWidget* parent = nullptr);

    Ui::Fatture* form() const { return ui.get(); }
    // The end of the derived window's construction: the window without a document.
    void mostraFinestraVuota();
    const SalesWindowSetup& setup() const { return m_setup; }
    Database* archive() const;

    // ---- the steps a window adds to the shared flow -----------------------------------------
    // The customer list has just been filled (the invoice adds its anonymous receipt line).
    virtual void elencoClientiRiempito() {}
    // The line without a customer was chosen (an anonymous tax receipt).
    virtual void rigaSenzaClienteScelta() {}
    // Whether a stored document may be opened (the deferred invoice asks about a delivery note
    // already invoiced).
    virtual bool aperturaConsentita(const QString& /*code*/) { return true; }
    // A stored document has been read: the kind it is shown as.
    virtual void tipoAperto(const SalesDocument& /*d*/) {}
    // A stored document, customer and head shown: its rows and state.
    virtual void mostraAperto(const SalesDocument& d);
    // The commands visible with a document shown (or hidden without one).
    virtual void mostraComandi(bool visible);
    // What only this window writes into the document shown (transport data, the note's code).
    virtual void completaDocumento(SalesDocument& /*d*/) const {}
    // "Nuovo" answered No on the question about the rows shown: whether they stay for the new
    // document (a delivery note starts from them) or nothing happens.
    virtual bool nuovoTieneRighe() const { return false; }
    // Whether "Indietro" would drop work that is not stored.
    virtual bool lavoroNonSalvato() const;
    // The print request of the document shown.
    virtual RichiestaStampa richiestaStampa() const;
    // What the window does once its document has been issued.
    virtual void dopoEmissione();
    // Why "Stampa" is grey.
    virtual QString motivoStampaDisabilitata() const;
    // The document's kind as shown (the invoice window's type buttons set it).
    DocumentKind tipo() const { return m_tipo; }
    void impostaTipo(DocumentKind kind, bool chosen);
    bool tipoScelto() const { return m_tipoScelto; }

    // Shared steps.
    void mostraDocumentoAperto(bool visible);
    void mostraCliente(const customers::PickedCustomer& c);
    void statoModifica(bool on);      // editing on: rows, boxes and type unlocked
    void statoMostrato();             // a stored document shown, not being edited
    void dimenticaDocumento();
    void mostraElenco(Elenco e);
    // The tooltips of the disabled commands, saying what enables them.
    void aggiornaSuggerimenti();
    // The transport data shown in the boxes (delivery notes and deferred invoices).
    TransportData trasportoMostrato() const;
    void mostraTrasporto(const TransportData& t);
    // A quantity or an article checked against the stock present (invoices and receipts).
    void controllaGiacenza(int row);
    QString quantitaControllata(int row, const QString& text);

    QString statoDocumento() const { return m_stato; }
    bool memorizzato() const { return !m_codice.isEmpty(); }
    void impostaModoAggiorna(bool on) { m_modoAggiorna = on; }
    void impostaDaPreventivo(bool on) { m_daPreventivo = on; }
    bool documentoAperto() const { return m_documentoAperto; }

    // Hands the request to the print window.
    void chiediStampa(const RichiestaStampa& r);
    // The rate a new row takes (newRowRate with the window's slots and parameter).
    std::optional<Decimal> aliquotaProposta(const DocumentRow& row) const;
    // The VAT rate of the article `code` (nullopt for no article, or one without a rate).
    std::optional<Decimal> aliquotaArticolo(const QString& code) const;

    void onActivated() override;
    void rowsChanged() override;
    void totalsShown() override;
    bool righeModificabili() const override { return m_righeModificabili; }
    std::optional<Decimal> aliquotaNuovaRiga(const DocumentRow& row) const override { return aliquotaProposta(row); }
    bool cellaPrendeAliquotaScelta() const override { return true; }

private:
    void svuotaCliente();
    bool registra();
    void riprendiNuovoCliente();
    customers::PickedCustomer clienteDi(const QString& code, const QString& name, const QString& surname,
                                        const QString& address) const;

    std::unique_ptr<Ui::Fatture> ui;
    SalesWindowSetup m_setup;
    Elenco m_elenco = Elenco::Nessuno;
    DocumentKind m_tipo = DocumentKind::Fattura;
    bool m_tipoScelto = false;
    QString m_codice;                 // the code of the document opened or stored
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
    // The articles' own rates, read once per activation.
    mutable QHash<QString, std::optional<Decimal>> m_aliquoteArticoli;
};

} // namespace qv
