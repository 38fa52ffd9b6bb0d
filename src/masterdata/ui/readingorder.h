#pragma once
// Tab follows what the eye sees: the text boxes (line edits, text edits, date boxes, lists
// to choose from) in reading order, row by row and left to right; then the check boxes in
// reading order; then everything else that takes the focus with Tab (buttons, the tree).

#include <QList>

class QWidget;

namespace qv {

// The widgets under root that take the focus with Tab, in the order above. Positions are read
// from the laid-out geometry, so call it once root has been laid out.
QList<QWidget*> readingTabOrder(QWidget* root);
// Chains them with QWidget::setTabOrder.
void applyReadingTabOrder(QWidget* root);

} // namespace qv
