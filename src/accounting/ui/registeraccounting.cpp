#include "accounting/ui/bilancio.h"
#include "accounting/ui/causali.h"
#include "accounting/ui/pnota.h"
#include "accounting/ui/tabelleconti.h"
#include "frame/ui/windowregistry.h"

namespace qv {

// The accounts, the accounting reasons, the cash book and its summary.
void registerAccountingWindows()
{
    registerWindow(QStringLiteral("tabelle_conti"), [] { return new TabelleConti; });
    registerWindow(QStringLiteral("causali"), [] { return new Causali; });
    registerWindow(QStringLiteral("p_nota"), [] { return new PNota; });
    registerWindow(QStringLiteral("bilancio"), [] { return new Bilancio; });
}

} // namespace qv
