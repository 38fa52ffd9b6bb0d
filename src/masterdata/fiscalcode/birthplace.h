#pragma once
// The place of birth of a fiscal code (positions 12-15) from what the user typed in the town
// box: a cadastral code as it is, otherwise the places of that name in the towns archive. A name
// may belong to several places (Castro in two provinces; Sovizzo until and since its merger in
// 2024): the one whose code was valid on the birth date is taken, and when the date does not
// decide, the user chooses. A town and a foreign state of one name: the town when it was valid
// on that day, else the user chooses, since the records do not say when a state began. The
// choice is a question returned as a value; the window asks it.

#include "masterdata/towns/towns.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace qv::fiscal {

struct BirthPlace {
    // The cadastral code, or "XXXX" when nothing fits or a choice is still to be made.
    QString code = QStringLiteral("XXXX");
    // The places to choose from when the name and date leave more than one; empty otherwise.
    std::vector<PlaceCode> choices;
    bool needsChoice() const { return !choices.empty(); }
};

using PlaceLookup = std::function<std::vector<PlaceCode>(const QString& name)>;

// What the town box's text gives for a birth date (none when the date box holds no date yet).
BirthPlace birthPlace(const QString& typed, const std::optional<QDate>& birth, const PlaceLookup& lookup);

// Whether the place's code was valid on that day.
bool validOn(const PlaceCode& place, const QDate& day);

// The question for an input box: the places numbered from 1, each with its province, code and
// the years its code was valid.
QString choiceQuestion(const QString& typed, const std::vector<PlaceCode>& choices);
inline const QString kChoiceTitle = QStringLiteral("Luogo di nascita");

// The code the user's answer picks: the number of a line or one of the codes; nothing for any
// other answer.
std::optional<QString> chosenCode(const QString& answer, const std::vector<PlaceCode>& choices);

} // namespace qv::fiscal
