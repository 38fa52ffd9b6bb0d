#include "warehouse/ui/storico.h"

#include "ui_storico.h"

#include "frame/editing/navigation.h"
#include "frame/programstate.h"
#include "platform/messages.h"
#include "warehouse/ui/boxhelpers.h"
#include "warehouse/warehousesearch.h"
#include "warehouse/ui/storicomodel.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTimer>

namespace qv {

Storico::Storico(QWidget* parent)
    : EditingWindow(EditedTable{}, parent)
    , ui(std::make_unique<Ui::Storico>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("storico"));
    state().FORM_CORRENTE = this;
    setCloseGuard(false);
    m_logTimes = qEnvironmentVariableIsSet("QUARVELLO_DEBUG_TIMING");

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

    // The lines of a common text may all arrive after the search returned: the first one
    // becomes current then, and the buttons follow.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] {
        if (rigaCorrente() < 0 && m_model->rowCount() > 0 && motoreDb().editMode() == RecordSet::EditMode::None) {
            vaiARiga(0);
            statoPulsantiIniziale();
        }
    });

    m_pausa = new QTimer(this);
    m_pausa->setSingleShot(true);
    m_pausa->setInterval(kPausaRicercaMs);
    connect(m_pausa, &QTimer::timeout, this, [this] { cerca(ui->trova->text()); });
    connect(ui->trova, &QLineEdit::textEdited, this, [this] {
        if (m_logTimes)
            m_fromKey.start();
        m_pausa->start(); // a key restarts the wait: only the last text is searched
    });
    connect(ui->trova, &QLineEdit::returnPressed, this, &Storico::ricercaInAttesa);
    ui->trova->setMaxLength(kWarehouseSearchLength);

    setupEditing();
    // The navigation moves in the grid's lines, not in the data source of the current line.
    const std::pair<const char*, void (Storico::*)()> nav[] = {
        {"prim", &Storico::primo}, {"indietro", &Storico::precedente}, {"avanti", &Storico::successivo},
        {"ult", &Storico::ultimo}};
    for (const auto& [name, slot] : nav) {
        if (QAbstractButton* b = recordButton(QString::fromLatin1(name))) {
            disconnect(b, &QAbstractButton::clicked, this, nullptr);
            connect(b, &QAbstractButton::clicked, this, slot);
        }
    }
}

Storico::~Storico() = default;

void Storico::ricercaInAttesa()
{
    if (m_pausa->isActive()) {
        m_pausa->stop();
        cerca(ui->trova->text());
    }
}

void Storico::cerca(const QString& text)
{
    m_pausa->stop();
    QElapsedTimer t;
    t.start();
    Database* db = motoreDb().database() ? motoreDb().database() : state().DB_PRINCIPALE;
    const bool ok = m_model->search(db, text);
    const double searchMs = double(t.nsecsElapsed()) / 1e6;
    vaiARiga(m_model->rowCount() > 0 ? 0 : -1);
    statoPulsantiIniziale();
    // The empty grid of a search that could not run is not "nothing found": the user is told why.
    if (!ok && !m_model->error().isEmpty())
        msg().error(ricercaNonEseguita(m_model->error()));
    if (m_logTimes) {
        const double fromKey = m_fromKey.isValid() ? double(m_fromKey.nsecsElapsed()) / 1e6 : -1;
        qInfo("storico: \"%s\": %d righe, ricerca %.1f ms, griglia pronta %.1f ms, dal tasto %.1f ms",
              qPrintable(text), m_model->rowCount(), searchMs, double(t.nsecsElapsed()) / 1e6, fromKey);
        m_fromKey.invalidate();
    }
}

void Storico::onActivated()
{
    // Activation shows the lines again, with the text still in the box.
    cerca(ui->trova->text());
    EditingWindow::onActivated();
    ui->trova->setFocus();
}

int Storico::rigaCorrente() const
{
    return ui->MOV_ARTICOLO_MAG->currentIndex().row();
}

void Storico::vaiARiga(int row)
{
    QTableView* grid = ui->MOV_ARTICOLO_MAG;
    m_selecting = true;
    if (row < 0 || row >= m_model->rowCount()) {
        grid->selectionModel()->clearSelection();
        grid->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        row = -1;
    } else {
        const QModelIndex idx = m_model->index(row, 0);
        grid->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        grid->scrollTo(idx);
    }
    m_selecting = false;
    apriLinea(row);
}

// The window's data source holds the line of that grid row only.
void Storico::apriLinea(int row)
{
    const RecordSource line = historyLine(m_model->rowId(row));
    apriOrigine(line.sql, line.params);
}

void Storico::rigaScelta(int row)
{
    if (m_selecting || row < 0)
        return;
    if (motoreDb().editMode() != RecordSet::EditMode::None)
        return;
    apriLinea(row);
}

void Storico::primo()
{
    if (m_model->rowCount() > 0)
        vaiARiga(0);
}

void Storico::precedente()
{
    if (m_model->rowCount() == 0)
        return;
    const int row = rigaCorrente();
    if (row <= 0)
        beep();
    vaiARiga(qMax(0, row - 1));
}

void Storico::successivo()
{
    if (m_model->rowCount() == 0)
        return;
    const int row = rigaCorrente();
    while (row + 1 >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    if (row + 1 >= m_model->rowCount()) {
        beep();
        vaiARiga(m_model->rowCount() - 1);
        return;
    }
    vaiARiga(row + 1);
}

void Storico::ultimo()
{
    m_model->fetchAll();
    if (m_model->rowCount() > 0)
        vaiARiga(m_model->rowCount() - 1);
}

void Storico::onElimina()
{
    const int row = rigaCorrente();
    if (row < 0 || !cancellaRecord())
        return;
    // The line leaves the grid; the following line (or the new last one) is current.
    m_model->removeLine(row);
    while (row >= m_model->rowCount() && m_model->canFetchMore())
        m_model->fetchMore();
    vaiARiga(qMin(row, m_model->rowCount() - 1));
    statoPulsantiIniziale();
}

} // namespace qv
