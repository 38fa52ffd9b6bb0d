#include "masterdata/ui/cli_lista.h"

#include "ui_cli_lista.h"

#include "frame/parameters/parametersstore.h"
#include "frame/programstate.h"
#include "platform/ui/sqlrowsmodel.h"

#include <QHeaderView>
#include <QTableView>

namespace qv {

using customers::PickerOrder;

CliLista::CliLista(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Cli_lista>())
{
    ui->setupUi(this);
    m_model = new SqlRowsModel(this);
    ui->DBclienti->setModel(m_model);
    setObjectName(QStringLiteral("Cli_lista"));
    setWindowTitle(QStringLiteral("Elenco Clienti"));
    setModal(true);
    setFixedSize(size());
    ui->DBclienti->verticalHeader()->hide();
    ui->DBclienti->horizontalHeader()->setStretchLastSection(true);

    if (Database* db = state().DB_PRINCIPALE)
        m_discounts = customers::presetDiscounts(loadParameters(*db));
    connect(ui->ordname, &QPushButton::clicked, this, [this] { elenca(PickerOrder::Cognome); });
    connect(ui->ordcogn, &QPushButton::clicked, this, [this] { elenca(PickerOrder::Nome); });
    connect(ui->ordreg, &QPushButton::clicked, this, [this] { elenca(PickerOrder::RagioneSociale); });
    connect(ui->ordloc, &QPushButton::clicked, this, [this] { elenca(PickerOrder::Citta); });
    connect(ui->DBclienti, &QTableView::clicked, this, [this](const QModelIndex& i) { scegli(i.row()); });
    elenca();
}

CliLista::~CliLista() = default;

void CliLista::elenca(PickerOrder order)
{
    Database* db = state().DB_PRINCIPALE;
    m_model->setRows(db ? customers::pickerRows(*db, order) : SqlRows{}, customers::pickerColumns());
    ui->DBclienti->resizeColumnsToContents();
}

int CliLista::righe() const
{
    return m_model->rowCount();
}

customers::PickedCustomer CliLista::cliente(int row) const
{
    return customers::pickedFromRow(m_model->rows().rows.at(size_t(row)));
}

void CliLista::scegli(int row)
{
    if (row >= 0 && row < righe())
        emit clienteScelto(cliente(row));
}

} // namespace qv
