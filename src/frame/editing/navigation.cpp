#include "frame/editing/navigation.h"

#include "platform/recordset.h"

namespace qv {

namespace {
BeepFunction g_beep = nullptr;
} // namespace

BeepFunction setBeepFunction(BeepFunction f)
{
    BeepFunction old = g_beep;
    g_beep = f;
    return old;
}

BeepFunction beepFunction()
{
    return g_beep;
}

void beep()
{
    if (g_beep)
        g_beep();
}

void primoRecord(RecordSet& ds)
{
    ds.moveFirst();
}

void recordPrecedente(RecordSet& ds)
{
    if (!ds.bof())
        ds.movePrevious();
    if (ds.bof() && ds.recordCount() > 0) {
        beep();
        ds.moveFirst();
    }
}

void recordSuccessivo(RecordSet& ds)
{
    if (!ds.eof())
        ds.moveNext();
    if (ds.eof() && ds.recordCount() > 0) {
        beep();
        ds.moveLast();
    }
}

void ultimoRecord(RecordSet& ds)
{
    if (ds.recordCount() > 0)
        ds.moveLast();
}

} // namespace qv
