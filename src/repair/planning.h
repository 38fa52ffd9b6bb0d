#pragma once
// The planning of the work ("Programmazione"): the stored quotes, the collaborators and the
// customers' maintenance visits as lists of values, the texts of their lines, and "Aggiungi",
// which turns a chosen quote and/or a chosen visit into commitments of the chosen collaborator.
//
// A line's text is only what the user reads: every line keeps the record it shows (the quote's
// ID, the collaborator's code, the visit's customer, description, date and cost), and the
// window acts on those values, never on characters cut out of the text.

#include "masterdata/collaborators/collaborators.h"
#include "masterdata/commitments/commitments.h"
#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

namespace qv {

class Database;
struct QuoteSummary;

// A date as the archive stores it: ISO text ("2026-12-05", with or without a time), or a date
// written by hand in an older archive (5/12/2026); an invalid date for anything else.
QDate dataDaArchivio(const QString& stored);
// dd/MM/yyyy, or empty for an invalid date.
QString testoData(const QDate& d);

// ---------------------------------------------------------------- the quotes and collaborators

// A quote's line: the ID trimmed in 20 characters, one blank, the surname in 15, the first
// name in 15, then the address, each trimmed.
QString lineaPreventivoPianificazione(const QuoteSummary& q);
// A collaborator's line in the planning window: the code in 11, the surname in 15, two blanks,
// the first name in 15, one blank, the address.
QString lineaCollaboratorePianificazione(const Collaboratore& c);
// The same in the jobs window, with 25 characters for the surname and the first name.
QString lineaCollaboratoreLavorazioni(const Collaboratore& c);

// "Cliente", "Indirizzo", "Tot.EURO", "Data Consegna", "Data Documento" of the panel
// "Dettaglio Preventivo".
struct DettaglioPreventivo {
    QString nominativo;      // first name, one blank, surname
    QString indirizzo;
    QString totale;
    QString dataConsegna;    // dd/MM/yyyy, empty without a date
    QString dataDocumento;
};
DettaglioPreventivo dettaglioPreventivo(const QuoteSummary& q);

// ---------------------------------------------------------------- the maintenance visits

// Which visits the window lists: the question "S= Visualizza Odierno, N= Visualizza Tutto".
enum class VisiteDaMostrare { Oggi, Tutte };

// What the planning reads of a customer's maintenance calendar: four dated operations and
// the monthly one.
struct CalendarioCliente {
    QString codice;
    QString cognome;
    QString nome;
    struct Voce {
        QString descrizione;
        QString costo;
        QDate data;
    };
    Voce voci[4];
    QString descrizioneMensile;
    QString costoMensile;
    QString giorno;          // GIORNO as stored ("5", "05", " 5")
};

// The monthly day as a number: "5", "05" and " 5 " are 5; nullopt for an empty text, a text
// that is not a whole number, and a number outside 1..31.
std::optional<int> giornoMensile(const QString& giorno);

// The dated visits of one customer, slot 1 to 4 in turn: a slot with a description (not only
// blanks); with Oggi only the slots dated today.
QList<VisitaImpegno> visiteDatate(const CalendarioCliente& c, VisiteDaMostrare quali, const QDate& oggi);
// The monthly visit of a customer whose monthly day is today's day and who has a monthly
// description, dated today; nullopt otherwise.
std::optional<VisitaImpegno> visitaMensile(const CalendarioCliente& c, const QDate& oggi);

// The visit list of the window: the dated visits of every customer in table order, then the
// monthly visits of today. Statements bind their values; the monthly day is compared as a
// number.
std::vector<VisitaImpegno> visiteManutenzione(Database& db, VisiteDaMostrare quali, const QDate& oggi);

// A visit's line: the customer code in 10, one blank, the surname in 15, two blanks, the first
// name in 15, one blank, the description in 50, one blank, the date (dd/MM/yyyy or 10
// blanks), four blanks, the cost in 10; each value trimmed.
QString lineaVisita(const VisitaImpegno& v);
// "Manutenzioni periodiche preventivate in data - dd/MM/yyyy -"
QString etichettaVisiteOdierne(const QDate& oggi);
// "Data prenotazione dd/MM/yyyy"
QString etichettaDataPrenotazione(const VisitaImpegno& v);

// ---------------------------------------------------------------- the commitments grid

// Every commitment in table order with the grid's columns COLLABORATORE, DATA_CONSEGNA
// (dd/MM/yyyy), CLIENTE and NOTE.
SqlRows grigliaImpegniPianificazione(Database& db);

// ---------------------------------------------------------------- "Aggiungi"

// What the user has chosen in the window: the collaborator, the quote (its ID) and the visit.
struct SceltaPianificazione {
    std::optional<Collaboratore> collaboratore;
    std::optional<QString> preventivo;
    std::optional<VisitaImpegno> visita;
};

struct EsitoAggiungi {
    QList<int> numeri;           // the commitments written, in order
    QString avviso;              // a warning to show ("Selezionare un Collaboratore!")
    QString errore;              // a failed write, cause first; nothing was written
    bool dimenticaPreventivo = false;   // the quote is no longer chosen
    bool dimenticaVisita = false;       // the visit is no longer chosen
};

// "Aggiungi": without a collaborator, the warning, and the quote is forgotten (a chosen visit
// stays chosen). With one, a commitment for the chosen quote (read again from the archive),
// then one for the chosen visit, in one transaction: both are written or neither. Afterwards
// the quote is forgotten, and the visit when its commitment was written. A failed write
// forgets nothing, so the user can try again.
EsitoAggiungi aggiungiImpegni(Database& db, const SceltaPianificazione& scelta);

} // namespace qv
