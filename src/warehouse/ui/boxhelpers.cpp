#include "warehouse/ui/boxhelpers.h"

#include "frame/ui/editingwindow.h"
#include "platform/messages.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace qv {

bool userFocus(const QEvent* e)
{
    const auto* fe = static_cast<const QFocusEvent*>(e);
    return fe->reason() != Qt::ActiveWindowFocusReason && fe->reason() != Qt::PopupFocusReason;
}

void apriRicerca(EditingWindow& window, const RecordSource& search)
{
    window.apriOrigine(search.sql, search.params);
    const QString error = window.motoreDb().lastError();
    if (!error.isEmpty())
        msg().error(ricercaNonEseguita(error));
}

QString ricercaNonEseguita(const QString& error)
{
    // The cause, what was not done, then the technical detail.
    static const QString kNotDone = QStringLiteral(" La ricerca non è stata eseguita.");
    const qsizetype detail = error.indexOf(u'\n');
    return detail < 0 ? error + kNotDone : error.left(detail) + kNotDone + error.mid(detail);
}

void focusLater(QWidget* w)
{
    if (w)
        QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
}

void setIfChanged(QLineEdit* b, const QString& text)
{
    if (b && b->text() != text)
        b->setText(text);
}

void showStockFigures(QWidget* window, const StockFigures& f)
{
    auto box = [window](const char* name) { return window->findChild<QLineEdit*>(QString::fromLatin1(name)); };
    setIfChanged(box("QT_PRESENTE"), f.shown.qtPresente);
    setIfChanged(box("VAL_QT_INIZIALE"), f.shown.valQtIniziale);
    setIfChanged(box("VAL_QT_CARICATO"), f.shown.valQtCaricato);
    setIfChanged(box("VAL_QT_SCARICATO"), f.shown.valQtScaricato);
    setIfChanged(box("M"), f.shown.m);
}

void tell(const Notice& n)
{
    if (!n.empty())
        msg().show(n.text, n.icon);
}

bool ask(const Question& q)
{
    return msg().ask(q) == MsgAnswer::Yes;
}

} // namespace qv
