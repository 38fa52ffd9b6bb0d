#pragma once
// The operation in progress (a new record or a modification) of each window.
//
// OPERAZIONE_ATTIVA stays the program-wide flag that other code reads: it is set while any
// window has an operation in progress, and OPERAZIONE_ATTIVA_FINESTRA names the window that
// began one last. Each window asks about its own operation only, so that a window opened on
// top of another (a new customer asked for by the quote window) neither clears nor inherits
// the operation of the window below.

class QObject;

namespace qv {

// The window begins an operation on data.
void iniziaOperazione(QObject* window);
// The window's operation ends (stored or dropped). Other windows' operations stay.
void terminaOperazione(QObject* window);
// Whether this window has an operation in progress.
bool operazioneInCorso(const QObject* window);

} // namespace qv
