#include "frame/editing/buttonstates.h"

#include <array>

namespace qv {

namespace {

constexpr Btn K = Btn::Keep, Y = Btn::On, N = Btn::Off;

struct Row {
    RecordProc proc;
    ButtonStates states;
};

// One row per procedure: navigation, nw, agg, cancell, sav, anl, OPERAZIONE_ATTIVA after.
const std::array<Row, 10> kTable{{
    {RecordProc::AttivazioneVuota, {N, Y, N, N, N, N, std::nullopt}},
    {RecordProc::Attivazione,      {Y, Y, Y, Y, N, N, std::nullopt}},
    {RecordProc::NuovoRecord,      {N, N, N, N, Y, Y, true}},
    {RecordProc::ModificaRecord,   {N, N, N, N, Y, Y, true}},
    {RecordProc::SalvaRecord,      {Y, Y, Y, Y, N, N, false}},
    {RecordProc::AnnullaModifica,  {Y, Y, Y, Y, N, N, false}},
    {RecordProc::MotoreNuovo,      {K, N, N, N, Y, Y, true}},
    {RecordProc::MotoreModifica,   {K, N, N, N, Y, Y, true}},
    {RecordProc::MotoreSalva,      {K, Y, Y, Y, N, N, false}},
    {RecordProc::MotoreAnnulla,    {K, Y, Y, Y, N, N, false}},
}};

} // namespace

Btn ButtonStates::of(const QString& name) const
{
    if (navigationButtonNames().contains(name))
        return nav;
    if (name == QLatin1String("nw"))
        return nw;
    if (name == QLatin1String("agg"))
        return agg;
    if (name == QLatin1String("cancell"))
        return cancell;
    if (name == QLatin1String("sav"))
        return sav;
    if (name == QLatin1String("anl"))
        return anl;
    return Btn::Keep;
}

ButtonStates buttonStates(RecordProc proc)
{
    for (const Row& r : kTable)
        if (r.proc == proc)
            return r.states;
    return {K, K, K, K, K, K, std::nullopt};
}

bool isEditingProc(RecordProc proc)
{
    return buttonStates(proc).operazione.value_or(false);
}

ButtonStates buttonStatesAfter(RecordProc proc, bool empty)
{
    ButtonStates s = buttonStates(proc);
    if (!empty || isEditingProc(proc))
        return s;
    const ButtonStates e = buttonStates(RecordProc::AttivazioneVuota);
    s.nw = e.nw;
    s.agg = e.agg;
    s.cancell = e.cancell;
    s.sav = e.sav;
    s.anl = e.anl;
    if (s.nav != Btn::Keep)
        s.nav = e.nav;
    return s;
}

const QStringList& navigationButtonNames()
{
    static const QStringList n{QStringLiteral("prim"), QStringLiteral("indietro"), QStringLiteral("avanti"),
                               QStringLiteral("ult")};
    return n;
}

const QStringList& recordButtonNames()
{
    static const QStringList n{QStringLiteral("nw"), QStringLiteral("sav"), QStringLiteral("agg"),
                               QStringLiteral("cancell"), QStringLiteral("anl")};
    return n;
}

} // namespace qv
