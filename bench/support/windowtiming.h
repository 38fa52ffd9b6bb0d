#pragma once
// What a user waits for in a document window: the list of stored documents shown by a command,
// and the double-click that opens one of them, timed in the real window (drawn offscreen
// without a display). Each run lists again before the timed opening and goes back after it.

#include "support/timing.h"

#include <QString>
#include <functional>

class QListWidget;
class QWidget;

namespace qv::bench {

struct ListAndOpen {
    Stats listed;          // the command that fills the list
    Stats opened;          // the double-click on the line of `prefix`
    int lines = 0;         // lines in the list
};

struct WindowSteps {
    std::function<void()> list;        // e.g. "Apri documento"
    std::function<void(int)> open;     // the double-click on a line
    std::function<void()> back;        // back to the list, ready for the next run
};

// Times both steps on `window`, whose list is `list`; the line opened is the first whose text
// begins with `prefix` (the program ends when there is none).
ListAndOpen timeListAndOpen(QWidget& window, QListWidget* list, const QString& prefix, int runs,
                            const WindowSteps& steps);

} // namespace qv::bench
