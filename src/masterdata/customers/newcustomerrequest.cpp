#include "masterdata/customers/newcustomerrequest.h"

#include "frame/programstate.h"

namespace qv::customers {

namespace {

struct Answer {
    RequestOrigin origin;
    NewCustomer customer;
};

std::optional<Answer>& answer()
{
    static std::optional<Answer> a;
    return a;
}

bool& flag(RequestOrigin o)
{
    ProgramState& s = state();
    switch (o) {
    case RequestOrigin::Preventivi: return s.nuovo_cli_da_preventivi;
    case RequestOrigin::Fatture: return s.nuovo_cli_da_fatture;
    case RequestOrigin::Ddt: break;
    }
    return s.nuovo_cli_da_ddt;
}

void clearFlags()
{
    for (RequestOrigin o : {RequestOrigin::Preventivi, RequestOrigin::Fatture, RequestOrigin::Ddt})
        flag(o) = false;
}

} // namespace

void chiediNuovoCliente(RequestOrigin origin)
{
    answer().reset();
    flag(origin) = true;
}

bool nuovoClienteRichiesto()
{
    return origineRichiesta().has_value();
}

std::optional<RequestOrigin> origineRichiesta()
{
    for (RequestOrigin o : {RequestOrigin::Preventivi, RequestOrigin::Fatture, RequestOrigin::Ddt})
        if (flag(o))
            return o;
    return std::nullopt;
}

void consegnaNuovoCliente(const NewCustomer& c)
{
    const std::optional<RequestOrigin> o = origineRichiesta();
    if (!o)
        return;
    ProgramState& s = state();
    s.cliente_corrente = c.codice;
    s.ultimo_cognome = c.cognome;
    s.ultimo_nome = c.nome;
    s.ultimo_indirizzo = c.indirizzo;
    answer() = Answer{*o, c};
    clearFlags();
}

void rinunciaNuovoCliente()
{
    answer().reset();
    clearFlags();
}

std::optional<NewCustomer> ritiraNuovoCliente(RequestOrigin origin)
{
    flag(origin) = false;
    if (!answer() || answer()->origin != origin)
        return std::nullopt;
    const NewCustomer out = answer()->customer;
    answer().reset();
    return out;
}

} // namespace qv::customers
