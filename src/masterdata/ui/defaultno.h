#pragma once
// A Yes/No question whose safe answer is No (a delete, a value stored although it is wrong):
// the one place where the registry windows ask such questions, so that the default answer is
// given to the message service in one place.

#include "platform/messages.h"

namespace qv {

// True only when the user answers Yes.
inline bool askDefaultNo(const QString& text, MsgIcon icon = MsgIcon::Question)
{
    return msg().show(text, icon, MsgButtons::YesNo) == MsgAnswer::Yes;
}

} // namespace qv
