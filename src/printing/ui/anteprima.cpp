#include "printing/ui/anteprima.h"

#include "ui_anteprima.h"

#include "frame/ui/mainwindow.h"
#include "platform/ui/printpreviewpage.h"

#include <QComboBox>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace qv {

namespace {

const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
constexpr int kRealSize = 2;
// The grey border around the sheet, in pixels.
constexpr int kBorder = 16;

} // namespace

AnteprimaStampa::AnteprimaStampa(Tipo tipo, QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::AnteprimaStampa>())
{
    ui->setupUi(this);
    if (tipo == Tipo::Duplicati) {
        setObjectName(QStringLiteral("ante_duplicati"));
        setWindowTitle(QStringLiteral("Anteprima "));
        ui->titolo->setText(QStringLiteral("Anteprima di stampa Duplicati"));
    }
    // The window that asked for the preview comes back to the front when it closes.
    if (MainWindow* mw = MainWindow::instance())
        m_opener = mw->activeWorkWindow();

    // The sheet sits on a grey frame with a border, inside the scrolling viewport.
    auto* sheet = new QFrame;
    sheet->setObjectName(QStringLiteral("foglio"));
    auto* around = new QVBoxLayout(sheet);
    around->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    around->setSizeConstraint(QLayout::SetFixedSize);
    m_page = new PrintPreviewPage;
    m_page->setObjectName(QStringLiteral("antp"));
    around->addWidget(m_page);
    ui->vista->setWidget(sheet);
    m_sheet = sheet;

    for (double z : kZooms)
        ui->zoom->addItem(QStringLiteral("%1 %").arg(qRound(z * 100)), z);
    ui->zoom->setCurrentIndex(kRealSize);

    connect(ui->precedente, &QPushButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(ui->successiva, &QPushButton::clicked, this, [this] { showPage(m_current + 1); });
    connect(ui->zoom, &QComboBox::currentIndexChanged, this, &AnteprimaStampa::zoomScelto);
    connect(ui->chiudi, &QPushButton::clicked, this, &AnteprimaStampa::indietro);
    auto* pageUp = new QShortcut(QKeySequence(Qt::Key_PageUp), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(pageUp, &QShortcut::activated, this, [this] { showPage(m_current - 1); });
    auto* pageDown = new QShortcut(QKeySequence(Qt::Key_PageDown), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
    connect(pageDown, &QShortcut::activated, this, [this] { showPage(m_current + 1); });

    m_page->setZoom(kZooms[kRealSize]);
    m_current = -1;
    showPage(0);
    ui->vista->setFocus();
}

AnteprimaStampa::~AnteprimaStampa() = default;

void AnteprimaStampa::mostra(const QList<RecordedPage>& pages)
{
    m_pages = pages;
    m_current = -1;
    showPage(0);
}

void AnteprimaStampa::showPage(int index)
{
    const int target = m_pages.isEmpty() ? 0 : qBound(0, index, int(m_pages.size()) - 1);
    if (target == m_current)
        return;
    m_current = target;
    m_page->setPage(m_pages.isEmpty() ? RecordedPage{a4SizeMm(), 0, {}} : m_pages[m_current]);
    adattaFoglio();
    // Another sheet is read from its top; the horizontal position stays where the user left it.
    ui->vista->verticalScrollBar()->setValue(0);
    aggiornaPagina();
}

void AnteprimaStampa::adattaFoglio()
{
    // The frame around the sheet takes the sheet's size at once, so that the scroll bars know
    // their range before anything scrolls.
    m_page->setFixedSize(m_page->sizeHint());
    m_sheet->layout()->activate();
}

void AnteprimaStampa::aggiornaPagina()
{
    ui->pagina->setText(QStringLiteral("Pagina %1 di %2").arg(m_current + 1).arg(qMax(1, pageCount())));
    ui->precedente->setEnabled(m_current > 0);
    ui->successiva->setEnabled(m_current + 1 < pageCount());
}

void AnteprimaStampa::setZoom(double zoom)
{
    int best = 0;
    for (int i = 0; i < ui->zoom->count(); ++i)
        if (qAbs(ui->zoom->itemData(i).toDouble() - zoom) < qAbs(ui->zoom->itemData(best).toDouble() - zoom))
            best = i;
    ui->zoom->setCurrentIndex(best);
}

double AnteprimaStampa::zoom() const
{
    return m_page->zoom();
}

void AnteprimaStampa::zoomScelto()
{
    // The point of the sheet in the middle of the viewport stays in the middle.
    QWidget* viewport = ui->vista->viewport();
    const QPoint middle(viewport->width() / 2, viewport->height() / 2);
    const QPointF centre = QPointF(m_page->mapFrom(viewport, middle)) / m_page->zoom();

    const double after = ui->zoom->currentData().toDouble();
    m_page->setZoom(after);
    adattaFoglio();
    const QPoint now = m_page->mapTo(viewport, (centre * after).toPoint());
    QScrollBar* h = ui->vista->horizontalScrollBar();
    QScrollBar* v = ui->vista->verticalScrollBar();
    h->setValue(h->value() + now.x() - middle.x());
    v->setValue(v->value() + now.y() - middle.y());
    ui->vista->setFocus();
}

void AnteprimaStampa::indietro()
{
    QPointer<WorkWindow> opener = m_opener;
    if (!closeWindow())
        return;
    if (!opener)
        return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(opener->parentWidget()))
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
}

} // namespace qv
