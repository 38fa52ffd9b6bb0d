#include "platform/drawing/pdfsurface.h"

#include "platform/drawing/recordingsurface.h"

#include <QFileInfo>

namespace qv {

namespace {
constexpr int kPdfDpi = 1200;
}

PdfSurface::PdfSurface(const QString& fileName, const QPageSize& size, QPageLayout::Orientation orientation)
    : PainterSurface(a4SizeMm()), m_fileName(fileName), m_writer(std::make_unique<QPdfWriter>(fileName))
{
    const QPageLayout layout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    m_writer->setPageLayout(layout);
    m_writer->setResolution(kPdfDpi);
    m_writer->setCreator(QStringLiteral("Quarvello"));
    m_writer->setTitle(QFileInfo(fileName).completeBaseName());
    setPageSize(layout.fullRect(QPageLayout::Millimeter).size());
    setDevice(m_writer.get());
}

PdfSurface::~PdfSurface()
{
    // The writer goes before the shared part: close the document while it is still here.
    endDocument();
}

bool writePdf(const QList<RecordedPage>& pages, const QString& fileName)
{
    if (pages.isEmpty())
        return false;
    const QSizeF mm = pages.first().size;
    const QPageSize size(mm, QPageSize::Millimeter);
    const auto orientation = mm.width() > mm.height() ? QPageLayout::Landscape : QPageLayout::Portrait;
    bool ok = false;
    {
        PdfSurface pdf(fileName, orientation == QPageLayout::Landscape
                                     ? QPageSize(mm.transposed(), QPageSize::Millimeter)
                                     : size,
                       orientation);
        replay(pages, pdf);
        pdf.endDocument();
        ok = !pdf.failed();
    }
    return ok && QFileInfo(fileName).size() > 0;
}

} // namespace qv
