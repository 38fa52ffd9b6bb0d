#pragma once
// The article history window "storico" ("Movimenti per articolo"): the lines of the stock
// history in a grid whose column widths are remembered, a search box, navigation and the
// delete of one line. It asks nothing when it closes.
//
// The grid's model holds the lines found; the window's data source holds only the current
// line (the one "Elimina" deletes). While the user types, each key restarts a short timer and
// the search runs once when the typing pauses (or at Enter).

#include "frame/ui/editingwindow.h"

#include <QElapsedTimer>
#include <memory>

class QTimer;

namespace Ui {
class Storico;
}

namespace qv {

class StoricoModel;

class Storico : public EditingWindow {
    Q_OBJECT
public:
    explicit Storico(QWidget* parent = nullptr);
    ~Storico() override;

    // The lines whose code, descriptions, price, supplier code, location, reason, date,
    // minimum or initial quantity begin with the text (all lines for an empty text); the first
    // one becomes current.
    void cerca(const QString& text);

    // How long the search waits after a key before it runs.
    static constexpr int kPausaRicercaMs = 100;

protected:
    void onActivated() override;
    void onElimina() override;

private:
    void rigaScelta(int row);
    void apriLinea(int row);
    void vaiARiga(int row);
    int rigaCorrente() const;
    void primo();
    void precedente();
    void successivo();
    void ultimo();
    void ricercaInAttesa();

    std::unique_ptr<Ui::Storico> ui;
    StoricoModel* m_model = nullptr;
    QTimer* m_pausa = nullptr;
    bool m_selecting = false;
    // QUARVELLO_DEBUG_TIMING set: the time from the last key to the filled grid is logged.
    bool m_logTimes = false;
    QElapsedTimer m_fromKey;
};

} // namespace qv
