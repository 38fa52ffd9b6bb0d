#pragma once
// The towns archive kept in the data folder, comuni.db, with two tables: COMUNI (town, postal
// code, province), which the registry windows consult and extend, and codicefiscale (town,
// cadastral code), which the fiscal code reads. It is built from the shipped data file
// data/towns/comuni.tsv the first time it is needed; later starts reuse it, and the towns the
// user adds stay.
//
// Names are looked up whole, without regard to letter case, accented capitals included
// ("forlì" and "FORLÌ" find "Forlì"); an apostrophe is just a character ("L'Aquila").

#include <QString>
#include <optional>

namespace qv {

struct Town {
    QString citta;
    QString cap;
    QString prov;
};

// Where the archive and the shipped data file are.
QString townsArchiveFile();       // DataFolder::file("comuni.db")
QString townsDataFile();          // DataFolder::resourceDir() + "/data/towns/comuni.tsv"

// Called once at start, after the data folder is known: opens the archive, creating it and
// filling it from the data file when it is new. False, with an Italian description in *error,
// when it cannot be opened or filled; the program can go on without towns (look-ups then find
// nothing, or only the towns already there) and the next start tries again.
bool ensureTownArchives(QString* error = nullptr);

// COMUNI: the first town of that name in table order.
std::optional<Town> findTown(const QString& name);
// codicefiscale: the cadastral code of the first town of that name; empty when unknown.
QString townCode(const QString& name);
// Appends a town to COMUNI ("Salvo la località ?"). False, with an Italian description in
// *error, when nothing was stored.
bool addTown(const Town& town, QString* error = nullptr);

// Closes the archive; the next look-up opens them again (tests, a change of data folder).
void closeTownArchives();

} // namespace qv
