#include "masterdata/ui/readingorder.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>

namespace qv {

namespace {

int kindOf(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w))
        return 0;
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return 1;
    return 2;
}

struct Placed {
    QWidget* w;
    QRect r;   // in root's coordinates
};

// Row by row: a widget belongs to the row of the first one whose vertical middle it spans.
void sortReading(QList<Placed>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const Placed& a, const Placed& b) { return a.r.top() < b.r.top(); });
    QList<Placed> out;
    while (!list.isEmpty()) {
        const int middle = list.first().r.center().y();
        QList<Placed> row;
        for (auto it = list.begin(); it != list.end();) {
            if (it->r.top() <= middle && it->r.bottom() >= middle) {
                row.append(*it);
                it = list.erase(it);
            } else {
                ++it;
            }
        }
        std::stable_sort(row.begin(), row.end(), [](const Placed& a, const Placed& b) { return a.r.left() < b.r.left(); });
        out += row;
    }
    list = out;
}

} // namespace

QList<QWidget*> readingTabOrder(QWidget* root)
{
    QList<Placed> groups[3];
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->focusProxy() || w->window() != root->window())
            continue;
        // A combo box's own line edit, a spin box's editor: their owner takes the place.
        if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
            continue;
        const QRect r(w->mapTo(root, QPoint(0, 0)), w->size());
        groups[kindOf(w)].append({w, r});
    }
    QList<QWidget*> order;
    for (QList<Placed>& g : groups) {
        sortReading(g);
        for (const Placed& p : g)
            order.append(p.w);
    }
    return order;
}

void applyReadingTabOrder(QWidget* root)
{
    const QList<QWidget*> order = readingTabOrder(root);
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

} // namespace qv
