#pragma once
// The delivery-note window (ddt, "DdT"): a delivery note carries quantities, codes and
// descriptions with the transport data, composed for a customer or from a quote; no prices,
// totals or type. An operation is added by a single click, and a quantity from 1 to 8 is
// written with a leading zero ("03"). "Nuovo" may start the next note from the rows shown.

#include "documents/ui/saleswindow.h"

namespace qv {

class Ddt : public SalesWindow {
    Q_OBJECT
public:
    explicit Ddt(QWidget* parent = nullptr);

protected:
    void completaDocumento(SalesDocument& d) const override;
    bool nuovoTieneRighe() const override { return true; }
    QString testoQuantita(const DocumentRow& row) const override;
};

} // namespace qv
