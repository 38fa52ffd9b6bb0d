#include "masterdata/fiscalcode/birthplace.h"

#include "masterdata/fiscalcode/fiscalcode.h"

#include <QStringList>
#include <algorithm>

namespace qv::fiscal {

bool validOn(const PlaceCode& place, const QDate& day)
{
    return (!place.dal.isValid() || place.dal <= day) && (!place.al.isValid() || day <= place.al);
}

namespace {

bool isForeignState(const PlaceCode& place)
{
    return place.prov == QLatin1String("EE");
}

} // namespace

BirthPlace birthPlace(const QString& typed, const std::optional<QDate>& birth, const PlaceLookup& lookup)
{
    BirthPlace result;
    const QString text = typed.trimmed().toUpper();
    if (isTypedTownCode(text)) {
        result.code = text;
        return result;
    }
    if (text.isEmpty() || !lookup)
        return result;
    std::vector<PlaceCode> places = lookup(text);
    // The same code under the same name twice says nothing more.
    std::vector<PlaceCode> distinct;
    for (const PlaceCode& p : places) {
        bool seen = false;
        for (const PlaceCode& d : distinct)
            seen = seen || d.codice == p.codice;
        if (!seen)
            distinct.push_back(p);
    }
    if (distinct.size() == 1) {
        result.code = distinct.front().codice;
        return result;
    }
    if (distinct.empty())
        return result;
    if (birth) {
        std::vector<PlaceCode> valid;
        for (const PlaceCode& p : distinct)
            if (validOn(p, *birth))
                valid.push_back(p);
        // A town and a foreign state may share a name (Palau, Sant'Elena). The records give
        // when a town's code began, never when a state's did (they begin with the Kingdom of
        // Italy), so the date speaks for a town and not for a state: a town valid on that day is
        // the place, and a state valid only because nothing says when it began is offered
        // beside the towns of its name.
        std::vector<PlaceCode> towns;
        for (const PlaceCode& p : valid)
            if (!isForeignState(p))
                towns.push_back(p);
        if (!towns.empty())
            valid = towns;
        else if (std::any_of(distinct.begin(), distinct.end(), [](const PlaceCode& p) { return !isForeignState(p); }))
            valid.clear();
        if (valid.size() == 1) {
            result.code = valid.front().codice;
            return result;
        }
        if (valid.size() > 1)
            distinct = valid;
    }
    result.choices = distinct;
    return result;
}

QString choiceQuestion(const QString& typed, const std::vector<PlaceCode>& choices)
{
    // The records of the municipalities begin with the Kingdom of Italy: a code valid since then
    // says nothing about when it began.
    const QDate recordsBegin(1861, 3, 17);
    QStringList lines;
    lines << QStringLiteral("Più luoghi si chiamano \"%1\". Scrivere il numero del luogo di nascita:").arg(typed.trimmed());
    const auto day = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    int n = 0;
    for (const PlaceCode& p : choices) {
        QString line = QStringLiteral("%1 - %2 (%3) %4").arg(++n).arg(p.citta, p.prov, p.codice);
        if (p.al.isValid())
            line += p.dal.isValid() && p.dal > recordsBegin ? QStringLiteral(", dal %1 al %2").arg(day(p.dal), day(p.al))
                                                            : QStringLiteral(", fino al %1").arg(day(p.al));
        else if (!p.current)
            line += QStringLiteral(", nome precedente");
        else if (p.dal.isValid() && p.dal > recordsBegin)
            line += QStringLiteral(", dal %1").arg(day(p.dal));
        lines << line;
    }
    return lines.join(u'\n');
}

std::optional<QString> chosenCode(const QString& answer, const std::vector<PlaceCode>& choices)
{
    const QString a = answer.trimmed().toUpper();
    bool isNumber = false;
    const int n = a.toInt(&isNumber);
    if (isNumber && n >= 1 && size_t(n) <= choices.size())
        return choices[size_t(n - 1)].codice;
    for (const PlaceCode& p : choices)
        if (p.codice == a)
            return p.codice;
    return std::nullopt;
}

} // namespace qv::fiscal
