#pragma once
// The stock list window "ListA" (caption "Elenco articoli", title "Elenco articoli di
// magazzino"): every stock record with its price, the navigation of ElencoMagazzino, and the
// list on paper.
//
// - "Stampa" (STP): with no printer installed "Nessuna stampante installata!"; otherwise the
//   list read afresh (code, description, price) on pages the size of the program's printer,
//   one print job.
// - "Anteprima" (SSCommand1): the list with the extended description as well, shown in the
//   print preview "video".
// - "Salva PDF": the printed list written into a PDF file on A4, replaced in one step.
// Every print uses the print font of caratteri.cfg, read again each time.

#include "platform/drawing/recordingsurface.h"
#include "warehouse/ui/avvisa.h"

#include <functional>

namespace Ui {
class Lista;
}

namespace qv {

class Lista : public ElencoMagazzino {
    Q_OBJECT
public:
    explicit Lista(QWidget* parent = nullptr);
    ~Lista() override;

    void stampa();
    void anteprima();
    void salvaPdf();

protected:
    SqlRows leggi(Database& db) override { return stockList(db); }

private:
    std::unique_ptr<Ui::Lista> ui;
};

} // namespace qv
