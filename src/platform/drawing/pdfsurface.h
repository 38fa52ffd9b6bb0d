#pragma once
// A print written as PDF onto a device: the temporary file of a StagedPdf (pdffile.h), which is
// checked whole before it takes its name; nothing writes a PDF file straight. The PDF is written
// when the document ends (or when the surface goes away with a document still open); one surface
// makes one PDF.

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
    // Writes onto an open device (a staged file: see pdffile.h); `title` names the document
    // inside the PDF.
    PdfSurface(QIODevice& device, const QString& title, const QPageSize& size = QPageSize(QPageSize::A4),
               QPageLayout::Orientation orientation = QPageLayout::Portrait);
    ~PdfSurface() override;

private:
    std::unique_ptr<QPdfWriter> m_writer;
};

// Writes recorded pages as one PDF onto the device; false when the writer could not start.
struct RecordedPage;
bool writePdf(const QList<RecordedPage>& pages, QIODevice& device, const QString& title);

// savePdf() for those who only need to know whether the file was written.
bool writePdf(const QList<RecordedPage>& pages, const QString& fileName);

// Writes recorded pages into a staged PDF file beside `fileName` and checks it whole; the caller
// places it (StagedPdf::place()) or lets it go. Nothing is left when `error` is set.
std::unique_ptr<StagedPdf> stagePdf(const QList<RecordedPage>& pages, const QString& fileName, QString* error);

// Writes recorded pages into the PDF file, leaving any file already there untouched when the
// writing fails. Empty on success, else the Italian message with its cause first.
QString savePdf(const QList<RecordedPage>& pages, const QString& fileName);

} // namespace qv
