#pragma once
// The customer picker (Cli_lista, "Elenco Clienti"): the quote, invoice and delivery-note
// windows open it modally with their `clientx` button. A click on a customer hands the
// customer back as a value (clienteScelto); the caller applies it to its own boxes:
//
//   CliLista picker(this);
//   connect(&picker, &CliLista::clienteScelto, this, [&](const customers::PickedCustomer& c) {
//       state().cliente_corrente = c.codice;              // the document's customer
//       customers::PickResult r = customers::copyCustomer(c, myBoxes(), isQuote, picker.sconti());
//       if (!r.discountQuestion.isEmpty() && !msg().askYesNo(r.discountQuestion))
//           r.boxes.sconto_tot.clear();
//       setMyBoxes(r.boxes);
//   });
//   picker.exec();
//
// The picker stays open until the user closes it.

#include "masterdata/customers/customerpicker.h"
#include "masterdata/customers/customerstore.h"

#include <QDialog>
#include <memory>

namespace Ui {
class Cli_lista;
}

namespace qv {

class SqlRowsModel;

class CliLista : public QDialog {
    Q_OBJECT
public:
    explicit CliLista(QWidget* parent = nullptr);
    ~CliLista() override;

    // Lists the customers in table order or by one of the four columns.
    void elenca(customers::PickerOrder order = customers::PickerOrder::Table);
    int righe() const;
    customers::PickedCustomer cliente(int row) const;
    // A click on a row: the customer is handed back.
    void scegli(int row);
    // The three preset quote discounts of the parameters, read when the picker opened.
    const customers::PresetDiscounts& sconti() const { return m_discounts; }

signals:
    void clienteScelto(const qv::customers::PickedCustomer& cliente);

private:
    std::unique_ptr<Ui::Cli_lista> ui;
    SqlRowsModel* m_model;
    customers::PresetDiscounts m_discounts;
};

} // namespace qv
