#pragma once
// The sales-analysis window `VENDITE` ("Analisi Vendite"): the issued invoices, tax receipts and
// deferred invoices of a range of days (`partenza`, `arrivo`, both included) as a bar chart, one
// bar per document, with the number of days, the total, the average and the number of sales.
// "Stampa" shows chart and figures in the print preview, from which they are printed or saved
// as PDF. It never writes to the archive.

#include "frame/ui/workwindow.h"
#include "sales/salesfigures.h"

#include <memory>

namespace Ui {
class VENDITE;
}

namespace qv {

class PrintPreviewPage;

class Vendite : public WorkWindow {
    Q_OBJECT
public:
    explicit Vendite(QWidget* parent = nullptr);
    ~Vendite() override;

    // The chart as shown on screen.
    PrintPreviewPage* grafico() const { return m_chart; }
    const SalesFigures& figure() const { return m_figures; }

protected:
    void onActivated() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void aggiorna();
    void stampa();
    void mostraGrafico(const BarChart& chart);
    // The chart as high as its panel, however wide its bars make it.
    void adattaGrafico();

    std::unique_ptr<Ui::VENDITE> ui;
    PrintPreviewPage* m_chart = nullptr;
    BarChart m_shownChart;   // drawn again as high as the view whenever the view changes height
    SalesFigures m_figures;
};

} // namespace qv
