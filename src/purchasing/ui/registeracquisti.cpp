#include "frame/ui/windowregistry.h"
#include "purchasing/ui/acquisti.h"

namespace qv {

// The supplier invoices (menu "Fatture Fornitori").
void registerSupplierInvoiceWindows()
{
    registerWindow(QStringLiteral("acquisti"), [] { return new Acquisti; });
}

} // namespace qv
