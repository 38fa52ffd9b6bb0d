#include "documents/ui/ddt.h"
#include "documents/ui/differite.h"
#include "documents/ui/fatture.h"
#include "documents/ui/preventivi.h"
#include "frame/ui/windowregistry.h"

namespace qv {

// The document windows: the quote ("Preventivi") the invoice ("Fatture"), the delivery note ("DdT")
// and the deferred invoice ("Fatt.Differite").
void registerDocumentWindows()
{
    registerWindow(QStringLiteral("PREVENTIVI"), [] { return new Preventivi; });
    registerWindow(QStringLiteral("fatture"), [] { return new Fatture; });
    registerWindow(QStringLiteral("ddt"), [] { return new Ddt; });
    registerWindow(QStringLiteral("differite"), [] { return new Differite; });
}

} // namespace qv
