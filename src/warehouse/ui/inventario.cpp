#include "warehouse/ui/inventario.h"

#include "ui_inventario.h"

#include "frame/programstate.h"
#include "masterdata/ui/registrylistprint.h"
#include "platform/drawing/surface.h"
#include "platform/messages.h"
#include "platform/ui/printersurface.h"
#include "platform/ui/printpreviewpage.h"

#include <QApplication>
#include <QDate>
#include <QPageLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// The grey border around the sheets, in pixels.
constexpr int kBorder = 12;

// Where the chart is drawn on a printed landscape page: inside the printable area.
QRectF chartPrintArea()
{
    return {QPointF(kListingLeftMargin, kListingTopMargin),
            inventoryPageSize() - QSizeF(2 * kListingLeftMargin, kListingTopMargin + kListingBottomMargin)};
}

// The bars one printed page holds: the axis takes 28 mm at the left, the bars begin 3 mm after
// it and stop 5 mm before the right edge of the area.
int barsPerPrintedPage()
{
    return std::max(1, int((chartPrintArea().width() - 28 - 3 - 5) / kBarPitchMm));
}

// A grey frame holding sheets one under the other, for a scroll area.
QWidget* sheetFrame(const QString& name, QVBoxLayout** layout)
{
    auto* frame = new QWidget;
    frame->setObjectName(name);
    frame->setAutoFillBackground(true);
    QPalette p = frame->palette();
    p.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    frame->setPalette(p);
    auto* l = new QVBoxLayout(frame);
    l->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    l->setSpacing(kBorder);
    l->setSizeConstraint(QLayout::SetFixedSize);
    *layout = l;
    return frame;
}

} // namespace

// The pages of the listing one under the other on a grey ground. A page is drawn on a
// recording only when it comes into view, so a listing of thousands of articles shows at once.
class ListingSheets : public QWidget {
public:
    ListingSheets() { setAttribute(Qt::WA_OpaquePaintEvent); }

    void setListing(QList<ListingLine> lines)
    {
        m_lines = std::move(lines);
        m_pages = listingPages(m_lines, inventoryPageSize());
        m_recorded.clear();
        resize(sizeHint());
        update();
    }
    int pageCount() const { return int(m_pages.size()); }
    RecordedPage page(int index) const
    {
        if (index < 0 || index >= m_pages.size())
            return RecordedPage{inventoryPageSize(), 0, {}};
        auto it = m_recorded.constFind(index);
        if (it != m_recorded.constEnd())
            return *it;
        RecordingSurface s(inventoryPageSize());
        drawListingPage(s, m_lines, m_pages[index]);
        s.endDocument();
        RecordedPage p = s.pages().value(0, RecordedPage{inventoryPageSize(), 0, {}});
        if (m_recorded.size() > 24)
            m_recorded.clear();
        m_recorded.insert(index, p);
        return p;
    }
    QSize sizeHint() const override
    {
        const QSize sheet = sheetPx();
        const int n = std::max<qsizetype>(1, m_pages.size());
        return {sheet.width() + 2 * kBorder, int(n) * (sheet.height() + kBorder) + kBorder};
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter painter(this);
        painter.fillRect(e->rect(), QColor(0x80, 0x80, 0x80));
        const QSize sheet = sheetPx();
        const int step = sheet.height() + kBorder;
        const int first = std::max(0, (e->rect().top() - kBorder) / step);
        const int last = std::min(int(m_pages.size()) - 1, e->rect().bottom() / step);
        for (int i = first; i <= last; ++i) {
            painter.save();
            painter.translate(kBorder, kBorder + i * step);
            paintRecordedPage(painter, page(i), 1.0);
            painter.restore();
        }
    }

private:
    QSize sheetPx() const
    {
        const double dotsPerMm = logicalDpiX() / 25.4;
        return (inventoryPageSize() * dotsPerMm).toSize();
    }

    QList<ListingLine> m_lines;
    QList<QList<int>> m_pages;
    mutable QHash<int, RecordedPage> m_recorded;
};

Inventario::Inventario(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Inventario>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("inventario"));
    state().FORM_CORRENTE = this;
    sfondoFinestra(this);

    m_sheets = new ListingSheets;
    m_sheets->setObjectName(QStringLiteral("antp"));
    ui->antebase->setWidget(m_sheets);

    QVBoxLayout* chartLayout = nullptr;
    QWidget* chartFrame = sheetFrame(QStringLiteral("graficoFoglio"), &chartLayout);
    m_chartPage = new PrintPreviewPage;
    m_chartPage->setObjectName(QStringLiteral("grafico"));
    chartLayout->addWidget(m_chartPage);
    ui->MSChart1->setWidget(chartFrame);
    ui->MSChart1->hide();
    ui->stampaGrafico->hide();
    // The chart's print button keeps its room, so the row never moves under the pointer.
    // "Nascondi Grafico" takes the place of "Grafico": both in one place, one shown at a time.
    auto* place = new QWidget;
    place->setObjectName(QStringLiteral("postoGrafico"));
    m_chartButtons = new QStackedLayout(place);
    m_chartButtons->setContentsMargins(0, 0, 0, 0);
    const int at = ui->pulsanti->indexOf(ui->SSCommand1);
    ui->pulsanti->removeWidget(ui->SSCommand1);
    ui->pulsanti->removeWidget(ui->nascondi);
    m_chartButtons->addWidget(ui->SSCommand1);
    m_chartButtons->addWidget(ui->nascondi);
    ui->pulsanti->insertWidget(at, place);
    // One width for every button of the row, so that nothing in it moves when one changes.
    const QList<QPushButton*> row = {ui->agg, ui->SSCommand3, ui->SSCommand2, ui->stp,
                                     ui->SSCommand1, ui->nascondi, ui->stampaGrafico};
    int width = 0;
    for (QPushButton* b : row)
        width = std::max(width, b->sizeHint().width());
    for (QPushButton* b : row)
        b->setFixedWidth(width);
    place->setFixedWidth(width);
    QSizePolicy sp = ui->stampaGrafico->sizePolicy();
    sp.setRetainSizeWhenHidden(true);
    ui->stampaGrafico->setSizePolicy(sp);

    connect(ui->agg, &QPushButton::clicked, this, [this] { aggiorna(InventoryBasis::Cost); });
    connect(ui->SSCommand2, &QPushButton::clicked, this, [this] { aggiorna(InventoryBasis::Sale); });
    connect(ui->SSCommand3, &QPushButton::clicked, this, [this] { stampa(InventoryBasis::Cost); });
    connect(ui->stp, &QPushButton::clicked, this, [this] { stampa(InventoryBasis::Sale); });
    connect(ui->SSCommand1, &QPushButton::clicked, this, [this] { mostraGrafico(true); });
    connect(ui->nascondi, &QPushButton::clicked, this, [this] { mostraGrafico(false); });
    connect(ui->stampaGrafico, &QPushButton::clicked, this, [this] { anteprimaOrizzontale(pagineGrafico()); });
}

