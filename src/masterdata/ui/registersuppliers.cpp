#include "frame/ui/windowregistry.h"
#include "masterdata/ui/collaboratori.h"
#include "masterdata/ui/fornitori.h"

namespace qv {

// The suppliers and collaborators windows, by the names the menus open.
void registerSupplierCollaboratorWindows()
{
    registerWindow(QStringLiteral("fornitori"), [] { return new Fornitori; });
    registerWindow(QStringLiteral("COLLABORATORI"), [] { return new Collaboratori; });
}

} // namespace qv
