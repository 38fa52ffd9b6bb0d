#pragma once
// Collaborators (COLLABORATORI), the technicians to whom work is assigned: the look-ups of
// the planning and jobs windows, which list them in table order and name them in the
// commitments they write.

#include "masterdata/commitments/commitments.h"

#include <QList>
#include <QString>
#include <optional>

namespace qv {

class Database;

struct Collaboratore {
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
    QString email;

    // As a commitment names him (code, surname, first name).
    CollaboratoreImpegno perImpegno() const { return {codice, cognome, nome}; }
};

// Whether COLLABORATORI holds any record (the planning window needs one).
bool esistonoCollaboratori(Database& db);
// The collaborator with this code (compared trimmed, without regard to case), or nullopt.
std::optional<Collaboratore> leggiCollaboratore(Database& db, const QString& codice);
// Every collaborator in table order.
QList<Collaboratore> elencoCollaboratori(Database& db);

} // namespace qv
