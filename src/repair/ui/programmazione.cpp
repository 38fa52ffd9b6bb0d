#include "repair/ui/programmazione.h"

#include "ui_programmazione.h"

#include "documents/quotestore.h"
#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/taborder.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/ui/sqlrowsmodel.h"

#include <QAbstractListModel>
#include <QHeaderView>
#include <QTimer>

namespace qv {

// A list of records, each shown as one line of text. The line is made when the view draws
// it, so a list of a hundred thousand visits costs its records, not its texts; the record
// itself is the line's data (Qt::UserRole).
template <class T> class RecordLines : public QAbstractListModel {
public:
    using TextOf = QString (*)(const T&);
    RecordLines(TextOf textOf, QObject* parent) : QAbstractListModel(parent), m_textOf(textOf) {}

    void setRecords(std::vector<T> records)
    {
        beginResetModel();
        m_records = std::move(records);
        endResetModel();
    }
    const T* at(int row) const { return row >= 0 && size_t(row) < m_records.size() ? &m_records[size_t(row)] : nullptr; }

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const T* r = at(index.row());
        if (!r)
            return {};
        if (role == Qt::DisplayRole)
            return m_textOf(*r);
        if (role == Qt::UserRole)
            return QVariant::fromValue(*r);
        return {};
    }

private:
    TextOf m_textOf;
    std::vector<T> m_records;
};

namespace {

template <class C> auto asVector(const C& list)
{
    return std::vector<typename C::value_type>(list.begin(), list.end());
}

} // namespace

Programmazione::Programmazione(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Programmazione>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("programmazione"));
    setWindowTitle(QStringLiteral("Programmazione"));

    m_preventivi = new RecordLines<QuoteSummary>(&lineaPreventivoPianificazione, this);
    m_collaboratori = new RecordLines<Collaboratore>(&lineaCollaboratorePianificazione, this);
    m_visite = new RecordLines<VisitaImpegno>(&lineaVisita, this);
    m_griglia = new SqlRowsModel(this);
    ui->Listaprev->setModel(m_preventivi);
    ui->Lista->setModel(m_collaboratori);
    ui->Listaperiodici->setModel(m_visite);
    ui->DBGrid1->setModel(m_griglia);

    // The grid never measures its rows: tens of thousands of commitments open at once.
    ui->DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->DBGrid1->verticalHeader()->setDefaultSectionSize(ui->DBGrid1->fontMetrics().height() + 6);
    ui->DBGrid1->verticalHeader()->hide();
    ui->DBGrid1->horizontalHeader()->setStretchLastSection(true);

    // What comes and goes keeps its room.
    for (QWidget* w : {static_cast<QWidget*>(ui->BASE_TOTALI), static_cast<QWidget*>(ui->label)}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    ui->BASE_TOTALI->hide();
    ui->label->setText(etichettaVisiteOdierne(QDate::currentDate()));
    ui->LABEL_DATA->setMinimumHeight(ui->LABEL_DATA->fontMetrics().height());

    // A line is chosen by a click or by Enter: a list that takes the focus makes its first
    // line current by itself, and that chooses nothing.
    const std::pair<QListView*, void (Programmazione::*)(int)> lists[] = {{ui->Listaprev, &Programmazione::scegliPreventivo},
                                                                          {ui->Lista, &Programmazione::scegliCollaboratore},
                                                                          {ui->Listaperiodici, &Programmazione::scegliVisita}};
    for (const auto& [view, choose] : lists) {
        connect(view, &QAbstractItemView::clicked, this, [this, choose](const QModelIndex& i) { (this->*choose)(i.row()); });
        connect(view, &QAbstractItemView::activated, this, [this, choose](const QModelIndex& i) { (this->*choose)(i.row()); });
    }
    connect(ui->aggiungi, &QPushButton::clicked, this, &Programmazione::aggiungi);
    ordinaTabulazione(this);
}

Programmazione::~Programmazione() = default;

