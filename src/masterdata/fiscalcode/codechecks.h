#pragma once
// Checks of a typed fiscal code and VAT number. Each returns the fault in the user's words, or
// an empty text when the value passes (an empty value passes too: the field is optional).
// A registry window warns with the fault before saving; the user may still save the value,
// since older archives hold such codes.

#include <QString>
#include <functional>

namespace qv::fiscal {

// Whether a cadastral code (a letter and three digits) belongs to a known place; a look-up that
// cannot tell answers true, so that the check says nothing it does not know.
using PlaceKnown = std::function<bool(const QString& code)>;

// The place of birth is looked up only when placeKnown is given; the day must exist in the
// month (29 February only in years divisible by four, since the century is not written).
QString fiscalCodeFault(const QString& code, const PlaceKnown& placeKnown = {});
QString vatNumberFault(const QString& vatNumber);

} // namespace qv::fiscal
