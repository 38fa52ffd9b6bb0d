#include "platform/messages.h"

namespace qv {

namespace {
Messages* g_instance = nullptr;
}

Messages& Messages::instance()
{
    if (!g_instance) {
        static ScriptedMessages fallback;
        return fallback;
    }
    return *g_instance;
}

void Messages::setInstance(Messages* m)
{
    g_instance = m;
}

MsgAnswer usualDefault(MsgButtons buttons)
{
    return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgAnswer::Ok : MsgAnswer::Yes;
}

MsgAnswer ScriptedMessages::show(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title,
                                 std::optional<MsgAnswer> defaultAnswer)
{
    shown.append({text, icon, buttons, title, defaultAnswer.value_or(usualDefault(buttons))});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    if (m_default)
        return *m_default;
    return buttons == MsgButtons::Ok || buttons == MsgButtons::OkCancel ? MsgAnswer::Ok : MsgAnswer::Yes;
}

std::optional<QString> ScriptedMessages::input(const QString& prompt, const QString& title, const QString&)
{
    shown.append({prompt, MsgIcon::None, MsgButtons::OkCancel, title, MsgAnswer::Ok});
    if (!m_inputs.isEmpty())
        return m_inputs.takeFirst();
    return std::nullopt;
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto& s : shown)
        out << s.text;
    return out;
}

} // namespace qv
