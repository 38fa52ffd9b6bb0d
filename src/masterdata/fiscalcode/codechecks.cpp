#include "masterdata/fiscalcode/codechecks.h"

namespace qv::fiscal {

QString fiscalCodeFault(const QString&)
{
    return {};
}

QString vatNumberFault(const QString&)
{
    return {};
}

} // namespace qv::fiscal
