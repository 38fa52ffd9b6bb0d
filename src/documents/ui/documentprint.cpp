/*
 * Opens the print or duplicate window through the main window and passes it the request. When a
 * callback is given, it waits for that print window to report the request's id as issued.
 */
#include "documents/ui/documentprint.h"

#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "platform/messages.h"
#include "printing/ui/stampadocumenti.h"

#include <QPointer>

namespace qv {

void stampaDocumento(QWidget* from, const RichiestaStampa& r, std::function<void(const QString&)> emesso)
{
    // The duplicate flag picks the duplicate window; otherwise the ordinary print window is used.
    const QString name = QString::fromLatin1(r.duplicato ? kDuplicateWindowName : kPrintWindowName);
    MainWindow* mw = MainWindow::instance();
    // If there is no main window, no registered window of that name, or no StampaDocumenti behind
    // it, the request is dropped with a message.
    auto* print = hasWindow(name) && mw ? qobject_cast<StampaDocumenti*>(mw->openWindow(name)) : nullptr;
    if (!print) {
        msg().info(QString::fromUtf8(kMsgStampaNonDisponibile));
        return;
    }
    print->chiedi(r);
    // With no callback or no asking window, nothing waits for the issue.
    if (!emesso || !from)
        return;
    // One answer per request: the connection ends with the first issue or the next request.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(print, &StampaDocumenti::documentoEmesso, from,
                                   [connection, id = r.id, emesso](const QString& issued) {
                                       // Issues of other requests are ignored; `from` is the
                                       // connection's context, so it also ends when `from` is
                                       // destroyed.
                                       if (issued != id)
                                           return;
                                       // The shared handle lets the lambda disconnect itself
                                       // before the callback runs, so the callback fires only
                                       // once.
                                       QObject::disconnect(*connection);
                                       emesso(issued);
                                   });
}

} // namespace qv
