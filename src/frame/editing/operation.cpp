#include "frame/editing/operation.h"

#include "frame/programstate.h"

namespace qv {

namespace {

// Drops windows that no longer exist and brings the global flag and its owner up to date.
void aggiorna()
{
    ProgramState& s = state();
    s.OPERAZIONI_IN_CORSO.removeIf([](const QPointer<QObject>& w) { return w.isNull(); });
    s.OPERAZIONE_ATTIVA = !s.OPERAZIONI_IN_CORSO.isEmpty();
    s.OPERAZIONE_ATTIVA_FINESTRA = s.OPERAZIONE_ATTIVA ? s.OPERAZIONI_IN_CORSO.last() : QPointer<QObject>();
}

} // namespace

void iniziaOperazione(QObject* window)
{
    if (!window)
        return;
    ProgramState& s = state();
    s.OPERAZIONI_IN_CORSO.removeIf([window](const QPointer<QObject>& w) { return w == window; });
    s.OPERAZIONI_IN_CORSO.append(QPointer<QObject>(window));
    aggiorna();
}

void terminaOperazione(QObject* window)
{
    state().OPERAZIONI_IN_CORSO.removeIf([window](const QPointer<QObject>& w) { return w == window; });
    aggiorna();
}

bool operazioneInCorso(const QObject* window)
{
    if (!window)
        return false;
    for (const QPointer<QObject>& w : state().OPERAZIONI_IN_CORSO)
        if (w == window)
            return true;
    return false;
}

} // namespace qv
