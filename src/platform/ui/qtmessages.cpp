#include "platform/ui/qtmessages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QScreen>

namespace qv {

MsgAnswer QtMessages::show(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title,
                           std::optional<MsgAnswer> defaultAnswer)
{
    QMessageBox box(m_parent ? m_parent : QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? QStringLiteral("Quarvello") : title);
    box.setText(text);
    switch (icon) {
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: break;
    }
    switch (buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // Italian captions whatever the system language.
    if (auto* b = box.button(QMessageBox::Yes)) b->setText(QStringLiteral("Sì"));
    if (auto* b = box.button(QMessageBox::No)) b->setText(QStringLiteral("No"));
    if (auto* b = box.button(QMessageBox::Cancel)) b->setText(QStringLiteral("Annulla"));
    // The default button is the one Enter presses and the one that holds the focus.
    QMessageBox::StandardButton def = QMessageBox::NoButton;
    switch (defaultAnswer.value_or(usualDefault(buttons))) {
    case MsgAnswer::Ok: def = QMessageBox::Ok; break;
    case MsgAnswer::Yes: def = QMessageBox::Yes; break;
    case MsgAnswer::No: def = QMessageBox::No; break;
    case MsgAnswer::Cancel: def = QMessageBox::Cancel; break;
    }
    if (box.button(def))
        box.setDefaultButton(def);
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: return MsgAnswer::Ok;
    }
}

std::optional<QString> QtMessages::input(const QString& prompt, const QString& title, const QString& initial)
{
    QInputDialog dlg(m_parent ? m_parent : QApplication::activeWindow());
    const QString caption = title.isEmpty() ? QStringLiteral("Quarvello") : title;
    dlg.setWindowTitle(caption);
    dlg.setLabelText(prompt);
    dlg.setTextValue(initial);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("Annulla"));
    // A box sized for a short prompt is narrower than its own title, which the title bar then
    // cuts ("Nome …entivo"): the box is as wide as its title with the title bar's icon and
    // buttons beside it, and as its longest line, within the screen; longer lines wrap.
    const QFontMetrics fm(dlg.font());
    int widest = fm.horizontalAdvance(caption) * 5 / 4 + 160;
    for (const QString& line : prompt.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line) + 60);
    const QScreen* screen = dlg.screen();
    const int most = screen ? screen->availableGeometry().width() * 9 / 10 : 1200;
    // The box's layout sets its size from its contents, so the width is asked of the prompt.
    const int width = qMin(qMax(widest, 320), most);
    if (auto* label = dlg.findChild<QLabel*>()) {
        label->setWordWrap(true);
        const QMargins m = dlg.layout() ? dlg.layout()->contentsMargins() : QMargins();
        label->setMinimumWidth(width - m.left() - m.right());
    }
    dlg.setMinimumWidth(width);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

} // namespace qv
