#pragma once
// Record navigation over a data source: PRIMO_RECORD, RECORD_PRECEDENTE, RECORD_SUCCESSIVO,
// ULTIMO_RECORD. Stepping before the first or past the last record sounds the beep and stays
// on that record; an empty data source neither moves nor beeps.

namespace qv {

class RecordSet;

using BeepFunction = void (*)();
// The beep the navigation sounds. The window library installs the system beep; tests install
// a counter. Returns the previous one.
BeepFunction setBeepFunction(BeepFunction f);
BeepFunction beepFunction();
void beep();

void primoRecord(RecordSet& ds);
void recordPrecedente(RecordSet& ds);
void recordSuccessivo(RecordSet& ds);
void ultimoRecord(RecordSet& ds);

} // namespace qv
