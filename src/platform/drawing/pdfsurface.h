#pragma once
// A print written as PDF, into a file or onto a device (a staged file, see pdffile.h). The PDF
// is written when the document ends (or when the surface goes away with a document still open);
// one surface makes one PDF.

#include "platform/drawing/paintersurface.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <memory>

class QIODevice;

namespace qv {

class StagedPdf;

class PdfSurface : public PainterSurface {
public:
    explicit PdfSurface(const QString& fileName, const QPageSize& size = QPageSize(QPageSize::A4),
                        QPageLayout::Orientation orientation = QPageLayout::Portrait);
    // Writes onto an open device; `title` names the document inside the PDF.
    PdfSurface(QIODevice& device, const QString& title, const QPageSize& size = QPageSize(QPageSize::A4),
               QPageLayout::Orientation orientation = QPageLayout::Portrait);
    ~PdfSurface() override;

private:
    void setUp(const QString& title, const QPageSize& size, QPageLayout::Orientation orientation);
    std::unique_ptr<QPdfWriter> m_writer;
};

// Writes recorded pages as one PDF onto the device; false when the writer could not start.
struct RecordedPage;
bool writePdf(const QList<RecordedPage>& pages, QIODevice& device, const QString& title);

// Writes recorded pages into a staged PDF file beside `fileName` and checks it whole; the caller
// places it (StagedPdf::place()) or lets it go. Nothing is left when `error` is set.
std::unique_ptr<StagedPdf> stagePdf(const QList<RecordedPage>& pages, const QString& fileName, QString* error);

// Writes recorded pages into the PDF file, leaving any file already there untouched when the
// writing fails. Empty on success, else the Italian message with its cause first.
QString savePdf(const QList<RecordedPage>& pages, const QString& fileName);

} // namespace qv
