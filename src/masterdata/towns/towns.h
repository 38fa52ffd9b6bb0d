#pragma once
// The towns archive kept in the data folder, comuni.db, with two tables: COMUNI (current towns
// with postal code and province), which the registry windows consult and extend, and
// codicefiscale (every place of birth with its cadastral code: current and former municipalities,
// foreign states, with the dates each code was valid), which the fiscal code reads. It is built
// from the shipped data file data/towns/comuni.tsv the first time it is needed and refreshed in
// place when a newer program ships newer data; the towns the user added always stay.
//
// Names are looked up whole, without regard to letter case, accented capitals included
// ("forlì" and "FORLÌ" find "Forlì"); an apostrophe is just a character ("L'Aquila").

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace qv {

struct Town {
    QString citta;
    QString cap;
    QString prov;
};

// A place of birth with its cadastral code.
struct PlaceCode {
    QString citta;
    QString prov;       // "EE" for a foreign state
    QString codice;     // a letter and three digits
    QDate dal;          // first day the code was valid (null when unknown)
    QDate al;           // last day it was valid; null while it still is
    bool current = true;   // a municipality or state that exists today
};

// Where the archive and the shipped data file are.
QString townsArchiveFile();       // DataFolder::file("comuni.db")
QString townsDataFile();          // DataFolder::resourceDir() + "/data/towns/comuni.tsv"

// Called once at start, after the data folder is known: opens the archive, creating it and
// filling it from the data file when it is new. False, with an Italian description in *error,
// when it cannot be opened or filled; the program can go on without towns (look-ups then find
// nothing, or only the towns already there) and the next start tries again.
bool ensureTownArchives(QString* error = nullptr);

// COMUNI: the first town of that name in table order (current towns and the user's own).
std::optional<Town> findTown(const QString& name);
// codicefiscale: the cadastral code of the first current place of that name, or else of the first
// former one; empty when unknown.
QString townCode(const QString& name);
// codicefiscale: every place of that name, in table order (empty when none or no archive).
std::vector<PlaceCode> placeCodes(const QString& name);
// codicefiscale: whether a cadastral code belongs to any place, current, former or foreign
// (letter case aside); nothing when the archive cannot be read, so nothing can be told.
std::optional<bool> placeCodeKnown(const QString& code);
// Appends a town to COMUNI ("Salvo la località ?"). False, with an Italian description in
// *error, when nothing was stored.
bool addTown(const Town& town, QString* error = nullptr);

// Closes the archive; the next look-up opens them again (tests, a change of data folder).
void closeTownArchives();

} // namespace qv
