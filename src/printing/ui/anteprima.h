#pragma once
// The print preview window: the recorded pages of a print shown one at a time on a white sheet
// ("antp") at millimetre scale, inside a grey viewport whose scroll bars move the sheet. Zoom
// 100 % is the sheet's real size. Page up and down with the buttons or the PgUp/PgDn keys,
// "Pagina n di m"; "Indietro" closes the window and brings back the window that opened it. It
// only shows: it never prints, and it writes nothing.
//
// Two registrations: "video" (title "Anteprima di stampa"), opened by "Antep." of the print
// window, and "ante_duplicati" (caption "Anteprima ", title "Anteprima di stampa Duplicati"),
// opened by the duplicate window. The opener hands it the pages right after opening it:
//
//   auto* w = qobject_cast<AnteprimaStampa*>(MainWindow::instance()->openWindow("video"));
//   if (w) w->mostra(surface.pages());

#include "frame/ui/workwindow.h"
#include "platform/drawing/recordingsurface.h"

#include <QPointer>

#include <memory>

namespace Ui {
class AnteprimaStampa;
}

namespace qv {

class PrintPreviewPage;

class AnteprimaStampa : public WorkWindow {
    Q_OBJECT
public:
    enum class Tipo { Stampa, Duplicati };

    explicit AnteprimaStampa(Tipo tipo = Tipo::Stampa, QWidget* parent = nullptr);
    ~AnteprimaStampa() override;

    // What the window shows, from its first page at the top; no pages shows an empty sheet.
    void mostra(const QList<RecordedPage>& pages);

    int pageCount() const { return int(m_pages.size()); }
    int currentPage() const { return m_current; } // 0-based
    void showPage(int index);
    // The zoom the nearest of the offered ones gives (1 = real size).
    void setZoom(double zoom);
    double zoom() const;

private:
    void zoomScelto();
    void indietro();
    void aggiornaPagina();
    void adattaFoglio();

    std::unique_ptr<Ui::AnteprimaStampa> ui;
    PrintPreviewPage* m_page = nullptr;
    QWidget* m_sheet = nullptr;
    QList<RecordedPage> m_pages;
    int m_current = -1;
    QPointer<WorkWindow> m_opener;
};

} // namespace qv
