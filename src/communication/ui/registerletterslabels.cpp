#include "frame/ui/windowregistry.h"

#include "communication/ui/mailing.h"

namespace qv {

// The circular letters and the labels.
void registerLetterAndLabelWindows()
{
    registerWindow(QStringLiteral("mailing"), [] { return new Mailing; });
}

} // namespace qv
