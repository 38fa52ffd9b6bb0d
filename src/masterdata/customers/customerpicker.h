#pragma once
// The customer picker's copy: a customer chosen in "Elenco Clienti" goes into the document
// window that opened it (quote, invoice, delivery note), into boxes of fixed names. In the
// quote window the customer's preset discount goes into `sconto_tot`, and the user is asked
// whether to keep it.

#include <QString>

namespace qv {
struct Parameters;
}

namespace qv::customers {

// A customer as the picker lists it.
struct PickedCustomer {
    QString cognome, nome, ragioneSociale, indirizzo, cap, citta, prov, cf, piva, codice;
    bool sc1 = false, sc2 = false, sc3 = false;
};

// The boxes of the calling window that receive the customer.
struct DocumentCustomerBoxes {
    QString cli_nome, cli_cognome, indir_cli, cap, cf, citta, prov, piva, ragsoc, sconto_tot;
};

// The three preset quote discounts of the procedure parameters (SCONTO1..3), as text.
struct PresetDiscounts {
    QString sconto1, sconto2, sconto3;
};
// The three discounts as the parameters store them.
PresetDiscounts presetDiscounts(const Parameters& p);

struct PickResult {
    DocumentCustomerBoxes boxes;
    // Not empty: the Yes/No question to ask; No empties sconto_tot again.
    QString discountQuestion;
};

// The copy, step by step: piva and cf emptied; cli_nome, cli_cognome and indir_cli take the
// first 14, 23 and 25 characters of first name, surname and address; cap, cf, citta, prov,
// piva and ragsoc take the customer's value only when it holds something (otherwise they keep
// what they had, cf and piva being empty by then). For a quote (quote = true): sconto_tot is
// emptied, then takes SCONTO1, SCONTO2, SCONTO3 for each flag set, a later one overwriting an
// earlier one; a discount greater than 0 asks the question.
PickResult copyCustomer(const PickedCustomer& c, DocumentCustomerBoxes boxes, bool quote, const PresetDiscounts& d);

// "Il Cliente <cognome> <nome> è impostato per uno sconto <n>% ad ogni voce di preventivo,
// si vuole mantenere questa opzione?"
QString discountQuestion(const PickedCustomer& c, const QString& discount);

} // namespace qv::customers
