#include "sales/ui/vendite.h"

#include "ui_vendite.h"

#include "frame/programstate.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/messages.h"
#include "platform/ui/printpreviewpage.h"
#include "platform/ui/printpreviewwindow.h"
#include "sales/salespages.h"

#include <QScrollBar>

#include <cmath>
#include <QGuiApplication>

namespace qv {

namespace {

// The least height the chart is drawn at: below it the bars would be too short to compare.
constexpr double kLeastChartHeightMm = 60;

// The chart on screen: a page as wide as its bars need and as high as the view, shown at its
// real size, so that its labels read as on paper and none is cut off at the bottom.
RecordedPage chartPage(const BarChart& chart, double heightMm)
{
    const QSizeF size = barChartPageSize(chart.values.size(), heightMm);
    RecordingSurface rec(size);
    drawBarChart(rec, QRectF(QPointF(0, 0), size), chart);
    rec.endDocument();
    return rec.pages().value(0, RecordedPage{size, 0, {}});
}

} // namespace

Vendite::Vendite(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::VENDITE>())
{
    ui->setupUi(this);
    sfondoFinestra(this);
    m_chart = new PrintPreviewPage;
    m_chart->setObjectName(QStringLiteral("MSChart1"));
    ui->Picture1->setWidget(m_chart);
    ui->Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // "Stampa" appears after the first analysis; until then it keeps its room.
    QSizePolicy keep = ui->stp->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    ui->stp->setSizePolicy(keep);
    ui->stp->hide();

    connect(ui->agg, &QPushButton::clicked, this, &Vendite::aggiorna);
    connect(ui->stp, &QPushButton::clicked, this, &Vendite::stampa);
    mostraGrafico(BarChart{});
}

Vendite::~Vendite() = default;

void Vendite::onActivated()
{
    // Every activation offers this year up to today; nothing is computed until "Aggiorna".
    const QDate today = QDate::currentDate();
    ui->partenza->setDate(QDate(today.year(), 1, 1));
    ui->arrivo->setDate(today);
}

void Vendite::aggiorna()
{
    ui->TOTALE->clear();
    ui->MEDIA->clear();
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    m_figures = salesFigures(*db, ui->partenza->date(), ui->arrivo->date());
    if (!m_figures.ok) {
        msg().error(m_figures.error);
        return;
    }
    mostraGrafico(salesChart(m_figures));
    if (m_figures.count > 0) {
        ui->TOTALE->setText(figureText(m_figures.total));
        ui->MEDIA->setText(figureText(m_figures.average));
    }
    ui->gg->setText(QString::number(m_figures.days));
    ui->N->setText(QString::number(m_figures.count));
    ui->stp->show();
}

void Vendite::mostraGrafico(const BarChart& chart)
{
    m_shownChart = chart;
    m_chart->setPage(RecordedPage{});
    adattaGrafico();
}

void Vendite::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    adattaGrafico();
}

void Vendite::adattaGrafico()
{
    // The chart is drawn as high as the view (less the sideways scroll bar), at its real size.
    const double dotsPerMm = m_chart->logicalDpiY() / 25.4;
    const int room = ui->Picture1->viewport()->height() - ui->Picture1->horizontalScrollBar()->sizeHint().height();
    const double height = std::max(kLeastChartHeightMm, dotsPerMm > 0 ? std::floor(room / dotsPerMm) : 120.0);
    if (std::abs(m_chart->page().size.height() - height) >= 1)
        m_chart->setPage(chartPage(m_shownChart, height));
    m_chart->setZoom(1.0);
    m_chart->adjustSize();
}

void Vendite::stampa()
{
    // A long list or a chart of many bars takes a moment: the pointer says so meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    RecordingSurface rec;
    drawSalesPrint(rec, m_figures);
    rec.endDocument();
    QGuiApplication::restoreOverrideCursor();
    auto* preview = new PrintPreviewWindow(rec.pages(), this);
    preview->setObjectName(QStringLiteral("anteprima_vendite"));
    preview->setAttribute(Qt::WA_DeleteOnClose);
    preview->open();
}

} // namespace qv
