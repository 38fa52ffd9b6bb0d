#include "documents/ui/fatture.h"
#include "documents/ui/preventivi.h"
#include "frame/ui/windowregistry.h"

namespace qv {

// The document windows: the quote ("Preventivi") the invoice ("Fatture") and the delivery note ("DdT").
void registerDocumentWindows()
{
    registerWindow(QStringLiteral("PREVENTIVI"), [] { return new Preventivi; });
    registerWindow(QStringLiteral("fatture"), [] { return new Fatture(Fatture::Variante::Fattura); });
    registerWindow(QStringLiteral("ddt"), [] { return new Fatture(Fatture::Variante::Ddt); });
}

} // namespace qv
