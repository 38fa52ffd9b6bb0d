#pragma once
// The print preview: recorded pages shown one at a time, with zoom and page navigation;
// "Stampa" prints them on the printer chosen in the system dialog, "Salva PDF" writes them
// into a file offered under `pdfName` (by default the title of the window the print comes from
// and the date), with the same checks as every PDF of the program.

#include "platform/drawing/recordingsurface.h"

#include <QDialog>
#include <memory>

namespace Ui {
class PrintPreviewWindow;
}

namespace qv {

class PrintPreviewPage;

class PrintPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreviewWindow(const QList<RecordedPage>& pages, QWidget* parent = nullptr,
                                const QString& pdfName = {});
    ~PrintPreviewWindow() override;

    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; } // 0-based
    void showPage(int index);
    void setZoom(double zoom);
    double zoom() const;

    // The buttons' work without their dialogs, for the program and the tests.
    bool saveAsPdf(const QString& fileName);

private:
    void printPages();
    void askAndSavePdf();
    void refresh();

    std::unique_ptr<Ui::PrintPreviewWindow> ui;
    PrintPreviewPage* m_page = nullptr;
    QList<RecordedPage> m_pages;
    QString m_pdfName;
    int m_current = 0;
};

} // namespace qv
