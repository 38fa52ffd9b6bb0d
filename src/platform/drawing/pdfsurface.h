#pragma once
// A print written to a PDF file. The file is written when the document ends (or when the
// surface goes away with a document still open); one surface makes one file.

#include "platform/drawing/paintersurface.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <memory>

namespace qv {

class PdfSurface : public PainterSurface {
public:
    explicit PdfSurface(const QString& fileName, const QPageSize& size = QPageSize(QPageSize::A4),
                        QPageLayout::Orientation orientation = QPageLayout::Portrait);
    ~PdfSurface() override;

    QString fileName() const { return m_fileName; }

private:
    QString m_fileName;
    std::unique_ptr<QPdfWriter> m_writer;
};

// Writes recorded pages into one PDF file; false when the file could not be written.
struct RecordedPage;
bool writePdf(const QList<RecordedPage>& pages, const QString& fileName);

} // namespace qv
