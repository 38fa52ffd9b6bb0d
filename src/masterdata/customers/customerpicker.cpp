#include "masterdata/customers/customerpicker.h"

#include "frame/parameters/parametersstore.h"
#include "platform/decimal.h"

namespace qv::customers {

namespace {

bool holdsSomething(const QString& s)
{
    return !s.trimmed().isEmpty();
}

bool greaterThanZero(const QString& text)
{
    // "Val" of the text: its leading number, unreadable text being 0.
    return Decimal::val(text) > Decimal();
}

} // namespace

PresetDiscounts presetDiscounts(const Parameters& p)
{
    return {p.texts.sconto1, p.texts.sconto2, p.texts.sconto3};
}

QString discountQuestion(const PickedCustomer& c, const QString& discount)
{
    QString who = (c.cognome.trimmed() + QLatin1Char(' ') + c.nome.trimmed()).trimmed();
    if (who.isEmpty())
        who = c.ragioneSociale.trimmed();   // a company: its name stands for surname and first name
    return QStringLiteral("Il Cliente ") + who + QStringLiteral(" è impostato per uno sconto ") + discount
           + QStringLiteral("% ad ogni voce di preventivo, si vuole mantenere questa opzione?");
}

PickResult copyCustomer(const PickedCustomer& c, DocumentCustomerBoxes b, bool quote, const PresetDiscounts& d)
{
    b.piva.clear();
    b.cf.clear();
    b.cli_nome = c.nome.left(14);
    b.cli_cognome = c.cognome.left(23);
    b.indir_cli = c.indirizzo.left(25);
    const std::pair<const QString*, QString*> fill[] = {
        {&c.cap, &b.cap}, {&c.cf, &b.cf}, {&c.citta, &b.citta}, {&c.prov, &b.prov},
        {&c.piva, &b.piva}, {&c.ragioneSociale, &b.ragsoc},
    };
    for (const auto& [from, to] : fill)
        if (holdsSomething(*from))
            *to = *from;

    PickResult r;
    if (quote) {
        b.sconto_tot.clear();
        if (c.sc1)
            b.sconto_tot = d.sconto1;
        if (c.sc2)
            b.sconto_tot = d.sconto2;
        if (c.sc3)
            b.sconto_tot = d.sconto3;
        if (greaterThanZero(b.sconto_tot))
            r.discountQuestion = discountQuestion(c, b.sconto_tot.trimmed());
    }
    r.boxes = b;
    return r;
}

} // namespace qv::customers
