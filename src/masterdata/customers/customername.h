#pragma once
// How a customer is named wherever a list shows one line per customer or per document: a person
// by surname and first name, a company by its company name. A company is stored with its name in
// RAG_SOC and no surname, so a list that showed only surname and first name left its line blank.

#include <QString>

namespace qv::customers {

// "Surname Name" (blanks around each part dropped); for a customer without a surname, the company
// name, or the first name alone when there is no company name either.
QString customerDisplayName(const QString& surname, const QString& name, const QString& company);
// The surname column of a list that shows surname and first name apart: the surname, or the
// company name for a customer without one.
QString customerSurnameColumn(const QString& surname, const QString& company);

} // namespace qv::customers
