#pragma once
// The supplier order window "ordini" (caption and title "Ordini"): browse, new and modify the
// orders; the supplier list fills the supplier block and the to-order list; clicks on the
// warehouse list, the to-order list and the article grid append lines to the goods; the order
// search on seven fields; print, preview and PDF of the order in the order font.
//
// While browsing, clicks on the lists change only what is shown: the shown order is put back
// as stored on navigation, and nothing is written outside "Nuovo"/"Modifica" + "Salva".

#include "frame/ui/workwindow.h"
#include "platform/drawing/recordingsurface.h"
#include "purchasing/orders.h"

#include <memory>

namespace Ui {
class Ordini;
}

namespace qv {

class Ordini : public WorkWindow {
    Q_OBJECT
public:
    explicit Ordini(QWidget* parent = nullptr);
    ~Ordini() override;

    bool editing() const { return m_editing; }
    int current() const { return m_current; }
    const OrderList& orders() const { return m_orders; }

    void nuovo();
    void modifica();
    bool salva();
    void annulla();
    void elimina();
    void cerca(const QString& text);
    void scegliFornitore(int row);
    void stampa();
    void anteprima();
    void salvaPdf();
    // The order as shown, composed on pages of the given size.
    QList<RecordedPage> pagine(QSizeF pageSize, double ruleLength);

protected:
    void onActivated() override;
    bool queryClose() override;

private:
    void rileggi(qint64 keep = 0);
    void mostra(int row);
    void aggiungiRiga(const QString& line);
    void aggiornaGriglia(const QString& text);
    void statoPulsanti();
    Order daCampi() const;
    std::unique_ptr<Ui::Ordini> ui;
    OrderList m_orders;
    int m_current = -1;
    bool m_editing = false;
    bool m_new = false;
};

} // namespace qv
