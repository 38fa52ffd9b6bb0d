#pragma once
// The base of the document windows (quote, invoice, delivery note, deferred invoice): the row
// grid and its cell editor, the article grid with its search box and the five price-list
// buttons, the operations grid, labour rows from the hours at the hourly rate, free rows, row
// delete, the VAT slot buttons and the totals area. The derived window builds these parts in
// its .ui file, hands them over with setupComposition(), and keeps its own steps, customer and
// record commands.
//
// Every change goes to the window's DocumentDraft (documents/draft.h), which recomputes the
// totals; the base shows what comes back. A derived window is told after each change
// (rowsChanged) and after each computation (totalsShown).

#include "documents/draft.h"
#include "frame/parameters/parametersstore.h"
#include "frame/ui/workwindow.h"

#include <QPointer>

#include <array>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QTableView;

namespace qv {

class RowGrid;
class SqlRowsModel;
class TotalsPanel;

struct DocumentParts {
    RowGrid* grid = nullptr;                          // FISCALE with its editor edita
    TotalsPanel* totals = nullptr;                    // iv1..iv4, the slots and the totals
    QTableView* articles = nullptr;                   // the article grid
    QLineEdit* articleSearch = nullptr;               // TR_ARTICOLI
    std::array<QAbstractButton*, 5> priceLists{};     // l1 .. l5
    QTableView* operations = nullptr;                 // the operations grid
    QAbstractButton* addRow = nullptr;                // aggiungi
    QAbstractButton* removeRow = nullptr;             // menoriga
    QAbstractButton* labour = nullptr;                // manopera
    QLineEdit* hours = nullptr;                       // ore
    QWidget* hoursCaption = nullptr;                  // "X Ore di manodopera"
    QLabel* hourlyRateShown = nullptr;                // t_oraria
    QLineEdit* hourlyRate = nullptr;                  // tarif_ora
    QLineEdit* discount = nullptr;                    // sconto_tot (quotes only)
    bool operationsOnClick = false;                   // a single click adds an operation (delivery notes)
};

class DocumentWindow : public WorkWindow {
    Q_OBJECT
public:
    explicit DocumentWindow(TotalsOptions options, QWidget* parent = nullptr);
    ~DocumentWindow() override;

    DocumentDraft& draft() { return m_draft; }
    const DocumentDraft& draft() const { return m_draft; }
    const Parameters& parameters() const { return m_params; }

    // ELABORA: recomputes the rows and the totals and shows them.
    void elabora();

    // ---- the ways of adding a row (each appends after the last row and makes it current) ---
    // A double-click on line `line` of the article grid.
    void aggiungiArticolo(int line);
    // A double-click on line `line` of the operations grid.
    void aggiungiOperazione(int line);
    // "Manodopera": a labour row waiting for its hours.
    void aggiungiManodopera();
    // "Aggiungi riga": a free row.
    void aggiungiRiga();
    // "Cancella riga": asks, then removes the current row.
    void cancellaRiga();
    // l1 .. l5 (list 0 .. 4) on the current row.
    void applicaListino(int list);
    // A click on iv1 .. iv4 (slot 0 .. 3).
    void scegliAliquota(int slot);
    // The article search box: lists the articles whose code or description begins with text.
    void cercaArticoli(const QString& text);

    // Whether an "Iva %" cell was double-clicked (from then on a click on a rate also changes
    // the current row).
    bool segnoCellaIva() const { return m_rateCellMark; }

protected:
    // Hands the parts over and connects them.
    void setupComposition(const DocumentParts& parts);
    const DocumentParts& parts() const { return m_parts; }

    // Reads the parameters, the VAT slot rates, the operations and the articles (activation).
    void caricaCataloghi();
    // Empties the rows and the totals (a new or cancelled document).
    void svuotaRighe();
    // Shows the draft as it stands: rows, slots, totals, chosen slot.
    void mostraDocumento();
    // Closing: the grid columns are saved; while the window has an operation in progress the
    // close question is asked (Enter answers No); No keeps the window and sets SALTA_CLIC.
    bool chiusuraConfermata();
    // "Note": opens the notes panel in front with the focus in its box (the button reads
    // "Chiudi"), or closes it (the button reads "Note").
    void alternaNote(QWidget* panel, QAbstractButton* button, QWidget* box);
    // Enables or disables the row grids, the row commands and the price lists together.
    void abilitaComposizione(bool on);
    // The rate a new row gets: in a quote an article keeps its own (or none), the other rows the
    // chosen slot's; an invoice gives every new row the chosen slot's rate.
    virtual std::optional<Decimal> aliquotaNuovaRiga(const DocumentRow& row) const { return row.rate; }
    // Whether a typed cell also gives its row the chosen slot's rate (the invoice's rows do).
    virtual bool cellaPrendeAliquotaScelta() const { return false; }
    // A row was just added from the article grid (the invoice checks the stock).
    virtual void articoloAggiunto(int /*row*/) {}
    // The text a typed cell takes: the invoice caps a quantity at the stock present.
    virtual QString testoCella(int /*row*/, RowColumn /*column*/, const QString& text) { return text; }
    // The quantity as the grid shows it (a delivery note writes "03").
    virtual QString testoQuantita(const DocumentRow& row) const { return row.quantityText(); }
    // A click on a rate has just written it into a row (the deferred invoice prices every row
    // from the list again).
    virtual void aliquotaRigaScelta(int /*row*/) {}
    // Rows may be added and deleted (the invoice forbids it for a document only shown).
    virtual bool righeModificabili() const { return true; }
    // After every change of the rows ("Salva" becomes possible).
    virtual void rowsChanged() {}
    // After every computation shown.
    virtual void totalsShown() {}
    // The document total as shown (t_documento), empty when none.
    QString totaleMostrato() const;

private:
    void cellaModificata(int row, int column, const QString& text);
    void oreDigitate(const QString& text);
    void scontoConfermato();
    void aggiornaSuggerimentiListini();
    void nascondiOre();
    int appendAndShow(const DocumentRow& row);

    DocumentDraft m_draft;
    DocumentParts m_parts;
    Parameters m_params;
    SqlRowsModel* m_articleModel = nullptr;
    SqlRowsModel* m_operationModel = nullptr;
    bool m_rateCellMark = false;
    QString m_lastError;
};

} // namespace qv
