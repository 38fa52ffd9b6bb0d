#pragma once
// The registry records other windows read: suppliers (FORNITORI) for orders, supplier
// invoices, articles and e-mail; collaborators (COLLABORATORI) for the planning and jobs
// windows. One record kind and one store serve both tables.

#include "masterdata/commitments/commitments.h"

#include <QList>
#include <QString>
#include <optional>

namespace qv {

class Database;

enum class PartyTable { Fornitori, Collaboratori };

struct Party {
    QString codice;
    QString cognome;
    QString nome;
    QString ragSoc;
    QString indirizzo;
    QString cap;
    QString citta;
    QString prov;
    QString telefoni;
    QString cellulare;
    QString fax;
    QString email;
    QString url;
    QString cFiscale;
    QString pIva;

    // The name to show: the company name, or surname and first name (blanks trimmed).
    QString nominativo() const;
    // As a commitment names a collaborator (code, surname, first name).
    CollaboratoreImpegno perImpegno() const { return {codice, cognome, nome}; }
};

// The record with this code (compared trimmed, without regard to case), or nullopt.
std::optional<Party> readParty(Database& db, PartyTable table, const QString& codice);
// Every record: suppliers by surname and first name (as their window lists them),
// collaborators in table order (as the planning window lists them).
QList<Party> listParties(Database& db, PartyTable table);
// Whether the table holds any record.
bool anyParty(Database& db, PartyTable table);

} // namespace qv
