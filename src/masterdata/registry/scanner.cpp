#include "masterdata/registry/scanner.h"

namespace qv {

namespace {
std::unique_ptr<ImageScanner>& installed()
{
    static std::unique_ptr<ImageScanner> s;
    return s;
}
} // namespace

bool UnavailableScanner::acquire(const QString& source, const QString& filePath, QString* error)
{
    Q_UNUSED(source);
    Q_UNUSED(filePath);
    if (error)
        *error = kMsgScannerNonDisponibile;
    return false;
}

ImageScanner& imageScanner()
{
    static UnavailableScanner none;
    return installed() ? *installed() : none;
}

void setImageScanner(std::unique_ptr<ImageScanner> scanner)
{
    installed() = std::move(scanner);
}

} // namespace qv
