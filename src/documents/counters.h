#pragma once
// The document counters: the one record of NUMERI holds, for invoices (FATT, shared by ordinary
// and deferred invoices), tax receipts (RF) and delivery notes (DDT), the number of the last
// document issued. The next document takes the counter plus one.
//
// Counters are 64-bit whole numbers. A counter that cannot be read (no record in NUMERI, an
// empty field, text that is not a whole number, a negative number) is reported with an Italian
// message whose cause comes first; it is never taken as 0, because a number handed out from a
// wrong counter would be a duplicate on a fiscal document.
//
//   Counters c(db);
//   NumberResult next = c.pending(CounterKind::Fattura);          // start of a print: no write
//   ...
//   NumberResult issued = c.advance(CounterKind::Fattura, next.number);  // after the last copy

#include "documents/documentkind.h"
#include "platform/messages.h"

#include <QString>
#include <QVariant>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace qv {

class Database;

// The three kinds in the order of the window and of the record (FATT, RF, DDT).
inline constexpr std::array<CounterKind, 3> kCounterKinds{CounterKind::Fattura, CounterKind::Ricevuta,
                                                         CounterKind::Ddt};
inline constexpr int counterIndex(CounterKind k) { return static_cast<int>(k); }

// The field of NUMERI: "FATT", "RF", "DDT".
QString counterField(CounterKind k);
// The short caption of the counters window: "Fatt.", "R.F.", "DdT".
QString counterCaption(CounterKind k);

// One counter as read.
struct CounterValue {
    QVariant stored;                 // the field as stored; null for NULL or a missing record
    std::optional<qint64> last;      // the number of the last document issued, when readable
    QString problem;                 // why it cannot be read, as a short Italian cause ("Numero progressivo
                                     // delle fatture non impostato"); empty when readable

    bool readable() const { return last.has_value(); }
    // The text the window shows: the number, or the stored text as it is.
    QString shown() const;
    // Same stored content (an integer 42 and the text "42" are the same counter).
    bool sameAs(const CounterValue& other) const;
};

// The whole record as read.
struct CountersSnapshot {
    bool ok = true;                  // false: the archive could not be read (error says why)
    QString error;
    bool recordExists = false;
    qint64 rowid = 0;                // the record used: the first in table order
    std::array<CounterValue, 3> values;

    const CounterValue& at(CounterKind k) const { return values[counterIndex(k)]; }
};

// A number handed out, or why none was.
struct NumberResult {
    std::optional<qint64> number;
    QString error;                   // Italian, cause first; empty when number is set
    bool ok() const { return number.has_value(); }
};

// A write of the counters.
struct CounterWrite {
    bool ok = true;
    QString error;                   // Italian, cause first, then the technical detail
};

// A counter's stored value read as the number of the last document issued, or the problem.
CounterValue readCounterValue(CounterKind k, const QVariant& stored);

// The text of a counter box read as a number: digits only (surrounding blanks allowed), at most
// 18 of them so that any such text fits in 64 bits. nullopt for an empty or other text.
std::optional<qint64> parseCounterText(const QString& text);

class Counters {
public:
    explicit Counters(Database& db);

    // The record of NUMERI as it is now.
    CountersSnapshot read();

    // The number the next document of that kind takes: the counter plus one. Writes nothing
    // (the start of a print, previews, continuation pages).
    NumberResult pending(CounterKind k);

    // Hands out the next number: in one transaction reads the counter, writes it plus one and
    // returns the number written. Two calls never return the same number. With `expected` (the
    // number a print took with pending() and printed), nothing is written unless the counter
    // plus one is still that number: a counter moved meanwhile is reported, not passed over.
    NumberResult advance(CounterKind k, std::optional<qint64> expected = std::nullopt);

    // Writes the given counters in one transaction and leaves the others as they are. A missing
    // record is added, with the counters not given left empty. Values must not be negative.
    CounterWrite set(const std::vector<std::pair<CounterKind, qint64>>& values);

private:
    Database& m_db;
};

// What closing the counters window writes. `opened` is the record as the window showed it,
// `typed` the texts of the three boxes (FATT, RF, DDT), `now` the record read at closing.
// A counter is written only when its box was changed: the text is a number and not the number
// shown at opening (an emptied box or one that still shows the old number leaves the counter as
// it is, so that a print that advanced it meanwhile is kept). When a changed counter was also
// changed in the archive since the window opened, the plan holds a question (default No) and no
// write; called again with the answer, Yes writes the typed number over it and No keeps the
// stored one.
struct CounterSavePlan {
    std::vector<std::pair<CounterKind, qint64>> writes;
    std::optional<Question> question;
    QString error;                   // the archive could not be read at closing
};
CounterSavePlan planCounterSave(const CountersSnapshot& opened, const std::array<QString, 3>& typed,
                                const CountersSnapshot& now, std::optional<bool> overwrite = std::nullopt);

} // namespace qv
