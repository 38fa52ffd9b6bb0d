#pragma once
// The stored intake cards (RICEZIONI) and the list the intake windows browse: every card, or
// those found by the search box, in table order, with a current position moved by the four
// navigation buttons. Each write is one statement in one transaction; a failure changes
// nothing and returns the Italian message, its cause first.

#include "repair/intakecard.h"

#include <QVariantList>

#include <optional>
#include <vector>

namespace qv {

class Database;

// The record source of the intake windows: the statement and its bound values.
struct IntakeSource {
    QString sql;
    QVariantList params;
};

// Every card (an empty text) or the cards search() finds, as whole RICEZIONI rows in table order.
IntakeSource intakeListSource(const QString& text);

struct IntakeWrite {
    bool ok = true;
    qint64 id = 0;             // the card's rowid
    QString message;           // Italian, when !ok
};

class IntakeStore {
public:
    explicit IntakeStore(Database& db) : m_db(db) {}

    // Adds a card (two cards may have the same number); the new card's id.
    IntakeWrite add(const IntakeCard& card);
    // Rewrites the card `id` with every field, its dates included, as the window holds them.
    IntakeWrite modify(qint64 id, const IntakeCard& card);
    IntakeWrite remove(qint64 id);
    std::optional<IntakeCard> load(qint64 id);

    // The ids of the cards in table order: all of them for an empty text; otherwise those where
    // one of ten fields begins with the text: CODICE, the reception and the delivery date as
    // shown (dd/MM/yyyy), APPARATO, MODELLO, NOME_CLI, COGN_CLI, COD_CLI, INDIRIZZO, NOTE. The
    // text is taken literally ("%", "_" and "*" are plain characters) and compared without
    // regard to case.
    std::vector<qint64> search(const QString& text);

    // The customer's phones for the internal notes (by code, trimmed, without regard to case);
    // nullopt when the customer has no record.
    std::optional<CustomerPhones> customerPhones(const QString& customerCode);

private:
    Database& m_db;
};

// The cards a window browses and the current one. Moving past either end stays where it is and
// says so (the window beeps).
class IntakeBrowser {
public:
    IntakeBrowser() = default;
    explicit IntakeBrowser(std::vector<qint64> ids) : m_ids(std::move(ids)), m_pos(m_ids.empty() ? -1 : 0) {}

    bool isEmpty() const { return m_ids.empty(); }
    int size() const { return int(m_ids.size()); }
    int position() const { return m_pos; }               // -1 when empty
    std::optional<qint64> current() const;

    void first();
    void last();
    bool next();       // false (and no move) on the last card
    bool previous();   // false (and no move) on the first card
    // After a card was stored or deleted the list is read again: this goes to the card `id`
    // when it is still listed, otherwise to the card now at the old position (or the last).
    void reload(std::vector<qint64> ids, std::optional<qint64> id);

private:
    std::vector<qint64> m_ids;
    int m_pos = -1;
};

// The LIKE pattern of a prefix search: the text with "\", "%" and "_" escaped (ESCAPE '\'),
// followed by "%".
QString likePrefix(const QString& text);

} // namespace qv
