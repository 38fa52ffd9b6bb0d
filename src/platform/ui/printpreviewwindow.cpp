#include "platform/ui/printpreviewwindow.h"

#include "platform/drawing/pdfsurface.h"
#include "platform/messages.h"
#include "platform/ui/pdfdialog.h"
#include "platform/ui/printersurface.h"
#include "platform/ui/printpreviewpage.h"
#include "ui_printpreviewwindow.h"


namespace qv {

namespace {
const double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0};
constexpr int kDefaultZoom = 2; // 100%
} // namespace

PrintPreviewWindow::PrintPreviewWindow(const QList<RecordedPage>& pages, QWidget* parent, const QString& pdfName)
    : QDialog(parent), ui(std::make_unique<Ui::PrintPreviewWindow>()), m_pages(pages)
    , m_pdfName(pdfName.isEmpty() ? printPdfName(parent) : pdfName)
{
    ui->setupUi(this);
    for (double z : kZooms)
        ui->zoom->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    ui->zoom->setCurrentIndex(kDefaultZoom);

    m_page = new PrintPreviewPage;
    m_page->setObjectName(QStringLiteral("foglio"));
    ui->area->setWidget(m_page);

    connect(ui->precedente, &QPushButton::clicked, this, [this] { showPage(m_current - 1); });
    connect(ui->successiva, &QPushButton::clicked, this, [this] { showPage(m_current + 1); });
    connect(ui->zoom, &QComboBox::currentIndexChanged, this,
            [this](int) { m_page->setZoom(ui->zoom->currentData().toDouble()); });
    connect(ui->stampa, &QPushButton::clicked, this, &PrintPreviewWindow::printPages);
    connect(ui->salvaPdf, &QPushButton::clicked, this, &PrintPreviewWindow::askAndSavePdf);
    connect(ui->chiudi, &QPushButton::clicked, this, &QDialog::accept);

    m_page->setZoom(ui->zoom->currentData().toDouble());
    showPage(0);
}

PrintPreviewWindow::~PrintPreviewWindow() = default;

void PrintPreviewWindow::showPage(int index)
{
    if (m_pages.isEmpty()) {
        m_current = 0;
        m_page->setPage(RecordedPage{a4SizeMm(), 0, {}});
    } else {
        m_current = qBound(0, index, int(m_pages.size()) - 1);
        m_page->setPage(m_pages[m_current]);
    }
    refresh();
}

void PrintPreviewWindow::refresh()
{
    const int count = qMax(1, pageCount());
    ui->pagina->setText(QStringLiteral("Pagina %1 di %2").arg(m_current + 1).arg(count));
    ui->precedente->setEnabled(m_current > 0);
    ui->successiva->setEnabled(m_current + 1 < pageCount());
    ui->stampa->setEnabled(!m_pages.isEmpty());
    ui->salvaPdf->setEnabled(!m_pages.isEmpty());
}

void PrintPreviewWindow::setZoom(double zoom)
{
    int best = 0;
    for (int i = 0; i < ui->zoom->count(); ++i)
        if (qAbs(ui->zoom->itemData(i).toDouble() - zoom) < qAbs(ui->zoom->itemData(best).toDouble() - zoom))
            best = i;
    ui->zoom->setCurrentIndex(best);
}

double PrintPreviewWindow::zoom() const
{
    return m_page->zoom();
}

void PrintPreviewWindow::printPages()
{
    if (printerCount() == 0) {
        msg().error(QStringLiteral("Nessuna stampante installata!"));
        return;
    }
    if (!choosePrinter(this))
        return;
    if (qv::printPages(m_pages, this) == PrintOutcome::Failed)
        msg().error(QStringLiteral("La stampa non è riuscita: controllare la stampante."));
}

bool PrintPreviewWindow::saveAsPdf(const QString& fileName)
{
    const QString error = savePdf(m_pages, fileName);
    if (error.isEmpty())
        return true;
    msg().error(error);
    return false;
}

void PrintPreviewWindow::askAndSavePdf()
{
    const QString file = askPdfFile(this, m_pdfName);
    if (!file.isEmpty())
        saveAsPdf(file);
}

} // namespace qv
