#include "frame/ui/taborder.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace qv {

namespace {

// Rank of a control in the Tab order; -1 for controls that are not ordered (inner editors,
// controls that never take the focus from Tab).
int rank(QWidget* w)
{
    if (!(w->focusPolicy() & Qt::TabFocus))
        return -1;
    QWidget* p = w->parentWidget();
    if (p && (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)))
        return -1;   // the editor inside a combo or spin box follows its owner
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w)
        || qobject_cast<QAbstractSpinBox*>(w))
        return 0;
    if (auto* co = qobject_cast<QComboBox*>(w))
        return co->isEditable() ? 0 : 1;
    if (qobject_cast<QCheckBox*>(w))
        return 2;
    if (qobject_cast<QAbstractButton*>(w))
        return qobject_cast<QAbstractButton*>(w)->isCheckable() && !qobject_cast<QCheckBox*>(w) ? 1 : 3;
    return 1;
}

} // namespace

void ordinaTabulazione(QWidget* window)
{
    if (!window)
        return;
    QList<QWidget*> controls;
    // Controls of another top-level window (the popup list of a drop-down) keep their own order.
    for (QWidget* w : window->findChildren<QWidget*>())   // creation order, depth first
        if (rank(w) >= 0 && w->window() == window->window())
            controls << w;
    std::stable_sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) { return rank(a) < rank(b); });
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls.at(i - 1), controls.at(i));
}

} // namespace qv
