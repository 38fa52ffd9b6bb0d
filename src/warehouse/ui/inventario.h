#pragma once
// The inventory window "inventario": every stock record valued at the weighted average price of
// its loads, on the cost ("Aggiorna al Costo") or the sale basis ("Aggiorna a Vendita"), shown
// as the pages of the listing in a scrolling area, with the selling value of the stock in
// "Importo Totale". Each "Stampa" reads the archive again and shows the listing of its basis in
// the print preview, from which it is printed landscape or saved as PDF. "Grafico" shows the
// quantities in stock as a bar chart in place of the listing; "Stampa Grafico" prints it.
// The window reads and never writes.

#include "frame/ui/workwindow.h"
#include "platform/drawing/recordingsurface.h"
#include "warehouse/inventory.h"

#include <memory>

class QStackedLayout;

namespace Ui {
class Inventario;
}

namespace qv {

class ListingSheets;
class PrintPreviewPage;

class Inventario : public WorkWindow {
    Q_OBJECT
public:
    explicit Inventario(QWidget* parent = nullptr);
    ~Inventario() override;

    // Builds the listing of the basis from the archive and shows it.
    void aggiorna(InventoryBasis basis);
    // The listing of the basis, read afresh, in the print preview.
    void stampa(InventoryBasis basis);

    const Inventory& inventario() const { return m_inventory; }
    // The pages shown in the listing area, and the chart's page (drawn when first shown).
    int numeroPagine() const;
    RecordedPage pagina(int index) const;
    const RecordedPage& paginaGrafico() const;
    // The chart in landscape pages, as it prints.
    QList<RecordedPage> pagineGrafico() const;

protected:
    void onActivated() override;

private:
    void mostraGrafico(bool on);
    bool leggi(InventoryBasis basis, Inventory& into);
    // The print preview of landscape pages, from which they are printed or saved as PDF.
    void anteprimaOrizzontale(const QList<RecordedPage>& pages);

    std::unique_ptr<Ui::Inventario> ui;
    Inventory m_inventory;
    ListingSheets* m_sheets = nullptr;
    PrintPreviewPage* m_chartPage = nullptr;
    bool m_chartDrawn = false;
    QStackedLayout* m_chartButtons = nullptr;
};

} // namespace qv
