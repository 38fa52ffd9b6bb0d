#pragma once
// Commitments (IMPEGNI_EURO): one piece of work, a quote to carry out or a customer's
// scheduled maintenance visit, assigned to one collaborator, with its delivery date, amount
// and state.
//
// The planning window creates them (creaImpegno from impegnoPerPreventivo or impegnoPerVisita),
// the jobs window reads a collaborator's commitments, changes their state and deletes them.
// Nothing else writes the table (the archive reset empties it).
//
// Numbers: a new commitment takes one more than the largest number stored, read as a whole
// number; texts that are blank or not a whole number are ignored. The number is taken and the
// record written in one transaction, and the archive keeps the numbers unique with an index on
// their value (" 5" and "5" are the same number), so two commitments never share a number.
// Deleting the most recent commitment frees its number for the next one. Numbers are written as
// plain decimal digits ("1", "1000"); reading and selecting a commitment by number works for
// any number of digits, and touches that commitment alone.

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

class Database;

// STATO_LAVORI.
enum class StatoLavori { DaIniziare, InCorso, Chiusa };

// "S", "I", "C".
QString letteraStato(StatoLavori s);
// The state of a stored letter (trimmed, any case); nullopt for anything else.
std::optional<StatoLavori> statoDaLettera(const QString& letter);
// The word the jobs window shows: "Da iniziare", "In corso", "Chiusa".
QString parolaStato(StatoLavori s);
// The colour of the row's lamp: yellow, red, green (0, 192, 0).
QColor coloreStato(StatoLavori s);

// ID_PREVENTIVO of a maintenance visit: the section sign alone.
inline const QString kVisitaManutenzione = QStringLiteral("§");

struct Impegno {
    int nro = 0;                 // NRO; given by creaImpegno
    QString collaboratore;       // COLLABORATORE: surname, two blanks, first name
    QString idColl;              // id_coll: the collaborator's CODICE, trimmed
    QString cliente;             // CLIENTE: first name, one blank, surname
    QString idCliente;           // ID_CLIENTE: the customer's CODICE padded to 10
    QDate dataConsegna;          // DATA_CONSEGNA; null when the work has no date
    QString note;                // NOTE
    QString importo;             // IMPORTO, as text
    StatoLavori stato = StatoLavori::DaIniziare;   // STATO_LAVORI
    QString idPreventivo;        // ID_PREVENTIVO: the quote's ID padded to 20, or "§"
    // A state letter read from the archive that is none of S, I, C (the lamp keeps its colour).
    bool statoSconosciuto = false;

    bool isVisita() const { return idPreventivo.trimmed() == kVisitaManutenzione; }
    // The quote's ID, trimmed (empty for a visit).
    QString idPreventivoTrimmed() const { return isVisita() ? QString() : idPreventivo.trimmed(); }
    // "dd/MM/yyyy", or empty without a date.
    QString dataConsegnaTesto() const;
    // "Dom", "Lun", "Mart", "Merc", "Giov", "Ven", "Sab"; empty without a date.
    QString giornoSettimana() const;
};

// The collaborator as a commitment names him.
struct CollaboratoreImpegno {
    QString codice;
    QString cognome;
    QString nome;
};

// A stored quote assigned to a collaborator.
struct PreventivoImpegno {
    QString id;              // ID_PREV.ID
    QString nomeCli;         // nome_cli as stored
    QString cognCli;         // cogn_cli as stored
    QString idCliente;       // ID_CLIENTE
    QDate dataConsegna;      // data_consegna
    QString note;            // note
    QString totale;          // TOTALE_LIRE
};

// A customer's maintenance visit assigned to a collaborator.
struct VisitaImpegno {
    QString codiceCliente;
    QString cognome;
    QString nome;
    QString descrizione;
    QDate data;
    QString costo;
};

// COLLABORATORE: the surname trimmed, two blanks, the first name trimmed.
QString nomeCollaboratoreImpegno(const QString& cognome, const QString& nome);
// Text left-justified in width characters: cut when longer, padded with blanks when shorter.
QString allineaSinistra(const QString& text, int width);

// The commitment of a quote: NOTE the quote's note, IMPORTO its total, ID_PREVENTIVO its ID
// padded to 20, CLIENTE first name + " " + surname as stored, state "S".
Impegno impegnoPerPreventivo(const CollaboratoreImpegno& c, const PreventivoImpegno& p);
// The commitment of a visit: NOTE the description padded to 50, IMPORTO the cost padded to 14,
// ID_PREVENTIVO "§", CLIENTE first name + " " + surname trimmed, state "S".
Impegno impegnoPerVisita(const CollaboratoreImpegno& c, const VisitaImpegno& v);

// The archive's index that keeps the numbers unique, made once at start. An older archive may
// hold the same number twice: the first commitment (in table order) keeps it, each later one
// takes the next number after the largest, and report says so once. One transaction: a failure
// leaves the archive as it was, with error (Italian, cause first). An archive that has the
// index already is not written at all.
struct CommitmentStoreUpgrade {
    bool ok = true;
    QString error;
    QStringList renumbered;   // "old → new (collaborator, customer)", one per commitment renumbered
    QString report;           // the message to show once; empty when nothing was renumbered
};
CommitmentStoreUpgrade upgradeCommitmentStore(Database& db);

// The number the next commitment takes: one more than the largest whole number in NRO, 1 for
// an empty table. 0 when the table cannot be read.
int prossimoNumeroImpegno(Database& db);

// Writes a new commitment whole in state "S" with the next number (set in imp.nro). The
// collaborator must exist in COLLABORATORI. nullopt with an Italian *error when nothing was
// written.
std::optional<int> creaImpegno(Database& db, Impegno& imp, QString* error = nullptr);
// Stores the state of commitment nro. False with *error when nothing was changed (no such
// commitment, or the archive refused).
bool cambiaStatoImpegno(Database& db, int nro, StatoLavori stato, QString* error = nullptr);
// Deletes commitment nro. False with *error when nothing was deleted.
bool eliminaImpegno(Database& db, int nro, QString* error = nullptr);

// Commitment nro, or nullopt.
std::optional<Impegno> leggiImpegno(Database& db, int nro);
// A collaborator's commitments in table order (id_coll holds the code trimmed).
QList<Impegno> impegniDelCollaboratore(Database& db, const QString& idColl);
// Every commitment in table order.
QList<Impegno> tuttiGliImpegni(Database& db);

// The number stored in NRO read as a whole number: up to nine digits, blanks around them
// allowed; nullopt when it is blank or anything else.
std::optional<int> numeroImpegno(const QString& nro);

} // namespace qv
