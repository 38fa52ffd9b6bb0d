#include "repair/intakecard.h"

#include "masterdata/customers/customername.h"

namespace qv {

IntakeCard IntakeCard::newCard(const QDate& today)
{
    IntakeCard c;
    c.dataRicezione = today;
    c.dataConsegna = today;
    return c;
}

QString internalNotesForCustomer(const QString& currentNotes, const std::optional<CustomerPhones>& phones)
{
    if (!phones)
        return currentNotes;
    QString notes = currentNotes;
    if (!phones->telefoni.trimmed().isEmpty())
        notes = QStringLiteral("Telefono: ") + phones->telefoni;
    if (!phones->cellulare.trimmed().isEmpty())
        notes += QStringLiteral("  Cellulare: ") + phones->cellulare;
    return notes;
}

std::optional<IntakeWarning> deliveryDateChanged(const QDate& reception, const QDate& delivery, DateChange by)
{
    if (by != DateChange::ByUser || !reception.isValid() || !delivery.isValid() || !(delivery < reception))
        return std::nullopt;
    return IntakeWarning{QString::fromUtf8(kMsgConsegnaAntecedente)};
}

std::optional<QString> intakeSaveRefusal(const IntakeCard& card)
{
    if (card.codice.trimmed().isEmpty())
        return QString::fromUtf8(kMsgCodiceObbligatorio);
    return std::nullopt;
}

QString intakeCustomerLine(const QString& codice, const QString& cognome, const QString& nome, const QString& indirizzo,
                           const QString& ragioneSociale)
{
    auto col = [](const QString& s, int w) { return s.trimmed().leftJustified(w, QLatin1Char(' '), true); };
    const QString who = cognome.trimmed().isEmpty()
                            ? col(customers::customerDisplayName(cognome, nome, ragioneSociale), 52)
                            : col(cognome, 25) + QStringLiteral("  ") + col(nome, 25);
    return col(codice, 11) + who + QLatin1Char(' ') + indirizzo.trimmed().left(50);
}

} // namespace qv
