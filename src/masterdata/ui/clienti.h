#pragma once
// The customers window (Clienti): the registry window on CLIENTI with the preset quote
// discount, the maintenance calendar with the operations list, the tab of the customer's
// documents with their four prints, and the new customer asked for by a document window.

#include "masterdata/customers/customerdocuments.h"
#include "masterdata/customers/newcustomerrequest.h"
#include "masterdata/ui/registrywindow.h"

#include <QList>
#include <memory>

namespace Ui {
class ClientiParti;
}

class QCheckBox;
class QComboBox;
class QDateEdit;

namespace qv {

// The configuration of the customers window.
RegistryConfig clientiConfig();

class Clienti : public RegistryWindow {
    Q_OBJECT
public:
    explicit Clienti(QWidget* parent = nullptr);
    ~Clienti() override;

    // The maintenance slot (1 to 4) whose description box last had the focus or a click; 0: none.
    int slotScelto() const { return m_slot; }
    void scegliSlot(int n);
    // An entry of the operations list chosen (index in Combo1, 0 being "Elenco Operazioni").
    void scegliOperazione(int index);
    // Fills the two grids of "Documenti emessi" with the documents of the customer shown.
    void mostraDocumenti();
    // One of the four prints of "Documenti emessi".
    void stampaDocumenti(customers::DocumentPrint kind);
    // The window is serving a document window's request for a new customer.
    bool serveRichiesta() const { return m_richiesta; }

    Ui::ClientiParti& parti() { return *m_parti; }

protected:
    void statoExtras(bool editing, bool nuovo) override;
    void primaDeiControlli() override;
    void dopoSalva() override;
    void dopoAnnulla() override;
    void attivazione() override;
    bool copiaUltimiValori() const override;
    void recordMostrato() override;
    bool scriviCampi(RecordSet& ds) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void leggiSconti();
    void riempiOperazioni();
    void fineRichiesta();
    void impostaPicker(int i, const QDate& d);

    std::unique_ptr<Ui::ClientiParti> m_parti;
    QList<QLineEdit*> m_descr, m_costo, m_data;
    QList<QDateEdit*> m_picker;
    QList<QCheckBox*> m_sconti;
    int m_slot = 0;
    bool m_richiesta = false;
    customers::NewCustomer m_salvato;
};

} // namespace qv
