#include "documents/ui/documentprint.h"

#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "platform/messages.h"

namespace qv {

void stampaDocumento(QWidget*)
{
    const QString name = QString::fromLatin1(kPrintWindowName);
    if (hasWindow(name) && MainWindow::instance()) {
        MainWindow::instance()->openWindow(name);
        return;
    }
    take(state().RICHIESTA_STAMPA);
    msg().info(QString::fromUtf8(kMsgStampaNonDisponibile));
}

} // namespace qv
