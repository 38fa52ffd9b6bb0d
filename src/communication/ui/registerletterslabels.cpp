#include "frame/ui/windowregistry.h"

namespace qv {

// The circular letters and the labels.
void registerLetterAndLabelWindows()
{
}

} // namespace qv
