#pragma once
// The customer picker (Cli_lista, "Elenco Clienti"): the quote, invoice and delivery-note
// windows open it modally with their `clientx` button; a click on a customer copies it into
// the calling window's boxes (cli_nome, cli_cognome, indir_cli, cap, cf, citta, prov, piva,
// ragsoc and, in the quote window, sconto_tot) and makes it the document's customer
// (cliente_corrente, CLIENTE_DOCUMENTO). The picker stays open until the user closes it.

#include "masterdata/customers/customerpicker.h"
#include "platform/ui/sqlrowsmodel.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <memory>

namespace Ui {
class Cli_lista;
}

namespace qv {

class CliLista : public QDialog {
    Q_OBJECT
public:
    // caller: the window that receives the customer (by default FORM_CORRENTE).
    explicit CliLista(QWidget* caller = nullptr, QWidget* parent = nullptr);
    ~CliLista() override;

    // Lists the customers, in table order or ordered by a column ("cognome", "nome",
    // "rag_soc", "citta").
    void elenca(const QString& orderBy = {});
    int righe() const;
    customers::PickedCustomer cliente(int row) const;
    // A click on a row: the customer goes into the calling window.
    void scegli(int row);

    // The copy into a window, with the discount question for the quote window.
    static void copiaNellaFinestra(QWidget* caller, const customers::PickedCustomer& c,
                                   const customers::PresetDiscounts& discounts);

private:
    std::unique_ptr<Ui::Cli_lista> ui;
    QPointer<QWidget> m_caller;
    SqlRowsModel* m_model;
    customers::PresetDiscounts m_discounts;
};

} // namespace qv
