/*
 * Turns recorded pages into a PDF: PdfSurface is a PainterSurface whose paged device is its own
 * QPdfWriter, and writePdf replays the pages onto it. stagePdf writes into a StagedPdf and checks
 * it, savePdf then places it, and the boolean writePdf only reports whether savePdf succeeded.
 */
#include "platform/drawing/pdfsurface.h"

#include "platform/drawing/pdffile.h"
#include "platform/drawing/recordingsurface.h"

#include <QFileInfo>

namespace qv {

namespace {
// The writer's resolution; the painter's dots per millimetre are taken from it when the painter
// opens.
constexpr int kPdfDpi = 1200;
}

PdfSurface::PdfSurface(QIODevice& device, const QString& title, const QPageSize& size,
                       QPageLayout::Orientation orientation)
    : PainterSurface(a4SizeMm()), m_writer(std::make_unique<QPdfWriter>(&device))
{
    const QPageLayout layout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    m_writer->setPageLayout(layout);
    m_writer->setResolution(kPdfDpi);
    m_writer->setCreator(QStringLiteral("Quarvello"));
    m_writer->setTitle(title);
    // The base starts with an A4 page size, replaced here by the layout's full size, which has no
    // margins.
    setPageSize(layout.fullRect(QPageLayout::Millimeter).size());
    setDevice(m_writer.get());
}

// Members are destroyed before the base destructor runs, so the document is ended here while
// m_writer still exists; the base's later finishDocument finds the painter closed and does
// nothing.
PdfSurface::~PdfSurface()
{
    // The writer goes before the shared part: close the document while it is still here.
    endDocument();
}

bool writePdf(const QList<RecordedPage>& pages, QIODevice& device, const QString& title)
{
    if (pages.isEmpty())
        return false;
    const QSizeF mm = pages.first().size;
    const bool landscape = mm.width() > mm.height();
    // The layout comes from the first page; a landscape page is given as its portrait size plus
    // the Landscape orientation, so 297 x 210 mm becomes a 210 x 297 page turned.
    PdfSurface pdf(device, title, QPageSize(landscape ? mm.transposed() : mm, QPageSize::Millimeter),
                   landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    replay(pages, pdf);
    pdf.endDocument();
    return !pdf.failed();
}

std::unique_ptr<StagedPdf> stagePdf(const QList<RecordedPage>& pages, const QString& fileName, QString* error)
{
    auto pdf = std::make_unique<StagedPdf>(fileName);
    QString e = pages.isEmpty()
                    ? pdfSaveFailure(QStringLiteral("Nessuna pagina da salvare"), fileName)
                    : pdf->open();
    if (e.isEmpty()) {
        const bool started = writePdf(pages, pdf->device(), QFileInfo(fileName).completeBaseName());
        e = pdf->finish();
        // A file that passed its check while the writer never started is still an error; returning
        // null destroys the StagedPdf and with it the temporary file.
        if (e.isEmpty() && !started)
            e = pdfSaveFailure(QStringLiteral("Scrittura non riuscita"), fileName);
    }
    if (error)
        *error = e;
    if (!e.isEmpty())
        return nullptr;
    return pdf;
}

QString savePdf(const QList<RecordedPage>& pages, const QString& fileName)
{
    QString error;
    const auto pdf = stagePdf(pages, fileName, &error);
    return pdf ? pdf->place() : error;
}

bool writePdf(const QList<RecordedPage>& pages, const QString& fileName)
{
    return savePdf(pages, fileName).isEmpty();
}

} // namespace qv
