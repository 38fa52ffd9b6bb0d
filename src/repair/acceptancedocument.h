#pragma once
// The acceptance document of an intake card: one page in Courier New, laid out line by line
// from a snapshot of what the window shows (saved or not), for the customer ("RICEZIONE") or,
// with the internal notes, for the workshop ("RIC_interno"). The composer draws on any surface;
// the window ends the document on the printer, tests read the recording.

#include "frame/company/companystore.h"
#include "repair/intakecard.h"

namespace qv {

class Database;
class DrawingSurface;

// The company heading (the company's texts that the card prints).
struct AcceptanceHeading {
    QString denominazione;
    QString indirizzo;
    QString cap;
    QString localita;
    QString prov;
    QString tel1;
    QString tel2;
    QString fax;
};

// The heading of a company value.
AcceptanceHeading acceptanceHeadingOf(const Company& c);
AcceptanceHeading loadAcceptanceHeading(Database& db);

enum class AcceptanceVariant { Customer, Internal };

// Draws the page and ends the document: at 60 mm from the top, lines at 10 mm (headings,
// customer, device) or at the print margin, kPrintMargin (the fault description and the internal
// notes, each of their own lines on a line), dates as dd/MM/yyyy.
void composeAcceptance(DrawingSurface& s, const AcceptanceHeading& heading, const IntakeCard& card,
                       AcceptanceVariant variant);

} // namespace qv
