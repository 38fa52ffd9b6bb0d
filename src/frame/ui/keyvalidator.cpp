#include "frame/ui/keyvalidator.h"

#include "frame/keyfilter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>

namespace qv {

namespace {

// Set on the widgets that receive events for a box (the line edit inside a combo box, the
// viewport of a plain text edit): the box they belong to.
constexpr const char* kBoxProperty = "_qvKeyBox";

const QString kLocked = QStringLiteral("Locked");

// The editing side of a box, whatever its widget.
struct Box {
    QWidget* widget = nullptr;
    QLineEdit* line = nullptr;
    QPlainTextEdit* plain = nullptr;

    bool valid() const { return line || plain; }

    TextBoxState state() const
    {
        if (line) {
            if (line->hasSelectedText())
                return {line->text(), line->selectionStart(), line->selectionLength()};
            return TextBoxState::at(line->text(), line->cursorPosition());
        }
        const QTextCursor c = plain->textCursor();
        return {plain->toPlainText(), c.selectionStart(), c.selectionEnd() - c.selectionStart()};
    }

    void insert(const QString& text) const
    {
        if (line)
            line->insert(text);
        else if (plain)
            plain->insertPlainText(text);
    }

    bool owns(const QObject* o) const
    {
        return o && (o == widget || o == line || (plain && o == plain->viewport()));
    }
};

Box boxOf(QWidget* w)
{
    Box b;
    b.widget = w;
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        b.line = le;
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        // A combo box that is not editable takes its keys unfiltered.
        if (cb->isEditable())
            b.line = cb->lineEdit();
    } else if (auto* pt = qobject_cast<QPlainTextEdit*>(w)) {
        b.plain = pt;
    }
    return b;
}

// The box whose kind rules an event sent to watched.
QWidget* boxWidgetOf(QObject* watched)
{
    const QVariant owner = watched->property(kBoxProperty);
    if (owner.isValid())
        return qobject_cast<QWidget*>(owner.value<QObject*>());
    return qobject_cast<QWidget*>(watched);
}

bool typesText(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        if (c.unicode() < 32 || c.unicode() == 127)
            return false;
    }
    return true;
}

// Keys that change the text without typing a character: refused by a "Locked" box.
bool editsWithoutTyping(const QKeyEvent* e)
{
    return e->key() == Qt::Key_Delete || e->matches(QKeySequence::Undo) || e->matches(QKeySequence::Redo)
        || e->matches(QKeySequence::DeleteEndOfWord) || e->matches(QKeySequence::DeleteStartOfWord)
        || e->matches(QKeySequence::DeleteEndOfLine) || e->matches(QKeySequence::DeleteCompleteLine);
}

// Runs typed text through the filter key by key. Returns what the box should receive;
// *changed tells whether it differs from the text typed.
QString filterTyped(const QString& kind, TextBoxState state, const QString& typed, bool* changed)
{
    QString delivered;
    *changed = false;
    for (QChar c : typed) {
        const char16_t out = fnValKey(kind, state, c.unicode());
        if (out != c.unicode())
            *changed = true;
        if (out == 0)
            continue;
        delivered += QChar(out);
        if (auto next = applyKey(kind, state, c.unicode()))
            state = *next;
    }
    return delivered;
}

void pasteThroughFilter(const Box& b, const QString& kind, const QString& clip)
{
    if (auto text = filterPaste(kind, b.state(), clip))
        b.insert(*text);
}

} // namespace

KeyValidator::KeyValidator(QObject* parent) : QObject(parent) {}

KeyValidator* KeyValidator::instance()
{
    static QPointer<KeyValidator> shared;
    if (!shared)
        shared = new KeyValidator(QCoreApplication::instance());
    return shared;
}

void KeyValidator::attach(QWidget* box, const QString& kind)
{
    if (!box)
        return;
    box->setProperty(KindProperty, kind);
    KeyValidator* f = instance();
    box->removeEventFilter(f);
    box->installEventFilter(f);
    QWidget* helper = nullptr;
    if (auto* cb = qobject_cast<QComboBox*>(box))
        helper = cb->lineEdit();
    else if (auto* pt = qobject_cast<QPlainTextEdit*>(box))
        helper = pt->viewport();
    if (helper) {
        helper->setProperty(kBoxProperty, QVariant::fromValue<QObject*>(box));
        helper->removeEventFilter(f);
        helper->installEventFilter(f);
    }
}

void KeyValidator::attachAll(QWidget* window)
{
    if (!window)
        return;
    const auto children = window->findChildren<QWidget*>();
    for (QWidget* w : children) {
        const QVariant k = w->property(KindProperty);
        if (k.isValid() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w)))
            attach(w, k.toString());
    }
}

void KeyValidator::detach(QWidget* box)
{
    if (!box)
        return;
    KeyValidator* f = instance();
    box->removeEventFilter(f);
    if (auto* cb = qobject_cast<QComboBox*>(box); cb && cb->lineEdit())
        cb->lineEdit()->removeEventFilter(f);
    else if (auto* pt = qobject_cast<QPlainTextEdit*>(box))
        pt->viewport()->removeEventFilter(f);
}

QString KeyValidator::kind(const QWidget* box)
{
    return box ? box->property(KindProperty).toString() : QString();
}

