#pragma once
// The order in which Tab visits a window's controls: the text boxes first (line edits, text
// areas, editable combo boxes, date and number boxes) in the order the window lays them out,
// then the other choices (fixed combo boxes, option buttons), then the check boxes, then the
// push buttons. A space typed in a field meant for text must never land on a check box.
//
// The layout order is the order in which the .ui file (or the code) creates the controls,
// which is the reading order of the form: the test helper tests/frame/ui/tabchain.h checks it
// against the screen.

class QWidget;

namespace qv {

void ordinaTabulazione(QWidget* window);

} // namespace qv
