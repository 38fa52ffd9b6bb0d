#include "frame/ui/windowregistry.h"

namespace qv {

// The accounts, the accounting reasons, the cash book and its summary.
void registerAccountingWindows()
{
}

} // namespace qv
