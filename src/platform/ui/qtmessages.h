#pragma once
#include "platform/messages.h"

class QWidget;

namespace qv {

// Message boxes and input boxes of the program, shown with Qt.
class QtMessages : public Messages {
public:
    explicit QtMessages(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* p) { m_parent = p; }
    MsgAnswer show(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title,
                   std::optional<MsgAnswer> defaultAnswer) override;
    using Messages::show;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override;

private:
    QWidget* m_parent;
};

} // namespace qv
