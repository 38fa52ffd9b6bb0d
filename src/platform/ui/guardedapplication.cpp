#include "platform/ui/guardedapplication.h"

#include "platform/decimal.h"
#include "platform/messages.h"

namespace qv {

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const AmountOverflow& e) {
        msg().error(AmountOverflow::userMessage() + QStringLiteral("\n\n") + QString::fromUtf8(e.what()));
        return true;
    }
}

} // namespace qv
