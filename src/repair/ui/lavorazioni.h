#pragma once
// The jobs window ("Lavorazioni"): one collaborator's commitments with their day of the week
// and a lamp of the state's colour; the state panel stores a new state at once, the delete
// button deletes the row's commitment after its question, "Comp.Fatt" hands a closed one to
// invoicing, "Mostra tutto" lists every commitment and prints the list.
//
// Every row of `TV` keeps its commitment in its item data (repair/jobs.h): the commands act on
// the record of the row, never on its text.

#include "frame/ui/workwindow.h"
#include "repair/jobs.h"

#include <memory>
#include <optional>

namespace Ui {
class Lavorazioni;
}

class QFontMetrics;
class QPushButton;

namespace qv {

class SqlRowsModel;

class Lavorazioni : public WorkWindow {
    Q_OBJECT
public:
    // The data roles of a row's text cell (column 2 of TV).
    static constexpr int kRoleNumero = Qt::UserRole;          // int: NRO
    static constexpr int kRoleImpegno = Qt::UserRole + 1;     // Impegno: the whole record
    static constexpr int kRoleIdPreventivo = Qt::UserRole + 2; // QString: the quote's ID, trimmed
    static constexpr int kRoleVisita = Qt::UserRole + 3;      // bool: a maintenance visit
    static constexpr int kRoleImporto = Qt::UserRole + 4;     // QString: IMPORTO as stored
    // The lamp's colour (column 0), invalid for a state letter that is none of S, I, C.
    static constexpr int kRoleLampada = Qt::UserRole;

    explicit Lavorazioni(QWidget* parent = nullptr);
    ~Lavorazioni() override;

    // A click on line `row` of "Elenco Collaboratori".
    void scegliCollaboratore(int row);
    // A click on row `row` (0-based) of TV.
    void scegliRiga(int row);
    // The state panel.
    void scegliStato(StatoLavori stato);
    // The delete button, with its question.
    void elimina();
    // "Comp.Fatt" of row `row`.
    void compilaFattura(int row);
    // "Mostra tutto", "Nascondi", "Stampa".
    void mostraTutto();
    void nascondi();
    void stampa();
    // The "Comp.Fatt" button of row `row`.
    QPushButton* pulsanteFattura(int row) const;

    // A row's text as its cell of `width` pixels shows it. The fixed-pitch line runs wider than
    // the view on a screen 1280 pixels wide: what gives way is the middle of its note (the 50
    // characters before the quote's mark " °"), so the number, the date, the customer, the
    // quote's code and the amount stay in view; a row that does not fit even without its note
    // loses its middle.
    static QString testoVisibile(const QString& text, const QFontMetrics& fm, int width);

signals:
    // "Comp.Fatt" has handed this request to the invoice window.
    void fatturaChiesta(const qv::FatturaDaLavorazione& richiesta);

protected:
    void onActivated() override;

private:
    void riempiCollaboratori();
    void riempiRighe(bool avvisa);
    void mostraRiga(int row, const RigaLavorazione& r);
    void aggiornaPannelloStato(const std::optional<StatoLavori>& stato);
    void nascondiComandiRiga();
    std::optional<Impegno> impegnoDellaRiga(int row) const;

    std::unique_ptr<Ui::Lavorazioni> ui;
    SqlRowsModel* m_tutto = nullptr;
    std::optional<Collaboratore> m_collaboratore;
    int m_rigaScelta = -1;
    QString m_titolo;   // "Impegni di ..." of the collaborator chosen
};

} // namespace qv
