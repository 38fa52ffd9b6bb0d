#include "masterdata/ui/registrylistprint.h"

#include "masterdata/registry/registrylist.h"
#include "platform/database.h"
#include "platform/messages.h"
#include "platform/ui/printpreviewwindow.h"

#include <QApplication>

namespace qv {

namespace {
std::function<void(const QList<RecordedPage>&)>& previewHandler()
{
    static std::function<void(const QList<RecordedPage>&)> handler;
    return handler;
}
} // namespace

void stampaElencoAnagrafica(QWidget* parent, Database* db, const QString& table, const QString& heading)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RegistryListSnapshot list = db ? readRegistryList(*db, table, heading) : RegistryListSnapshot{};
    if (list.rows.isEmpty()) {
        QApplication::restoreOverrideCursor();
        msg().info(QStringLiteral("Nessun record in archivio!"));
        return;
    }
    RecordingSurface surface(landscapeA4());
    drawRegistryList(surface, list);
    QApplication::restoreOverrideCursor();
    mostraAnteprimaStampa(parent, surface.pages());
}

void mostraAnteprimaStampa(QWidget* parent, const QList<RecordedPage>& pages, const QString& pdfName)
{
    if (previewHandler()) {
        previewHandler()(pages);
        return;
    }
    PrintPreviewWindow preview(pages, parent, pdfName);
    preview.exec();
}

void setPrintPreviewHandler(std::function<void(const QList<RecordedPage>&)> handler)
{
    previewHandler() = std::move(handler);
}

} // namespace qv