bool KeyValidator::eventFilter(QObject* watched, QEvent* event)
{
    if (m_resending)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    QWidget* boxWidget = boxWidgetOf(watched);
    const QString k = kind(boxWidget);
    if (!isFilteringKind(k))
        return false;
    const Box b = boxOf(boxWidget);
    if (!b.valid())
        return false;
    const bool locked = k == kLocked;

    // Sends a changed copy of the event to the box, past this filter.
    auto resend = [&](QEvent* copy) {
        m_resending = true;
        QCoreApplication::sendEvent(watched, copy);
        m_resending = false;
    };

    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->matches(QKeySequence::Paste)) {
            const QString clip = QGuiApplication::clipboard()->text();
            const auto text = filterPaste(k, b.state(), clip);
            if (text && *text == clip)
                return false;  // the box pastes it itself
            if (text)
                b.insert(*text);
            return true;
        }
        char16_t code = 0;
        if (e->matches(QKeySequence::Copy))
            code = keycode::Copy;
        else if (e->matches(QKeySequence::Cut))
            code = keycode::Cut;
        else if (e->key() == Qt::Key_Backspace)
            code = (e->modifiers() & Qt::ControlModifier) ? char16_t(127) : keycode::Backspace;
        else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
            code = keycode::Enter;
        if (code != 0)
            return fnValKey(k, b.state(), code) == 0;

        if (!typesText(e->text()))
            return locked && editsWithoutTyping(e);

        bool changed = false;
        const QString delivered = filterTyped(k, b.state(), e->text(), &changed);
        if (!changed)
            return false;
        if (!delivered.isEmpty()) {
            QKeyEvent copy(QEvent::KeyPress, e->key(), e->modifiers(), delivered, e->isAutoRepeat(),
                           ushort(e->count()));
            resend(&copy);
        }
        return true;
    }
    case QEvent::InputMethod: {
        auto* e = static_cast<QInputMethodEvent*>(event);
        if (e->commitString().isEmpty())
            return false;
        bool changed = false;
        const QString delivered = filterTyped(k, b.state(), e->commitString(), &changed);
        if (!changed)
            return false;
        QInputMethodEvent copy(e->preeditString(), e->attributes());
        copy.setCommitString(delivered, e->replacementStart(), e->replacementLength());
        resend(&copy);
        return true;
    }
    case QEvent::ContextMenu: {
        // The box's own menu, whose "Paste" goes through the filter.
        auto* e = static_cast<QContextMenuEvent*>(event);
        QMenu* menu = b.line ? b.line->createStandardContextMenu() : b.plain->createStandardContextMenu();
        const QPointer<QWidget> target = boxWidget;
        // Tells whether the action runs the line edit's slot (the menu of a line edit names
        // no action; that of a plain text edit names them). Qt connects the line edit's menu
        // by signature; a later version may connect it by member pointer.
        auto runs = [&](QAction* a, const char* signature, auto slot, bool keep) {
            if (!b.line)
                return false;
            if (QObject::disconnect(a, SIGNAL(triggered()), b.line, signature)) {
                if (keep)
                    QObject::connect(a, SIGNAL(triggered()), b.line, signature);
                return true;
            }
            if (QObject::disconnect(a, &QAction::triggered, b.line, slot)) {
                if (keep)
                    QObject::connect(a, &QAction::triggered, b.line, slot);
                return true;
            }
            return false;
        };
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            const QString name = a->objectName();
            if (name == QLatin1String("edit-paste") || runs(a, SLOT(paste()), &QLineEdit::paste, false)) {
                QObject::disconnect(a, &QAction::triggered, nullptr, nullptr);
                QObject::connect(a, &QAction::triggered, boxWidget, [target, k] {
                    if (target)
                        pasteThroughFilter(boxOf(target), k, QGuiApplication::clipboard()->text());
                });
            }
            // A "Locked" box only lets its text be copied.
            const bool reads = name == QLatin1String("edit-copy") || name == QLatin1String("select-all")
                || runs(a, SLOT(copy()), &QLineEdit::copy, true)
                || runs(a, SLOT(selectAll()), &QLineEdit::selectAll, true);
            if (locked && !reads)
                a->setEnabled(false);
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(e->globalPos());
        return true;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (!e->mimeData() || !e->mimeData()->hasText())
            return false;
        const QString dropped = e->mimeData()->text();
        // Text dragged inside the box leaves its place: it counts as the selection.
        TextBoxState st = b.state();
        if (!b.owns(e->source()))
            st = TextBoxState::at(st.text, st.selectionStart);
        const auto text = filterPaste(k, st, dropped);
        if (!text) {
            e->ignore();
            return true;
        }
        if (event->type() != QEvent::Drop || *text == dropped)
            return false;
        QMimeData data;
        data.setText(*text);
        QDropEvent copy(e->position(), e->possibleActions(), &data, e->buttons(), e->modifiers());
        copy.setDropAction(e->dropAction());
        resend(&copy);
        if (copy.isAccepted()) {
            e->setDropAction(copy.dropAction());
            e->accept();
        } else {
            e->ignore();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The middle button pastes the selection of the X11 clipboard.
        auto* e = static_cast<QMouseEvent*>(event);
        QClipboard* cb = QGuiApplication::clipboard();
        if (e->button() != Qt::MiddleButton || !cb->supportsSelection())
            return false;
        const QString sel = cb->text(QClipboard::Selection);
        const auto text = filterPaste(k, b.state(), sel);
        if (text && *text == sel)
            return false;
        if (text)
            b.insert(*text);
        return true;
    }
    default:
        return false;
    }
}

} // namespace qv
