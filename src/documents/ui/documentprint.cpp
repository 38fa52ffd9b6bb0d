#include "documents/ui/documentprint.h"

#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "platform/messages.h"

namespace qv {

void stampaDocumento(QWidget*)
{
    const bool duplicate = state().RICHIESTA_STAMPA && state().RICHIESTA_STAMPA->duplicato;
    const QString name = QString::fromLatin1(duplicate ? kDuplicateWindowName : kPrintWindowName);
    if (hasWindow(name) && MainWindow::instance()) {
        MainWindow::instance()->openWindow(name);
        return;
    }
    take(state().RICHIESTA_STAMPA);
    msg().info(QString::fromUtf8(kMsgStampaNonDisponibile));
}

} // namespace qv