Inventario::~Inventario() = default;

void Inventario::onActivated()
{
    aggiorna(InventoryBasis::Cost);
}

bool Inventario::leggi(InventoryBasis basis, Inventory& into)
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    into = readInventory(*db, basis);
    QApplication::restoreOverrideCursor();
    if (!into.ok) {
        msg().error(into.error);
        return false;
    }
    return true;
}

void Inventario::aggiorna(InventoryBasis basis)
{
    if (basis == InventoryBasis::Sale)
        ui->stp->setEnabled(true);
    Inventory inv;
    if (!leggi(basis, inv))
        return;
    m_inventory = std::move(inv);
    ui->TOTALE->setText(m_inventory.totaleBox);
    m_sheets->setListing(inventoryListing(m_inventory, QDate::currentDate()));
    m_chartDrawn = false;
    if (ui->MSChart1->isVisible())
        mostraGrafico(true);
}

int Inventario::numeroPagine() const
{
    return m_sheets->pageCount();
}

RecordedPage Inventario::pagina(int index) const
{
    return m_sheets->page(index);
}

void Inventario::stampa(InventoryBasis basis)
{
    // Either print enables the sale basis' one.
    ui->stp->setEnabled(true);
    Inventory inv;
    if (!leggi(basis, inv))
        return;
    ui->TOTALE->setText(inv.totaleBox);
    RecordingSurface surface(inventoryPageSize());
    drawInventoryListing(surface, inventoryListing(inv, QDate::currentDate()));
    anteprimaOrizzontale(surface.pages());
}

void Inventario::anteprimaOrizzontale(const QList<RecordedPage>& pages)
{
    // The pages print landscape; the printer goes back as it was for the other prints.
    QPrinter& printer = systemPrinter();
    const QPageLayout::Orientation before = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Landscape);
    mostraAnteprimaStampa(this, pages);
    printer.setPageOrientation(before);
}

const RecordedPage& Inventario::paginaGrafico() const
{
    return m_chartPage->page();
}

QList<RecordedPage> Inventario::pagineGrafico() const
{
    const BarChart chart = inventoryChart(m_inventory);
    RecordingSurface surface(inventoryPageSize());
    const int per = barsPerPrintedPage();
    const QRectF area = chartPrintArea();
    for (int first = 0; first == 0 || first < int(chart.values.size()); first += per) {
        if (first > 0)
            surface.newPage();
        drawBarChart(surface, area, chart, first, per);
    }
    surface.endDocument();
    return surface.pages();
}

void Inventario::mostraGrafico(bool on)
{
    if (on && !m_chartDrawn) {
        // The chart is drawn as high as the room it is shown in (the listing's, which it takes),
        // and shown at its real size: its labels read as on paper; the bars scroll sideways.
        QScrollArea* shown = ui->MSChart1->isVisible() ? ui->MSChart1 : ui->antebase;
        const double dotsPerMm = m_chartPage->logicalDpiY() / 25.4;
        const int room =
            shown->viewport()->height() - 2 * kBorder - ui->MSChart1->horizontalScrollBar()->sizeHint().height();
        const double height = std::clamp(dotsPerMm > 0 ? std::floor(room / dotsPerMm) : 210.0, 60.0, 210.0);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const BarChart chart = inventoryChart(m_inventory);
        RecordingSurface surface(barChartPageSize(chart.values.size(), height));
        drawBarChart(surface, QRectF(QPointF(0, 0), surface.pageSize()), chart);
        surface.endDocument();
        m_chartPage->setPage(surface.pages().value(0, RecordedPage{surface.pageSize(), 0, {}}));
        m_chartPage->setZoom(1.0);
        m_chartDrawn = true;
        QApplication::restoreOverrideCursor();
    }
    ui->antebase->setVisible(!on);
    if (on) {
        ui->MSChart1->setVisible(true);
        m_chartPage->updateGeometry();
        ui->MSChart1->widget()->adjustSize();
    }
    m_chartButtons->setCurrentWidget(on ? ui->nascondi : ui->SSCommand1);
    ui->MSChart1->setVisible(on);
    ui->stampaGrafico->setVisible(on);
    (on ? ui->nascondi : ui->SSCommand1)->setFocus();
}

} // namespace qv
