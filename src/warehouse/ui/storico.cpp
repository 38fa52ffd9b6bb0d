#include "warehouse/ui/storico.h"

#include "ui_storico.h"

#include "frame/programstate.h"
#include "warehouse/ui/storicomodel.h"
#include "warehouse/warehousesearch.h"

#include <QHeaderView>
#include <QItemSelectionModel>

namespace qv {

Storico::Storico(QWidget* parent)
    : EditingWindow(EditingSpec{}, parent)
    , ui(std::make_unique<Ui::Storico>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("storico"));
    state().FORM_CORRENTE = this;
    setCloseGuard(false);

    m_model = new StoricoModel(this);
    QTableView* grid = ui->MOV_ARTICOLO_MAG;
    grid->setModel(m_model);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setStretchLastSection(false);
    // Design widths; the remembered ones replace them at activation.
    const int widths[] = {100, 240, 100, 110, 270, 125};
    for (int c = 0; c < int(std::size(widths)); ++c)
        grid->setColumnWidth(c, widths[c]);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { rigaScelta(current.row()); });
    connect(ui->trova, &QLineEdit::textEdited, this, &Storico::cerca);

    setupEditing();
    cerca(QString());
}

Storico::~Storico() = default;

void Storico::cerca(const QString& text)
{
    const RecordSource r = historySearch(text);
    m_model->setRecordSource(motoreDb().database(), r.sql, r.params);
    apriOrigine(r.sql, r.params);
    statoPulsantiIniziale();
}

void Storico::onActivated()
{
    cerca(ui->trova->text());
    EditingWindow::onActivated();
}

void Storico::onElimina()
{
    if (!cancellaRecord())
        return;
    // The grid reads the lines again; the following line (or the new last one) is current.
    m_model->reload();
    recordMostrato();
}

void Storico::recordMostrato()
{
    const RecordSet& ds = motoreDb();
    const int row = ds.bof() || ds.eof() ? -1 : ds.position();
    QTableView* grid = ui->MOV_ARTICOLO_MAG;
    m_selecting = true;
    if (row < 0 || row >= m_model->rowCount()) {
        grid->selectionModel()->clearSelection();
    } else {
        const QModelIndex idx = m_model->index(row, 0);
        grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid->scrollTo(idx);
    }
    m_selecting = false;
}

void Storico::rigaScelta(int row)
{
    if (m_selecting || row < 0)
        return;
    if (motoreDb().position() == row)
        return;
    motoreDb().setPosition(row);
    mostraRecord();
}

} // namespace qv
