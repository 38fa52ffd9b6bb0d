#include "support/windowtiming.h"

#include "support/statementtrace.h"

#include <QCoreApplication>
#include <QListWidget>

namespace qv::bench {

ListAndOpen timeListAndOpen(QWidget& window, QListWidget* list, const QString& prefix, int runs,
                            const WindowSteps& steps)
{
    window.resize(1250, 850);
    window.show();
    QCoreApplication::processEvents();
    ListAndOpen out;
    out.listed = interleaved(runs, {[&] {
                                 Stopwatch w;
                                 steps.list();
                                 QCoreApplication::processEvents();
                                 return w.ms();
                             }})[0];
    int line = -1;
    for (int i = 0; i < list->count() && line < 0; ++i)
        if (list->item(i)->text().startsWith(prefix))
            line = i;
    if (line < 0)
        die(QStringLiteral("%1 not listed").arg(prefix));
    out.lines = list->count();
    out.opened = interleaved(runs, {[&] {
                                 steps.list();
                                 Stopwatch w;
                                 steps.open(line);
                                 QCoreApplication::processEvents();
                                 const double ms = w.ms();
                                 steps.back();
                                 return ms;
                             }})[0];
    return out;
}

} // namespace qv::bench
