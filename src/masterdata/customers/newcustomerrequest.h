#pragma once
// The request of a document window for a new customer. The quote, invoice and delivery-note
// windows ask (nuovo_cli_da_preventivi, nuovo_cli_da_fatture, nuovo_cli_da_ddt) and show the
// customers window, which starts a new customer. A customer is handed back only once it is
// stored: "Annulla", closing the window, or a save that failed hand back nothing, and the
// requesting window keeps the customer it had.

#include <QString>
#include <optional>

namespace qv::customers {

enum class RequestOrigin { Preventivi, Fatture, Ddt };

struct NewCustomer {
    QString codice, cognome, nome, indirizzo;
};

// The requesting window asks: its flag is set and any answer of an earlier request dropped.
void chiediNuovoCliente(RequestOrigin origin);
// Whether any window is waiting for a new customer (one of the three flags is set).
bool nuovoClienteRichiesto();
// Which window asked (the first flag set), when one did.
std::optional<RequestOrigin> origineRichiesta();

// The customers window, once the new customer is stored: hands it back (cliente_corrente,
// ultimo_cognome, ultimo_nome, ultimo_indirizzo) and ends the request.
void consegnaNuovoCliente(const NewCustomer& c);
// The customers window ends the request with no customer.
void rinunciaNuovoCliente();

// The requesting window when it is active again: clears its flag and takes the customer
// handed back to it, once; nothing when the request ended without one.
std::optional<NewCustomer> ritiraNuovoCliente(RequestOrigin origin);

} // namespace qv::customers
