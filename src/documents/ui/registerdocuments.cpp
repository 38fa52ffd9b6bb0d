#include "documents/ui/fatture.h"
#include "documents/ui/preventivi.h"
#include "frame/ui/windowregistry.h"

namespace qv {

// The document windows: the quote ("Preventivi") and the invoice ("Fatture").
void registerDocumentWindows()
{
    registerWindow(QStringLiteral("PREVENTIVI"), [] { return new Preventivi; });
    registerWindow(QStringLiteral("fatture"), [] { return new Fatture; });
}

} // namespace qv
