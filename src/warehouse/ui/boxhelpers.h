#pragma once
// Small pieces shared by the article and stock-movement windows.

#include "warehouse/stock.h"
#include "warehouse/warehousesearch.h"

class QEvent;
class QLineEdit;
class QWidget;

namespace qv {

class EditingWindow;

// Focus moves that a message box or a popup causes are not the user leaving or entering a box.
bool userFocus(const QEvent* e);
// Focus set after the event being handled is over (a focus change inside a focus event would
// run the handlers of the other box in the middle of this one).
void focusLater(QWidget* w);
// Writes a box only when its text changes (no edit signals for nothing).
void setIfChanged(QLineEdit* box, const QString& text);
// Opens a search's records as the window's data source; a search the archive could not run says
// why (its cause first), so that an empty window is never taken for "nothing found".
void apriRicerca(EditingWindow& window, const RecordSource& search);
// The message of a search that failed, from the archive's error (its cause, then the detail).
QString ricercaNonEseguita(const QString& error);
// The stock panel's derived boxes (QT_PRESENTE, the three values and the hidden M) of a window.
void showStockFigures(QWidget* window, const StockFigures& f);

// How a window answers what a rule returns: a Notice is shown through msg() (nothing when it is
// empty); a Question is asked through msg() and the answer handed back to the rule.
void tell(const Notice& n);
bool ask(const Question& q);

} // namespace qv
