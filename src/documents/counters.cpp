/*
 * Reads, hands out and writes the document counters kept in the first record of NUMERI, and plans
 * what the counters window saves. read() turns each stored field into a CounterValue through
 * readCounterValue, which accepts integers, whole doubles and digit text and otherwise records an
 * Italian problem. pending() and advance() build on that snapshot; advance() rereads, checks and
 * writes the counter plus one inside one transaction. set() updates or inserts the record in one
 * transaction. planCounterSave compares the snapshot at opening, the typed texts and the snapshot
 * at closing to decide which counters to write or what to ask first.
 */
#include "documents/counters.h"

#include "documents/writefailure.h"
#include "platform/database.h"

#include <cmath>
#include <limits>

namespace qv {

namespace {

// The largest counter: a counter already at this value has no next number, because adding one
// would overflow.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();

// "delle fatture", as the messages name a counter.
QString counterNoun(CounterKind k)
{
    switch (k) {
    case CounterKind::Fattura:
        return QStringLiteral("delle fatture");
    case CounterKind::Ricevuta:
        return QStringLiteral("delle ricevute fiscali");
    case CounterKind::Ddt:
        return QStringLiteral("dei DdT");
    }
    // Reached only by a CounterKind value outside the three listed; the message then names no
    // counter.
    return {};
}

QString missingRecordProblem()
{
    return QStringLiteral("Numeri progressivi mancanti (la tabella NUMERI non ha alcun record)");
}

QString emptyProblem(CounterKind k)
{
    return QStringLiteral("Numero progressivo %1 non impostato").arg(counterNoun(k));
}

QString invalidProblem(CounterKind k, const QString& stored)
{
    return QStringLiteral("Numero progressivo %1 non valido (\"%2\")").arg(counterNoun(k), stored);
}

// Why no number can be handed out: the archive's failure, or the counter's problem.
NumberResult unreadable(const CountersSnapshot& s, CounterKind k)
{
    // An archive that could not be read comes before the counter's own problem, since read() then
    // gives every counter the same generic problem and keeps the real cause in error.
    if (!s.ok)
        return {std::nullopt, s.error};
    // Otherwise the counter's cause (not set, not valid, no record) comes first, followed by the
    // advice to correct the counters.
    return {std::nullopt, s.at(k).problem
                              + QStringLiteral(": impossibile stabilire il numero del documento. Correggere i "
                                               "numeri progressivi con \"Progressivi\".")};
}

QString exhaustedProblem(CounterKind k)
{
    return QStringLiteral("Numero progressivo %1 al valore massimo: impossibile stabilire il numero del "
                          "documento successivo.")
        .arg(counterNoun(k));
}

// A whole number of digits only (blanks around it allowed), when it fits in 64 bits.
std::optional<qint64> digitsValue(const QString& text, int maxDigits)
{
    const QString t = text.trimmed();
    // The length limit is checked before conversion; with 19 digits the text can still exceed
    // qint64, which the ok flag of toLongLong then catches.
    if (t.isEmpty() || t.size() > maxDigits)
        return std::nullopt;
    // Only ASCII digits pass, so a sign, a decimal point or a blank inside the number ("-5", "1
    // 2") gives nullopt.
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString shownOrNone(const CounterValue& v)
{
    const QString s = v.shown();
    // shown() is empty for a NULL field, and the conflict message spells that out as "nessuno".
    return s.isEmpty() ? QStringLiteral("nessuno") : s;
}

} // namespace

QString counterField(CounterKind k)
{
    switch (k) {
    case CounterKind::Fattura:
        return QStringLiteral("FATT");
    case CounterKind::Ricevuta:
        return QStringLiteral("RF");
    case CounterKind::Ddt:
        return QStringLiteral("DDT");
    }
    return {};
}

QString counterCaption(CounterKind k)
{
    switch (k) {
    case CounterKind::Fattura:
        return QStringLiteral("Fatt.");
    case CounterKind::Ricevuta:
        return QStringLiteral("R.F.");
    case CounterKind::Ddt:
        return QStringLiteral("DdT");
    }
    return {};
}

QString CounterValue::shown() const
{
    // A readable counter shows its number, so an integer 42 and the stored text " 42 " both show
    // "42".
    if (last)
        return QString::number(*last);
    // An unreadable counter shows the stored value as text, so the user sees what is wrong; NULL
    // shows nothing.
    return stored.isNull() ? QString() : stored.toString();
}

bool CounterValue::sameAs(const CounterValue& other) const
{
    // When either side is readable, only the numbers are compared: integer 42 equals text "42",
    // and a readable value never equals an unreadable one, because one optional is empty.
    if (last || other.last)
        return last == other.last;
    // When both are unreadable, they are the same only when both are NULL or both hold the same
    // text.
    return stored.isNull() == other.stored.isNull() && stored.toString() == other.stored.toString();
}

CounterValue readCounterValue(CounterKind k, const QVariant& stored)
{
    CounterValue v;
    v.stored = stored;
    // NULL gets the "not set" problem instead of the "not valid" one, and last stays empty.
    if (stored.isNull()) {
        v.problem = emptyProblem(k);
        return v;
    }
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        // A negative integer leaves last empty and so falls through to the "not valid" problem
        // below.
        if (stored.toLongLong() >= 0)
            v.last = stored.toLongLong();
        break;
    case QMetaType::Double: {
        // An archive written by another program may hold the counter as a floating number:
        // only a whole one within 64 bits is a counter.
        const double d = stored.toDouble();
        // Example: 1234.0 becomes 1234, while 12.5, NaN, infinity and -1 are refused. The upper
        // bound keeps the cast within the range of qint64.
        if (std::isfinite(d) && d >= 0 && d < 9.2e18 && std::floor(d) == d)
            v.last = static_cast<qint64>(d);
        break;
    }
    case QMetaType::QString:
        // Up to 19 digits are allowed here, so any stored qint64 can be read back; larger values
        // fail in digitsValue.
        v.last = digitsValue(stored.toString(), 19);
        break;
    default:
        break;
    }
    // Every case that set no number ends here, other stored types included. Binary data is named
    // as such instead of being turned into text.
    if (!v.last)
        v.problem = invalidProblem(k, stored.typeId() == QMetaType::QByteArray ? QStringLiteral("dati binari")
                                                                                : stored.toString());
    return v;
}

std::optional<qint64> parseCounterText(const QString& text)
{
    // With at most 18 digits the largest value is 999999999999999999, which always fits in qint64,
    // so typed text is never refused for overflow alone.
    return digitsValue(text, 18);
}

Counters::Counters(Database& db)
    : m_db(db)
{
}

CountersSnapshot Counters::read()
{
    CountersSnapshot s;
    // Only the first record by rowid is used; any further records in NUMERI are not looked at.
    const SqlRows r = m_db.query(QStringLiteral("SELECT rowid, FATT, RF, DDT FROM NUMERI ORDER BY rowid LIMIT 1"));
    // A failed query sets ok to false and gives every counter the same problem, so code that looks
    // only at a CounterValue still finds it unreadable.
    if (!r.ok) {
        s.ok = false;
        s.error = writeFailureMessage(m_db, QStringLiteral("leggere i numeri progressivi"));
        for (CounterValue& v : s.values)
            v.problem = QStringLiteral("Numeri progressivi non letti");
        return s;
    }
    // With no record, ok stays true and recordExists stays false; set() then inserts a record.
    if (r.isEmpty()) {
        for (CounterValue& v : s.values)
            v.problem = missingRecordProblem();
        return s;
    }
    s.recordExists = true;
    // The SELECT lists rowid first and then the fields in the order of kCounterKinds, so each kind
    // is read from column 1 + counterIndex(k).
    s.rowid = r.rows.front().at(0).toLongLong();
    for (CounterKind k : kCounterKinds)
        s.values[counterIndex(k)] = readCounterValue(k, r.rows.front().at(1 + counterIndex(k)));
    return s;
}

NumberResult Counters::pending(CounterKind k)
{
    // Each call reads the archive again and writes nothing, so two pending() calls with no
    // advance() between them return the same number.
    const CountersSnapshot s = read();
    const CounterValue& v = s.at(k);
    if (!v.last)
        return unreadable(s, k);
    // Example: a counter at 41 gives 42; a counter at kMax is refused instead of wrapping around.
    if (*v.last == kMax)
        return {std::nullopt, exhaustedProblem(k)};
    return {*v.last + 1, {}};
}

NumberResult Counters::advance(CounterKind k, std::optional<qint64> expected)
{
    const QString what = QStringLiteral("aggiornare il numero progressivo %1").arg(counterNoun(k));
    // Read and write in one immediate transaction: nothing else can move the counter between
    // the two, so the number written is handed out once.
    Transaction tx(m_db);
    // If the transaction cannot begin, the archive's message for the update is returned and
    // nothing is read.
    if (!tx.ok())
        return {std::nullopt, writeFailureMessage(m_db, what)};
    // read() runs inside the transaction, so the value checked and the value written come from the
    // same state.
    const CountersSnapshot s = read();
    const CounterValue& v = s.at(k);
    if (!v.last)
        return unreadable(s, k);
    if (*v.last == kMax)
        return {std::nullopt, exhaustedProblem(k)};
    const qint64 next = *v.last + 1;
    // Example: a print took 42 from pending(), and meanwhile another print advanced the counter to
    // 42. next is now 43, so nothing is written and the mismatch is reported.
    if (expected && *expected != next)
        return {std::nullopt,
                QStringLiteral("Numero progressivo %1 cambiato durante la stampa: il documento porta il numero "
                               "%2, ma il numero successivo è ora %3. Il numero progressivo non è stato "
                               "aggiornato.")
                    .arg(counterNoun(k))
                    .arg(*expected)
                    .arg(next)};
    // The update targets the rowid just read. changes() == 1 confirms that this one record was
    // written, so a record that has vanished counts as a failure.
    const bool written = m_db.exec(QStringLiteral("UPDATE NUMERI SET %1 = ? WHERE rowid = ?").arg(counterField(k)),
                                   {next, s.rowid})
        && m_db.changes() == 1;
    // The call succeeds only when both the update and the commit succeed; the number returned is
    // the one now stored.
    if (!written || !tx.commit())
        return {std::nullopt, writeFailureMessage(m_db, what)};
    return {next, {}};
}

CounterWrite Counters::set(const std::vector<std::pair<CounterKind, qint64>>& values)
{
    // An empty list counts as success, and no transaction is opened.
    if (values.empty())
        return {};
    // Every value is checked before anything is written, so a single negative value refuses the
    // whole call.
    for (const auto& [k, value] : values)
        if (value < 0)
            return {false, invalidProblem(k, QString::number(value)) + QLatin1Char('.')};
    const QString what = QStringLiteral("salvare i numeri progressivi");
    Transaction tx(m_db);
    if (!tx.ok())
        return {false, writeFailureMessage(m_db, what)};
    QStringList fields;
    QVariantList params;
    for (const auto& [k, value] : values) {
        fields << counterField(k);
        params << value;
    }
    // The rowid is looked up inside the transaction; when no valid rowid comes back, the record is
    // inserted instead of updated.
    const QVariant rowid = m_db.scalar(QStringLiteral("SELECT rowid FROM NUMERI ORDER BY rowid LIMIT 1"));
    bool written = false;
    if (rowid.isValid()) {
        QStringList sets;
        for (const QString& f : fields)
            sets << f + QStringLiteral(" = ?");
        // The rowid goes last in params, matching the final "?" of the WHERE clause after one "?"
        // per field.
        params << rowid;
        // Example: writing FATT and DDT gives "UPDATE NUMERI SET FATT = ?, DDT = ? WHERE rowid =
        // ?" with the parameters fatt, ddt and rowid.
        written = m_db.exec(QStringLiteral("UPDATE NUMERI SET %1 WHERE rowid = ?").arg(sets.join(QStringLiteral(", "))),
                            params)
            && m_db.changes() == 1;
    } else {
        QStringList marks;
        for (qsizetype i = 0; i < fields.size(); ++i)
            marks << QStringLiteral("?");
        // Only the given fields are named in the INSERT; the counters not given are left out of
        // it.
        written = m_db.exec(QStringLiteral("INSERT INTO NUMERI (%1) VALUES (%2)")
                                .arg(fields.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                            params);
    }
    if (!written || !tx.commit())
        return {false, writeFailureMessage(m_db, what)};
    return {};
}

// Each counter passes four tests in order. Unparsable text skips it, an unchanged box skips it,
// and an archive already holding the wanted number skips it. Only after that does a change in the
// archive since opening make it a conflict.
CounterSavePlan planCounterSave(const CountersSnapshot& opened, const std::array<QString, 3>& typed,
                                const CountersSnapshot& now, std::optional<bool> overwrite)
{
    CounterSavePlan plan;
    // If the archive could not be read at closing, nothing is written and the plan carries only
    // the error.
    if (!now.ok) {
        plan.error = now.error;
        return plan;
    }
    QStringList conflicts;
    for (CounterKind k : kCounterKinds) {
        const std::optional<qint64> wanted = parseCounterText(typed[counterIndex(k)]);
        if (!wanted)
            continue;                                    // empty: left as it is
        const CounterValue& before = opened.at(k);
        // These are optional comparisons: a counter that was unreadable at opening never equals a
        // typed number, so typing any number over it counts as a change.
        if (before.last == wanted)
            continue;                                    // not changed by the user
        const CounterValue& current = now.at(k);
        if (current.last == wanted)
            continue;                                    // already so
        // Example: opened at 41, now 42 because a print advanced it, typed 50. This is a conflict,
        // listed as "Fatt. era 41, ora è 42, scritto 50".
        if (!before.sameAs(current)) {
            conflicts << QStringLiteral("%1 era %2, ora è %3, scritto %4")
                             .arg(counterCaption(k), shownOrNone(before), shownOrNone(current))
                             .arg(*wanted);
            // With no answer yet, or with No, the conflicting counter is skipped; with Yes it
            // falls through and is written.
            if (!overwrite || !*overwrite)
                continue;
        }
        plan.writes.emplace_back(k, *wanted);
    }
    // While a question is pending, the writes without conflict are dropped too, so nothing is
    // written until the caller calls again with the answer. When an answer is given, no question
    // is built.
    if (!conflicts.isEmpty() && !overwrite) {
        plan.writes.clear();
        Question q;
        q.text = QStringLiteral("I numeri progressivi sono cambiati dopo l'apertura di questa finestra, forse per "
                                "la stampa di un documento:\n%1\n\nSostituire i numeri attuali con quelli scritti?")
                     .arg(conflicts.join(QLatin1Char('\n')));
        q.icon = MsgIcon::Warning;
        q.buttons = MsgButtons::YesNo;
        q.defaultAnswer = MsgAnswer::No;
        q.title = QStringLiteral("Cambio numeri progressivi");
        plan.question = q;
    }
    return plan;
}

} // namespace qv
