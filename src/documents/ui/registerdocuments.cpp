#include "documents/ui/preventivi.h"
#include "frame/ui/windowregistry.h"

namespace qv {

// The document windows: the quote ("Preventivi").
void registerDocumentWindows()
{
    registerWindow(QStringLiteral("PREVENTIVI"), [] { return new Preventivi; });
}

} // namespace qv
