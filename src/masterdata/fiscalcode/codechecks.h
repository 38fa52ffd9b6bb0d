#pragma once
// Checks of a typed fiscal code and VAT number. Each returns the fault in the user's words, or
// an empty text when the value passes (an empty value passes too: the field is optional).
// A registry window warns with the fault before saving; the user may still save the value,
// since older archives hold such codes.

#include <QString>

namespace qv::fiscal {

QString fiscalCodeFault(const QString& code);
QString vatNumberFault(const QString& vatNumber);

} // namespace qv::fiscal
