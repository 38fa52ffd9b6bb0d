#pragma once
// Every message box, question and input box of the program goes through this interface:
// the windows use the Qt implementation, tests a scripted one that records and answers.

#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

enum class MsgIcon { None, Error, Warning, Information, Question };
enum class MsgButtons { Ok, YesNo, YesNoCancel, OkCancel };
enum class MsgAnswer { Ok, Yes, No, Cancel };

// The answer a box gives when the user just presses Enter: its first button (Ok, Yes)
// unless the question names another. Questions whose Yes destroys something default to No.
MsgAnswer usualDefault(MsgButtons buttons);

// A question as a value: a rule that needs an answer returns one, the window asks it.
struct Question {
    QString text;
    MsgIcon icon = MsgIcon::Question;
    MsgButtons buttons = MsgButtons::YesNo;
    MsgAnswer defaultAnswer = MsgAnswer::Yes;
    QString title;
};

class Messages {
public:
    virtual ~Messages() = default;
    // defaultAnswer: the button that has the focus when the box opens (nullopt: the usual one).
    virtual MsgAnswer show(const QString& text, MsgIcon icon = MsgIcon::None,
                           MsgButtons buttons = MsgButtons::Ok, const QString& title = {},
                           std::optional<MsgAnswer> defaultAnswer = std::nullopt) = 0;
    // Input box: the typed text, or nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title = {},
                                         const QString& initial = {}) = 0;

    void error(const QString& text, const QString& title = {}) { show(text, MsgIcon::Error, MsgButtons::Ok, title); }
    void warning(const QString& text, const QString& title = {}) { show(text, MsgIcon::Warning, MsgButtons::Ok, title); }
    void info(const QString& text, const QString& title = {}) { show(text, MsgIcon::Information, MsgButtons::Ok, title); }
    bool askYesNo(const QString& text, MsgIcon icon = MsgIcon::Question, const QString& title = {})
    {
        return show(text, icon, MsgButtons::YesNo, title) == MsgAnswer::Yes;
    }
    // A Yes/No question whose Yes deletes or drops something: Enter answers No.
    bool askDestructive(const QString& text, MsgIcon icon = MsgIcon::Question, const QString& title = {})
    {
        return show(text, icon, MsgButtons::YesNo, title, MsgAnswer::No) == MsgAnswer::Yes;
    }
    MsgAnswer ask(const Question& q) { return show(q.text, q.icon, q.buttons, q.title, q.defaultAnswer); }

    // The program's message service (set once at start; tests install a scripted one).
    static Messages& instance();
    static void setInstance(Messages* m);
};

inline Messages& msg() { return Messages::instance(); }

// Records every message (with the answer Enter would give) and answers from a queue; with the
// queue empty, it answers Yes/Ok (or the default set with setDefaultAnswer) and cancels input
// boxes.
class ScriptedMessages : public Messages {
public:
    struct Shown {
        QString text;
        MsgIcon icon;
        MsgButtons buttons;
        QString title;
        MsgAnswer defaultAnswer = MsgAnswer::Ok;   // the button Enter would have pressed
    };

    MsgAnswer show(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title,
                   std::optional<MsgAnswer> defaultAnswer) override;
    using Messages::show;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& initial) override;

    void answer(MsgAnswer a) { m_answers << a; }
    void answerInput(std::optional<QString> text) { m_inputs.push_back(std::move(text)); }
    void setDefaultAnswer(MsgAnswer a) { m_default = a; }

    QList<Shown> shown;
    QStringList texts() const;
    QString lastText() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

private:
    QList<MsgAnswer> m_answers;
    QList<std::optional<QString>> m_inputs;
    std::optional<MsgAnswer> m_default;
};

} // namespace qv
