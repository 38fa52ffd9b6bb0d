#pragma once
// The read-only lists of the stock records, MAGAZZINO menu.
//
// ElencoMagazzino is what the two windows share: a grid over the rows a list reads, re-read
// every time the window becomes active, with the navigation buttons "<<", "<", ">", ">>"
// (disabled while the list is empty; stepping past either end beeps and stays) and column
// widths remembered in quarvello.ini. It never writes to the archive.
//
// Avvisa ("AVVISA", "Articoli fine scorta") lists the articles that ask to be warned and have
// fallen below their minimum stock (warehouse/stocklists.h says how the quantities compare).

#include "frame/ui/workwindow.h"
#include "platform/database.h"
#include "warehouse/stocklists.h"

#include <memory>

class QAbstractButton;
class QTableView;

namespace Ui {
class Avvisa;
}

namespace qv {

class SqlRowsModel;

class ElencoMagazzino : public WorkWindow {
    Q_OBJECT
public:
    int righe() const;
    int rigaCorrente() const; // -1 when the list is empty
    // Reads the list again; the current row stays where it was when it still exists.
    void aggiorna();
    void muovi(ListMove move);

protected:
    explicit ElencoMagazzino(QWidget* parent = nullptr);
    // Wires the grid and the four navigation buttons of the window's form.
    void collega(QTableView* grid, QAbstractButton* prim, QAbstractButton* indietro, QAbstractButton* avanti,
                 QAbstractButton* ult);
    // The rows of the list, read from the archive.
    virtual SqlRows leggi(Database& db) = 0;
    void onActivated() override;
    bool queryClose() override;

private:
    void vaiARiga(int row);

    SqlRowsModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QList<QAbstractButton*> m_nav;
    bool m_columnsRestored = false;
};

class Avvisa : public ElencoMagazzino {
    Q_OBJECT
public:
    explicit Avvisa(QWidget* parent = nullptr);
    ~Avvisa() override;

protected:
    SqlRows leggi(Database& db) override { return reorderList(db); }

private:
    std::unique_ptr<Ui::Avvisa> ui;
};

} // namespace qv
