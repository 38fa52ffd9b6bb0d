#include "masterdata/ui/collaboratori.h"

namespace qv {

RegistryConfig collaboratoriConfig()
{
    RegistryConfig c;
    c.windowName = QStringLiteral("COLLABORATORI");
    c.caption = QStringLiteral("Collaboratori");
    c.heading = QStringLiteral("Anagrafica Collaboratori");
    c.table = QStringLiteral("COLLABORATORI");
    c.tipoAnagrafica = QStringLiteral("O");
    c.listHeading = QStringLiteral("**** Elenco Collaboratori ****");
    c.nameLength = 40;
    c.faxLength = 48;
    return c;
}

Collaboratori::Collaboratori(QWidget* parent)
    : RegistryWindow(collaboratoriConfig(), parent)
{
    finishSetup();
}

} // namespace qv
