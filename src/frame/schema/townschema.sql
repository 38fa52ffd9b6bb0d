-- Schema of the two towns archives kept beside the main database.
-- Each archive is its own SQLite file; this script holds both tables, and every statement is
-- IF NOT EXISTS, so it can run on either file (or on one file holding both) any number of times.
-- Type rules as in baseschema.sql; docs/schema.md explains the choices.

-- Towns with postcode and province (the towns archive). The registry windows look a town up
-- by its exact name and add the towns the user confirms; rows stay in rowid order.
CREATE TABLE IF NOT EXISTS COMUNI (
    citta TEXT(50) COLLATE NOCASE,
    cap   TEXT(5) COLLATE NOCASE,
    prov  TEXT(2) COLLATE NOCASE
);

-- Cadastral code of each town, used by the fiscal code (the town-codes archive).
CREATE TABLE IF NOT EXISTS codicefiscale (
    CITTA         TEXT(50) COLLATE NOCASE,
    CodiceFiscale TEXT(4) COLLATE NOCASE
);

-- The index "Città": look-up of a town's code by the town's name.
CREATE INDEX IF NOT EXISTS IX_codicefiscale_CITTA ON codicefiscale (CITTA);
-- Look-up of a town's postcode and province by its name.
CREATE INDEX IF NOT EXISTS IX_COMUNI_citta ON COMUNI (citta);
