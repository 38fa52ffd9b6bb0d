#pragma once
// The invoice window (fatture, "Fatture"): invoices and tax receipts, composed for a customer
// chosen from the list (or for nobody, as an anonymous receipt), from a stored quote, from a
// closed job or from a maintenance visit; stored as drafts ("Non emesso") under a code,
// reopened from the document list, rewritten, deleted, handed to the print, and reprinted as a
// duplicate once issued. Every row keeps its own discount; a new or typed row takes the chosen
// VAT slot's rate (or, with the procedure parameter, an article its own rate when it is one of
// the slots), and a row whose rate differs from its article's is marked and named.

#include "documents/invoicerequest.h"
#include "documents/ui/saleswindow.h"

namespace qv {


class Fatture : public SalesWindow {
    Q_OBJECT
public:
    explicit Fatture(QWidget* parent = nullptr);

    // A closed job or a maintenance visit handed over by the jobs window.
    void componiDaLavorazione(const FatturaDaLavorazione& job);
    void duplicato();                  // duplo
    void scegliTipo(DocumentKind kind);   // Option1 / Option2

protected:
    void elencoClientiRiempito() override;
    void rigaSenzaClienteScelta() override;
    void tipoAperto(const SalesDocument& d) override;
    void mostraComandi(bool visible) override;
    void articoloAggiunto(int row) override;
    QString testoCella(int row, RowColumn column, const QString& text) override;
};

} // namespace qv
