-- Schema of the towns archive kept beside the main database (comuni.db).
-- Every statement is IF NOT EXISTS, so it can run on the file any number of times; an archive
-- written by an older version gains the newer columns through the upgrade in
-- src/masterdata/towns/towns.cpp.
-- Type rules as in baseschema.sql; docs/schema.md explains the choices.

-- Towns with postcode and province. The registry windows look a town up by its exact name and
-- add the towns the user confirms; rows stay in rowid order. FORNITO is 1 for the towns that
-- came with the program (replaced when the shipped list changes), 0 for those the user added.
CREATE TABLE IF NOT EXISTS COMUNI (
    citta   TEXT(50) COLLATE NOCASE,
    cap     TEXT(5) COLLATE NOCASE,
    prov    TEXT(2) COLLATE NOCASE,
    FORNITO INTEGER NOT NULL DEFAULT 0
);

-- Cadastral code of every place of birth, used by the fiscal code: current and former
-- municipalities and foreign states. DAL and AL are the first and last day the code was valid
-- (ISO dates; AL empty while it still is); TIPO is C (current municipality), P (former
-- municipality or former name) or S (foreign state); PROV is "EE" for a foreign state.
CREATE TABLE IF NOT EXISTS codicefiscale (
    CITTA         TEXT(50) COLLATE NOCASE,
    CodiceFiscale TEXT(4) COLLATE NOCASE,
    PROV          TEXT(2) COLLATE NOCASE,
    DAL           TEXT(10),
    AL            TEXT(10),
    TIPO          TEXT(1)
);

-- The index "Città": look-up of a town's code by the town's name.
CREATE INDEX IF NOT EXISTS IX_codicefiscale_CITTA ON codicefiscale (CITTA);
-- Look-up of a town's postcode and province by its name.
CREATE INDEX IF NOT EXISTS IX_COMUNI_citta ON COMUNI (citta);
