#pragma once
// What the three windows of the books share: an editing window over one table in table order,
// with a grid above its boxes that shows every record of motore_db. The grid row of the current
// record is selected; a click on a row makes that record current. The grid is read again at
// every activation and after every save and delete (never appended to), and is disabled while a
// record is being entered or modified.

#include "frame/ui/editingwindow.h"

#include <functional>

class QTableView;

namespace qv {

class SqlRowsModel;

class BookWindow : public EditingWindow {
    Q_OBJECT
public:
    QTableView* grid() const { return m_grid; }
    // Reads the grid again from the archive and selects the current record's row.
    void aggiornaGriglia();

protected:
    BookWindow(EditedTable declaration, QWidget* parent);
    // The grid and the rows it shows, in the order of motore_db (the table's order).
    void collegaGriglia(QTableView* grid, std::function<SqlRows(Database&)> rows, const QStringList& headings);
    // Enables or disables the controls that only work while a record is entered or modified.
    virtual void modoModifica(bool editing) { Q_UNUSED(editing); }

    void recordMostrato() override;
    void onActivated() override;
    void onNuovo() override;
    void onModifica() override;
    void onSalva() override;
    void onAnnulla() override;
    void onElimina() override;
    void annullaPerChiusura() override;

private:
    void seguiOperazione();

    QTableView* m_grid = nullptr;
    SqlRowsModel* m_model = nullptr;
    std::function<SqlRows(Database&)> m_rows;
    QStringList m_headings;
    bool m_selecting = false;
    bool m_columnsFitted = false;
    bool m_activatedOnce = false;
};

} // namespace qv