void Programmazione::onActivated()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    const bool oggi = msg().show(QStringLiteral("S= Visualizza Odierno, N= Visualizza Tutto"), MsgIcon::Question,
                                 MsgButtons::YesNo)
                      == MsgAnswer::Yes;
    if (!esistonoCollaboratori(*db)) {
        msg().warning(QStringLiteral("Per proseguire è necessario caricare i Collaboratori"));
        if (MainWindow* mw = MainWindow::instance())
            QTimer::singleShot(0, mw, [mw] { mw->openWindow(QStringLiteral("COLLABORATORI")); });
        return;
    }
    aggiorna(oggi ? VisiteDaMostrare::Oggi : VisiteDaMostrare::Tutte);
}

void Programmazione::aggiorna(VisiteDaMostrare quali)
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    // The lists are read again: what was chosen in them is no longer chosen, the collaborator
    // aside, who stays until the window closes.
    riempiGriglia();
    m_preventivi->setRecords(QuoteStore(*db).list());
    m_collaboratori->setRecords(asVector(elencoCollaboratori(*db)));
    m_visite->setRecords(visiteManutenzione(*db, quali, QDate::currentDate()));
    ui->label->setText(etichettaVisiteOdierne(QDate::currentDate()));
    ui->label->setVisible(quali == VisiteDaMostrare::Oggi);
    dimenticaPreventivo();
    dimenticaVisita();
    if (m_scelta.collaboratore) {
        for (int r = 0; r < m_collaboratori->rowCount(); ++r)
            if (m_collaboratori->at(r)->codice.trimmed() == m_scelta.collaboratore->codice.trimmed()) {
                const QSignalBlocker block(ui->Lista->selectionModel());
                ui->Lista->setCurrentIndex(m_collaboratori->index(r));
                break;
            }
    }
}

void Programmazione::riempiGriglia()
{
    m_griglia->setRows(grigliaImpegniPianificazione(*state().DB_PRINCIPALE),
                       {QStringLiteral("Collaboratore"), QStringLiteral("Data consegna"), QStringLiteral("Cliente"),
                        QStringLiteral("Note")});
    ui->DBGrid1->setColumnWidth(0, 200);
    ui->DBGrid1->setColumnWidth(1, 100);
    ui->DBGrid1->setColumnWidth(2, 220);
}

void Programmazione::scegliPreventivo(int row)
{
    const QuoteSummary* q = m_preventivi->at(row);
    if (!q)
        return;
    m_scelta.preventivo = q->name;
    const DettaglioPreventivo d = dettaglioPreventivo(*q);
    ui->nominativo->setText(d.nominativo);
    ui->indx->setText(d.indirizzo);
    ui->tott->setText(d.totale);
    ui->d_cons->setText(d.dataConsegna);
    ui->d_doc->setText(d.dataDocumento);
    ui->BASE_TOTALI->show();
}

void Programmazione::scegliCollaboratore(int row)
{
    if (const Collaboratore* c = m_collaboratori->at(row))
        m_scelta.collaboratore = *c;
}

void Programmazione::scegliVisita(int row)
{
    const VisitaImpegno* v = m_visite->at(row);
    if (!v)
        return;
    m_scelta.visita = *v;
    ui->LABEL_DATA->setText(etichettaDataPrenotazione(*v));
}

void Programmazione::dimenticaPreventivo()
{
    m_scelta.preventivo.reset();
    ui->Listaprev->selectionModel()->clear();
    ui->BASE_TOTALI->hide();
}

void Programmazione::dimenticaVisita()
{
    m_scelta.visita.reset();
    ui->Listaperiodici->selectionModel()->clear();
    ui->LABEL_DATA->clear();
}

void Programmazione::aggiungi()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    const EsitoAggiungi e = aggiungiImpegni(*db, m_scelta);
    if (!e.avviso.isEmpty())
        msg().warning(e.avviso);
    if (!e.errore.isEmpty())
        msg().error(e.errore);
    if (e.dimenticaPreventivo)
        dimenticaPreventivo();
    if (e.dimenticaVisita)
        dimenticaVisita();
    if (!e.numeri.isEmpty()) {
        riempiGriglia();
        ui->DBGrid1->scrollToBottom();
    }
}

} // namespace qv
