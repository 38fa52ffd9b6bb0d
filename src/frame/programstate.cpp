#include "frame/programstate.h"

namespace qv {

ProgramState& state()
{
    static ProgramState s;
    return s;
}

void resetState()
{
    Database* db = state().DB_PRINCIPALE;
    state() = ProgramState();
    state().DB_PRINCIPALE = db;
}

} // namespace qv
