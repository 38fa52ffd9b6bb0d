#pragma once
// The key filter on screen: one shared event filter that passes what reaches a text box
// (typed keys, Ctrl+V / Shift+Ins, the context menu's "Paste", drops, the middle-button
// paste of the selection, input-method text) through the rules of frame/keyfilter.h for the
// box's input kind. A swallowed key is dropped silently; a changed key ("." in an amount)
// arrives changed. Keys that type nothing (arrows, Tab, Escape, function keys) always pass,
// except that a "Locked" box also refuses Delete, undo and redo.
//
// The kind is the dynamic property "inputKind" of the box, so a .ui file can carry it;
// it may change at any time. Boxes: QLineEdit, editable QComboBox, QPlainTextEdit.
//
//   KeyValidator::attach(ui->europa, QStringLiteral("Currency"));
//   KeyValidator::attachAll(this);   // every box whose .ui gives it an inputKind

#include <QObject>
#include <QString>

class QWidget;

namespace qv {

class KeyValidator : public QObject {
    Q_OBJECT
public:
    static constexpr const char* KindProperty = "inputKind";

    // Gives the box its kind and filters what reaches it.
    static void attach(QWidget* box, const QString& kind);
    // Filters every box among the window's children that carries an inputKind.
    static void attachAll(QWidget* window);
    // Stops filtering the box (its kind stays).
    static void detach(QWidget* box);
    // The box's kind (empty: none).
    static QString kind(const QWidget* box);

    // The one shared filter.
    static KeyValidator* instance();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyValidator(QObject* parent = nullptr);
    bool m_resending = false;
};

} // namespace qv
