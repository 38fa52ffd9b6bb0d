#pragma once
// What a rule hands back for the user instead of showing it: a message to show, or a Yes/No
// question to ask. Rules take values and return values; they never call msg() themselves. The
// window shows a Notice with tell() and, for a Question, asks it and calls the rule again with
// the answer (see ui/boxhelpers.h).

#include "platform/messages.h"

#include <QString>

namespace qv {

struct Notice {
    QString text;                 // the exact Italian text; empty: nothing to show
    MsgIcon icon = MsgIcon::None;

    bool empty() const { return text.isEmpty(); }
};

inline Notice notice(const char* utf8, MsgIcon icon = MsgIcon::None)
{
    return {QString::fromUtf8(utf8), icon};
}

// A Yes/No question (question icon, Enter answers Yes), the program's Question value. The rule
// that returns it is called again with the answer.
inline Question yesNoQuestion(const char* utf8)
{
    Question q;
    q.text = QString::fromUtf8(utf8);
    return q;
}

} // namespace qv
