#pragma once
// The planning window ("Programmazione"): the stored quotes, the collaborators, the customers'
// maintenance visits (of today or of every day, asked at each activation) and the grid of all
// commitments; "Aggiungi" assigns the chosen quote and/or visit to the chosen collaborator.
//
// Each list is a model over the records it shows (repair/planning.h): a line is chosen by its
// row, and the window keeps the chosen records themselves.

#include "frame/ui/workwindow.h"
#include "repair/planning.h"

#include <memory>

namespace Ui {
class Programmazione;
}

namespace qv {

class SqlRowsModel;
template <class T> class RecordLines;

class Programmazione : public WorkWindow {
    Q_OBJECT
public:
    explicit Programmazione(QWidget* parent = nullptr);
    ~Programmazione() override;

    // Rebuilds the four lists, with the visits of today or of every day.
    void aggiorna(VisiteDaMostrare quali);
    // A click on a line of the quotes, the collaborators, the visits.
    void scegliPreventivo(int row);
    void scegliCollaboratore(int row);
    void scegliVisita(int row);
    // "Aggiungi".
    void aggiungi();
    const SceltaPianificazione& scelta() const { return m_scelta; }

protected:
    void onActivated() override;

private:
    void dimenticaPreventivo();
    void dimenticaVisita();
    void riempiGriglia();

    std::unique_ptr<Ui::Programmazione> ui;
    RecordLines<QuoteSummary>* m_preventivi = nullptr;
    RecordLines<Collaboratore>* m_collaboratori = nullptr;
    RecordLines<VisitaImpegno>* m_visite = nullptr;
    SqlRowsModel* m_griglia = nullptr;
    SceltaPianificazione m_scelta;
};

} // namespace qv
