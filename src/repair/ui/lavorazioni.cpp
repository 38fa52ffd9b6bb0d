#include "repair/ui/lavorazioni.h"

#include "ui_lavorazioni.h"

#include "documents/ui/fatture.h"
#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/taborder.h"
#include "frame/ui/windowregistry.h"
#include "masterdata/ui/registrylistprint.h"
#include "platform/database.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/messages.h"
#include "platform/ui/sqlrowsmodel.h"
#include "repair/jobsprint.h"
#include "repair/planning.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>

namespace qv {

namespace {

// The lamp, then "Comp.Fatt", then the text.
constexpr int kColLampada = 0;
constexpr int kColFattura = 1;
constexpr int kColTesto = 2;

QString css(const QColor& c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The lamp: a filled circle of the state's colour, an empty one for an unknown state.
QIcon lampada(const std::optional<QColor>& colour)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(colour ? QBrush(*colour) : QBrush(Qt::NoBrush));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return QIcon(pm);
}

} // namespace

QString Lavorazioni::testoVisibile(const QString& text, const QFontMetrics& fm, int width)
{
    if (fm.horizontalAdvance(text) <= width)
        return text;
    constexpr int kNota = 50;
    const QChar ellipsis(0x2026);
    const int mark = text.lastIndexOf(QStringLiteral(" °"));
    const int note = mark - kNota;
    if (note < 0)
        return fm.elidedText(text, Qt::ElideMiddle, width);
    // The pitch of the font is not a whole number of pixels: the first guess comes from the
    // average advance, then the note loses one more character until the line fits.
    const double pitch = std::max(1.0, fm.horizontalAdvance(text) / double(text.size()));
    int keep = std::min(kNota - 1, kNota - int((fm.horizontalAdvance(text) - width) / pitch) - 1);
    for (; keep >= 0; --keep) {
        const QString shown = text.left(note + keep) + ellipsis + text.mid(mark);
        if (fm.horizontalAdvance(shown) <= width)
            return shown;
    }
    return fm.elidedText(text.left(note) + ellipsis + text.mid(mark), Qt::ElideMiddle, width);
}

namespace {

// Draws a row's text as testoVisibile() cuts it; the whole text is the cell's tool tip
// whenever it is cut.
class RigaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        const QString text = index.data().toString();
        if (e->type() == QEvent::ToolTip && Lavorazioni::testoVisibile(text, option.fontMetrics, textWidth(option)) != text) {
            QToolTip::showText(e->globalPos(), text, view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(e, view, option, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(o, index);
        o->text = Lavorazioni::testoVisibile(o->text, o->fontMetrics, textWidth(*o));
    }

private:
    static int textWidth(const QStyleOptionViewItem& o)
    {
        // The item's own margins, as the style leaves them around a text.
        return o.rect.width() - 2 * (QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    }
};

void keepRoom(QWidget* w)
{
    QSizePolicy p = w->sizePolicy();
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

} // namespace

Lavorazioni::Lavorazioni(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Lavorazioni>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("lavorazioni"));
    setWindowTitle(QStringLiteral("Lavorazioni"));

    // The rows: the lamp, the text, "Comp.Fatt".
    QTableWidget* tv = ui->TV;
    tv->setColumnCount(3);
    tv->horizontalHeader()->hide();   // until a collaborator is chosen
    tv->verticalHeader()->hide();
    tv->horizontalHeader()->setSectionResizeMode(kColLampada, QHeaderView::Fixed);
    // The text takes the room left and gives way in its note (RigaDelegate).
    tv->horizontalHeader()->setSectionResizeMode(kColTesto, QHeaderView::Stretch);
    tv->setTextElideMode(Qt::ElideNone);
    tv->setItemDelegateForColumn(kColTesto, new RigaDelegate(tv));
    tv->horizontalHeader()->setSectionResizeMode(kColFattura, QHeaderView::Fixed);
    tv->setColumnWidth(kColLampada, 28);
    tv->setColumnWidth(kColFattura, 96);
    tv->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tv->verticalHeader()->setDefaultSectionSize(26);
    tv->setStyleSheet(QStringLiteral("QTableWidget#TV { background-color: %1; }"
                                     " QTableWidget#TV::item:selected { background-color: %2; color: black; }"
                                     // The heading in the rows' fixed-pitch font, over their columns.
                                     " QTableWidget#TV QHeaderView::section { font-family: 'Courier New'; font-size: 9pt;"
                                     " padding-left: 4px; }")
                          .arg(css(coloreRigaNormale()), css(coloreRigaScelta())));
    // The heading row is the header of the text column: it scrolls with the rows.
    tv->setHorizontalHeaderLabels({QString(), QString(), intestazioneLavorazioni()});
    tv->horizontalHeader()->setFont(tv->font());
    tv->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tv->horizontalHeader()->setHighlightSections(false);

    ui->ledInCorso->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 8px;").arg(css(coloreStato(StatoLavori::InCorso))));
    ui->ledDaIniziare->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 8px;").arg(css(coloreStato(StatoLavori::DaIniziare))));
    ui->ledChiusa->setStyleSheet(QStringLiteral("background-color: %1; border-radius: 8px;").arg(css(coloreStato(StatoLavori::Chiusa))));

    m_tutto = new SqlRowsModel(this);
    ui->DBtutto->setModel(m_tutto);
    ui->DBtutto->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->DBtutto->verticalHeader()->setDefaultSectionSize(ui->DBtutto->fontMetrics().height() + 6);
    ui->DBtutto->verticalHeader()->hide();
    ui->DBtutto->horizontalHeader()->setStretchLastSection(true);

    // What comes and goes keeps its room, so nothing moves under the pointer.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->legenda, ui->baseled, ui->canc, ui->stp, ui->nas, ui->label})
        keepRoom(w);
    ui->legenda->hide();
    ui->stp->hide();
    ui->nas->hide();
    nascondiComandiRiga();
    ui->pagine->setCurrentWidget(ui->paginaRighe);

    // A line is chosen by a click or by Enter: a list that takes the focus makes its first
    // line current by itself, and that chooses nothing.
    connect(ui->Lista, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { scegliCollaboratore(ui->Lista->row(it)); });
    connect(ui->Lista, &QListWidget::itemActivated, this, [this](QListWidgetItem* it) { scegliCollaboratore(ui->Lista->row(it)); });
    connect(tv, &QTableWidget::cellClicked, this, [this](int row, int) { scegliRiga(row); });
    connect(tv, &QTableWidget::cellActivated, this, [this](int row, int) { scegliRiga(row); });
    connect(ui->sospeso, &QRadioButton::clicked, this, [this] { scegliStato(StatoLavori::DaIniziare); });
    connect(ui->incorso, &QRadioButton::clicked, this, [this] { scegliStato(StatoLavori::InCorso); });
    connect(ui->concluso, &QRadioButton::clicked, this, [this] { scegliStato(StatoLavori::Chiusa); });
    connect(ui->canc, &QPushButton::clicked, this, &Lavorazioni::elimina);
    connect(ui->tutto, &QPushButton::clicked, this, &Lavorazioni::mostraTutto);
    connect(ui->nas, &QPushButton::clicked, this, &Lavorazioni::nascondi);
    connect(ui->stp, &QPushButton::clicked, this, &Lavorazioni::stampa);
    ordinaTabulazione(this);
}

Lavorazioni::~Lavorazioni() = default;

// ------------------------------------------------------------------ the collaborators

void Lavorazioni::onActivated()
{
    riempiCollaboratori();
    // Coming back (from the invoice window, say), the chosen collaborator's rows are read again.
    if (m_collaboratore)
        riempiRighe(false);
}

void Lavorazioni::riempiCollaboratori()
{
    Database* db = state().DB_PRINCIPALE;
    const QSignalBlocker block(ui->Lista);
    ui->Lista->clear();
    if (!db)
        return;
    for (const Collaboratore& c : elencoCollaboratori(*db)) {
        auto* it = new QListWidgetItem(lineaCollaboratoreLavorazioni(c), ui->Lista);
        it->setData(Qt::UserRole, QVariant::fromValue(c));
        if (m_collaboratore && c.codice.trimmed() == m_collaboratore->codice.trimmed())
            ui->Lista->setCurrentItem(it);
    }
}

void Lavorazioni::scegliCollaboratore(int row)
{
    const QListWidgetItem* it = ui->Lista->item(row);
    if (!it)
        return;
    m_collaboratore = it->data(Qt::UserRole).value<Collaboratore>();
    riempiRighe(true);
}

void Lavorazioni::riempiRighe(bool avvisa)
{
    Database* db = state().DB_PRINCIPALE;
    if (!db || !m_collaboratore)
        return;
    // The state panel and the delete button belong to a row of this list: until one is
    // clicked they are not there.
    nascondiComandiRiga();
    const ElencoLavorazioni e = lavorazioniDelCollaboratore(*db, *m_collaboratore);
    ui->legenda->show();
    m_titolo = e.titolo;
    if (ui->pagine->currentWidget() == ui->paginaRighe)
        ui->label->setText(m_titolo);
    QTableWidget* tv = ui->TV;
    {
        const QSignalBlocker block(tv);
        tv->clearContents();
        tv->setRowCount(int(e.righe.size()));
        tv->horizontalHeaderItem(kColTesto)->setText(e.intestazione);
        tv->horizontalHeader()->show();
        for (int r = 0; r < e.righe.size(); ++r)
            mostraRiga(r, e.righe[r]);
        tv->clearSelection();
        tv->setCurrentCell(-1, -1);
    }
    if (avvisa && e.troppe)
        msg().info(QString::fromUtf8(kMsgTroppeRighe));
}

void Lavorazioni::mostraRiga(int row, const RigaLavorazione& r)
{
    QTableWidget* tv = ui->TV;
    auto* lamp = new QTableWidgetItem(lampada(r.lampada), QString());
    lamp->setData(kRoleLampada, r.lampada ? QVariant(*r.lampada) : QVariant());
    tv->setItem(row, kColLampada, lamp);

    auto* text = new QTableWidgetItem(r.testo);
    text->setData(kRoleNumero, r.impegno.nro);
    text->setData(kRoleImpegno, QVariant::fromValue(r.impegno));
    text->setData(kRoleIdPreventivo, r.impegno.idPreventivoTrimmed());
    text->setData(kRoleVisita, r.impegno.isVisita());
    text->setData(kRoleImporto, r.impegno.importo);
    tv->setItem(row, kColTesto, text);

    // The view shows every cell widget it holds: the button sits in a cell of its own and is
    // shown only for a closed job.
    auto* cell = new QWidget(tv->viewport());
    auto* box = new QHBoxLayout(cell);
    box->setContentsMargins(2, 1, 2, 1);
    auto* fta = new QPushButton(QStringLiteral("Comp.Fatt"), cell);
    fta->setObjectName(QStringLiteral("fta_%1").arg(row + 1));
    fta->setToolTip(QStringLiteral("Compilazione della Fattura\\RF"));
    fta->setAutoDefault(false);
    keepRoom(fta);
    box->addWidget(fta);
    connect(fta, &QPushButton::clicked, this, [this, row] { compilaFattura(row); });
    tv->setCellWidget(row, kColFattura, cell);
    fta->setVisible(r.compilaFattura);
}

QPushButton* Lavorazioni::pulsanteFattura(int row) const
{
    QWidget* cell = ui->TV->cellWidget(row, kColFattura);
    return cell ? cell->findChild<QPushButton*>() : nullptr;
}

void Lavorazioni::nascondiComandiRiga()
{
    m_rigaScelta = -1;
    ui->baseled->hide();
    ui->canc->hide();
}

std::optional<Impegno> Lavorazioni::impegnoDellaRiga(int row) const
{
    const QTableWidgetItem* it = ui->TV->item(row, kColTesto);
    if (!it)
        return std::nullopt;
    return it->data(kRoleImpegno).value<Impegno>();
}

// ------------------------------------------------------------------ a row and its commands

void Lavorazioni::scegliRiga(int row)
{
    const auto imp = impegnoDellaRiga(row);
    if (!imp)
        return;
    m_rigaScelta = row;
    {
        const QSignalBlocker block(ui->TV);
        ui->TV->selectRow(row);
    }
    ui->canc->setText(testoElimina(imp->nro));
    ui->canc->show();
    ui->baseled->show();
    aggiornaPannelloStato(imp->statoSconosciuto ? std::nullopt : std::optional<StatoLavori>(imp->stato));
}

void Lavorazioni::aggiornaPannelloStato(const std::optional<StatoLavori>& stato)
{
    const std::pair<QRadioButton*, StatoLavori> options[] = {{ui->sospeso, StatoLavori::DaIniziare},
                                                             {ui->incorso, StatoLavori::InCorso},
                                                             {ui->concluso, StatoLavori::Chiusa}};
    // The word of the row's state stands out in its colour; the other two are plain.
    for (const auto& [button, s] : options) {
        const bool current = stato == s;
        button->setAutoExclusive(false);
        button->setChecked(current);
        button->setAutoExclusive(true);
        button->setStyleSheet(current ? QStringLiteral("QRadioButton { background-color: %1; color: black; }")
                                            .arg(css(coloreParolaStato(s)))
                                      : QStringLiteral("QRadioButton { color: black; }"));
    }
}

void Lavorazioni::scegliStato(StatoLavori stato)
{
    Database* db = state().DB_PRINCIPALE;
    auto imp = impegnoDellaRiga(m_rigaScelta);
    if (!db || !imp)
        return;
    if (const auto failed = cambiaStato(*db, imp->nro, stato)) {
        msg().error(*failed);
        aggiornaPannelloStato(imp->statoSconosciuto ? std::nullopt : std::optional<StatoLavori>(imp->stato));
        return;
    }
    imp->stato = stato;
    imp->statoSconosciuto = false;
    const RigaLavorazione r = rigaLavorazione(*imp, 3);
    QTableWidgetItem* lamp = ui->TV->item(m_rigaScelta, kColLampada);
    lamp->setIcon(lampada(r.lampada));
    lamp->setData(kRoleLampada, r.lampada ? QVariant(*r.lampada) : QVariant());
    ui->TV->item(m_rigaScelta, kColTesto)->setData(kRoleImpegno, QVariant::fromValue(*imp));
    if (QPushButton* fta = pulsanteFattura(m_rigaScelta))
        fta->setVisible(r.compilaFattura);
    aggiornaPannelloStato(stato);
}

void Lavorazioni::elimina()
{
    Database* db = state().DB_PRINCIPALE;
    const auto imp = impegnoDellaRiga(m_rigaScelta);
    if (!db || !imp)
        return;
    if (msg().ask(domandaElimina(imp->nro)) != MsgAnswer::Yes)
        return;
    if (const auto failed = eliminaLavorazione(*db, imp->nro)) {
        msg().error(*failed);
        return;
    }
    riempiRighe(false);
    ui->Lista->setFocus();
}

void Lavorazioni::compilaFattura(int row)
{
    const auto imp = impegnoDellaRiga(row);
    if (!imp)
        return;
    const auto consegna = consegnaAFatturazione(*imp);
    if (!consegna)
        return;
    emit fatturaChiesta(consegna->richiesta);
    MainWindow* mw = MainWindow::instance();
    if (!hasWindow(QStringLiteral("fatture")) || !mw) {
        msg().info(QString::fromUtf8(kMsgFattureNonDisponibili));
        return;
    }
    // A quote's job leaves this window for the invoice; a visit's keeps it open underneath.
    if (consegna->chiudeFinestra && !closeWindow())
        return;
    QTimer::singleShot(0, mw, [mw, richiesta = consegna->richiesta] {
        if (auto* fatture = qobject_cast<Fatture*>(mw->openWindow(QStringLiteral("fatture"))))
            fatture->componiDaLavorazione(richiesta);
    });
}

// ------------------------------------------------------------------ every commitment

void Lavorazioni::mostraTutto()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_tutto->setRows(tuttiGliImpegniGriglia(*db),
                     {QStringLiteral("Collaboratore"), QStringLiteral("Cliente"), QStringLiteral("Importo"),
                      QStringLiteral("Data consegna"), QStringLiteral("Note")});
    ui->DBtutto->setColumnWidth(0, 190);
    ui->DBtutto->setColumnWidth(1, 190);
    ui->DBtutto->setColumnWidth(2, 100);
    ui->DBtutto->setColumnWidth(3, 100);
    ui->pagine->setCurrentWidget(ui->paginaTutto);
    // The state panel and the delete button belong to a row of the collaborator's list.
    nascondiComandiRiga();
    ui->TV->clearSelection();
    ui->label->setText(QStringLiteral("Tutti gli impegni"));
    ui->stp->show();
    ui->nas->show();
    QApplication::restoreOverrideCursor();
}

void Lavorazioni::nascondi()
{
    ui->pagine->setCurrentWidget(ui->paginaRighe);
    ui->label->setText(m_titolo);
    ui->stp->hide();
    ui->nas->hide();
}

void Lavorazioni::stampa()
{
    SqlRows rows = m_tutto->rows();
    // The print names the columns as the archive does.
    rows.columns = {QStringLiteral("COLLABORATORE"), QStringLiteral("CLIENTE"), QStringLiteral("IMPORTO"),
                    QStringLiteral("DATA_CONSEGNA"), QStringLiteral("NOTE")};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    RecordingSurface surface;
    disegnaStampaImpegni(surface, stampaImpegniDa(rows, QDate::currentDate()));
    QApplication::restoreOverrideCursor();
    // The preview prints on paper ("Nessuna stampante installata!" without a printer) or saves
    // a PDF.
    mostraAnteprimaStampa(this, surface.pages());
}

} // namespace qv
