/*
 * Runs one import inside a single database transaction. start checks the plan, maps each pair to a
 * source column and a destination field, prepares one INSERT and opens the transaction. step is
 * then called repeatedly: it converts each row, checks or replaces its code through CodeBook and
 * inserts the row, until it reports Finished or Failed. commit or rollback ends the run, and the
 * destructor rolls back a run that was never committed. Counts and reasons collect in ImportCounts
 * for importSummary.
 */
#include "maintenance/importrun.h"

#include "platform/database.h"

#include <QRegularExpression>
#include <algorithm>

#include <sqlite3.h>

namespace qv {

namespace {

// Text goes to SQLite as it is held (UTF-16), without a copy of its own; the rest as the
// program binds any value.
void bindValue(Statement& st, int index1, const QVariant& v)
{
    // The string is read in place from the variant. Its length is passed in bytes (two per
    // character), and SQLITE_TRANSIENT makes SQLite copy the text before the call returns.
    if (v.typeId() == QMetaType::QString) {
        const QString& s = *static_cast<const QString*>(v.constData());
        sqlite3_bind_text16(st.handle(), index1, s.utf16(), int(s.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
        return;
    }
    st.bind(index1, v);
}

} // namespace

QList<ImportDestination> importDestinations()
{
    // These are the only tables an import may target; each has its label.
    return {{QStringLiteral("CLIENTI"), QStringLiteral("Destinazione Anagrafica Clienti")},
            {QStringLiteral("ARTICOLI_EURO"), QStringLiteral("Destinazione Anagrafica Articoli")}};
}

QList<DestinationField> importableFields(Database& db, const QString& table)
{
    QList<DestinationField> out;
    bool offered = false;
    for (const ImportDestination& d : importDestinations())
        offered = offered || d.table.compare(table, Qt::CaseInsensitive) == 0;
    if (!offered)
        return out;
    // The picture of a customer or an article is never in a text table of another program:
    // it is the one field not offered.
    for (const DestinationField& f : destinationFields(db, table))
        if (f.kind != DestinationField::Kind::Blob)
            out << f;
    return out;
}

QString checkImportPlan(const ImportPlan& plan, const QList<DestinationField>& destination,
                        const QList<SourceField>& source)
{
    // The first problem found is returned as the message, and an empty string means the plan can
    // run.
    if (destination.isEmpty())
        return QStringLiteral("La tabella di destinazione %1 non esiste nell'archivio.").arg(plan.table);
    bool code = false;
    QSet<QString> used;
    for (const ImportPair& p : plan.pairs) {
        const auto d = std::find_if(destination.begin(), destination.end(), [&](const DestinationField& f) {
            return f.name.compare(p.destination, Qt::CaseInsensitive) == 0;
        });
        if (d == destination.end())
            return QStringLiteral("Il campo %1 non esiste nella destinazione.").arg(p.destination);
        const auto s = std::find_if(source.begin(), source.end(), [&](const SourceField& f) {
            return f.name.compare(p.source, Qt::CaseInsensitive) == 0;
        });
        if (s == source.end())
            return QStringLiteral("Il campo %1 non esiste nell'origine.").arg(p.source);
        // A destination field may receive only one source field, compared without case. One source
        // field may still feed several destinations.
        if (used.contains(d->name.toUpper()))
            return QStringLiteral("Il campo %1 della destinazione riceve già un altro campo.").arg(d->name);
        used.insert(d->name.toUpper());
        code = code || d->name.compare(QLatin1String("CODICE"), Qt::CaseInsensitive) == 0;
    }
    // A plan with no pairs also ends here, because no pair can target CODICE.
    if (!code)
        return QStringLiteral("Per una corretta importazione è indispensabile importare dati nel campo "
                              "Codice della destinazione.");
    return {};
}

CodeBook::CodeBook(Database& db, const QString& table, int size) : m_size(size)
{
    // Existing codes are loaded as keys, so a new code that differs from a stored one only in
    // ASCII case or surrounding spaces counts as a duplicate.
    const SqlRows r = db.query(QStringLiteral("SELECT CODICE FROM %1").arg(Database::quoteName(table)));
    for (const QVariantList& row : r.rows)
        m_keys.insert(codeKey(row.at(0).toString()));
}

QString CodeBook::refusal(const QString& code, QString* key) const
{
    const QString c = code.trimmed();
    // Checks run in order: empty, control characters, length over the field size (counted after
    // trimming), then duplicate. Only a code that passes all four has its key written out, and the
    // key is not recorded here.
    if (c.isEmpty())
        return QStringLiteral("codice vuoto");
    if (std::any_of(c.begin(), c.end(), [](QChar ch) { return ch.unicode() < 0x20 || ch.unicode() == 0x7F; }))
        return QStringLiteral("codice «%1» con un carattere di controllo (a capo, tabulazione o NUL)")
            .arg(QString(c).replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")), QStringLiteral("·")));
    if (m_size > 0 && c.size() > m_size)
        return QStringLiteral("codice «%1» più lungo di %2 caratteri").arg(c).arg(m_size);
    QString k = codeKey(c);
    if (m_keys.contains(k))
        return QStringLiteral("codice «%1» già presente").arg(c);
    if (key)
        *key = std::move(k);
    return {};
}

QString CodeBook::fresh()
{
    // The number of digits is the field size minus the three letters of the prefix, kept within 1
    // to 7. A size of 8 gives "IMP00001". An unknown size (0) is treated as 10, which gives 7
    // digits.
    const int digits = qBound(1, (m_size > 0 ? m_size : 10) - 3, 7);
    for (;; ++m_next) {
        const QString c = QStringLiteral("IMP%1").arg(m_next, digits, 10, QLatin1Char('0'));
        if (!m_keys.contains(codeKey(c))) {
            // m_next moves past the code returned. The code becomes a key only when step records
            // it after a successful insert.
            ++m_next;
            return c;
        }
    }
}

ImportRun::ImportRun(Database& db, TableSource& source, ImportPlan plan)
    : m_db(db), m_source(source), m_plan(std::move(plan))
{
}

ImportRun::~ImportRun()
{
    // A run dropped without commit leaves none of its rows in the archive.
    rollback();
}

bool ImportRun::start(QString* error)
{
    const QList<DestinationField> dest = importableFields(m_db, m_plan.table);
    const QList<SourceField> src = m_source.fields();
    if (const QString e = checkImportPlan(m_plan, dest, src); !e.isEmpty()) {
        *error = e;
        return false;
    }
    // An import never joins a transaction that is already open, so its rollback cannot undo
    // another operation's work.
    if (m_db.inTransaction()) {
        *error = QStringLiteral("Un'altra operazione sull'archivio è in corso: l'importazione non può iniziare.");
        return false;
    }
    m_bound.clear();
    QStringList names;
    for (const ImportPair& p : m_plan.pairs) {
        Bound b{};
        // The loop does not stop at the first match, so if several source columns differ only in
        // case, the last one is used.
        for (int i = 0; i < src.size(); ++i)
            if (src.at(i).name.compare(p.source, Qt::CaseInsensitive) == 0) {
                b.sourceIndex = i;
                b.kind = src.at(i).kind;
            }
        for (const DestinationField& f : dest)
            if (f.name.compare(p.destination, Qt::CaseInsensitive) == 0)
                b.dest = f;
        b.isCode = b.dest.name.compare(QLatin1String("CODICE"), Qt::CaseInsensitive) == 0;
        // A CodeBook is created only when the plan fills CODICE, and checkImportPlan ensures that
        // it does.
        if (b.isCode)
            m_codes = std::make_unique<CodeBook>(m_db, m_plan.table, b.dest.size);
        names << Database::quoteName(b.dest.name);
        m_bound << b;
    }
    const QString table = m_db.tableName(m_plan.table);
    QStringList marks;
    for (int i = 0; i < names.size(); ++i)
        marks << QStringLiteral("?");
    // Names come from the schema only; every value is bound.
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(Database::quoteName(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    // The statement is prepared after the transaction begins. If preparing fails, the transaction
    // is rolled back so nothing stays open.
    if (!m_db.begin()) {
        *error = m_db.failureMessage(QStringLiteral("impossibile iniziare l'importazione"));
        return false;
    }
    m_insert = std::make_unique<Statement>(m_db.handle(), sql);
    if (!m_insert->ok()) {
        *error = sqlFailureMessage(QStringLiteral("impossibile iniziare l'importazione"), m_insert->errorCode(), m_insert->error());
        m_insert.reset();
        m_db.rollback();
        return false;
    }
    m_counts = ImportCounts();
    m_total = m_source.rowCount();
    // The count is what the source says (a file's header): room is made for a usual import at
    // most, the rest grows as rows really come.
    if (m_codes)
        m_codes->reserve(qBound(qint64(0), m_total, qint64(200000)));
    m_active = true;
    return true;
}

ImportRun::Step ImportRun::step(int rows)
{
    if (!m_active)
        return Step::Failed;
    QVariantList row;
    QVariantList values(m_bound.size());
    for (int n = 0; n < rows; ++n) {
        // The end of the source returns Finished but leaves the transaction open: the caller must
        // still call commit.
        if (!m_source.next(&row)) {
            if (!m_source.error().isEmpty()) {
                m_error = QStringLiteral("Errore di lettura dell'origine: %1").arg(m_source.error());
                rollback();
                return Step::Failed;
            }
            return Step::Finished;
        }
        // position is the 1-based number of the row read, and refusal and recoding messages refer
        // to it.
        const qint64 position = ++m_counts.read;
        QString refusal;
        QString code;
        int codeIndex = -1;
        // Conversion stops at the first refused field. The remaining slots keep older values, but
        // a refused row is never inserted.
        for (int i = 0; i < m_bound.size() && refusal.isEmpty(); ++i) {
            const Bound& b = m_bound.at(i);
            const QVariant v = b.sourceIndex < row.size() ? row.at(b.sourceIndex) : QVariant();
            if (b.isCode) {
                // A code is never cut or padded: it is the key of the customer or the article.
                codeIndex = i;
                // Converting as LongText means convertValue never refuses a code for length. The
                // CodeBook check below does that instead, so with freshCodes a code that is too
                // long is replaced rather than refused.
                DestinationField unbounded = b.dest;
                unbounded.kind = DestinationField::Kind::LongText;
                const ConvertedValue c = convertValue(v, b.kind, unbounded);
                if (!c.ok())
                    refusal = c.refusal;
                code = c.value.toString();
                values[i] = code;
                continue;
            }
            const ConvertedValue c = convertValue(v, b.kind, b.dest);
            if (!c.ok())
                refusal = c.refusal;
            values[i] = c.value;
        }
        QString key;
        // Code checks run only for rows whose fields all converted. For example, a blank code
        // gives "codice vuoto" here, and it is either replaced with a fresh code or refused.
        if (refusal.isEmpty() && codeIndex >= 0) {
            if (const QString why = m_codes->refusal(code, &key); !why.isEmpty()) {
                if (m_plan.freshCodes) {
                    const QString fresh = m_codes->fresh();
                    m_counts.recodings << QStringLiteral("riga %1: %2, registrato con il codice %3").arg(position).arg(why, fresh);
                    ++m_counts.recoded;
                    code = fresh;
                    key = codeKey(fresh);
                    values[codeIndex] = code;
                } else {
                    refusal = why;
                }
            }
        }
        if (!refusal.isEmpty()) {
            ++m_counts.refused;
            m_counts.refusals << RefusedRow{position, refusal};
            continue;
        }
        m_insert->reset();
        for (int i = 0; i < values.size(); ++i)
            bindValue(*m_insert, i + 1, values.at(i));
        // A failed insert ends the whole run: everything written so far is rolled back and the run
        // reports Failed.
        m_insert->step();
        if (m_insert->failed()) {
            m_error = sqlFailureMessage(QStringLiteral("impossibile importare la riga %1").arg(position),
                                        m_insert->errorCode(), m_insert->error());
            rollback();
            return Step::Failed;
        }
        // The key is recorded only after the row is stored. As a result, a refused row does not
        // reserve its code, and a later row with the same code is still caught as a duplicate.
        if (m_codes)
            m_codes->addKey(key);
        ++m_counts.written;
    }
    return Step::More;
}

bool ImportRun::commit(QString* error)
{
    if (!m_active) {
        *error = QStringLiteral("Nessuna importazione da confermare.");
        return false;
    }
    // The prepared statement is released before the commit.
    m_insert.reset();
    if (!m_db.commit()) {
        *error = m_db.failureMessage(QStringLiteral("impossibile confermare l'importazione"));
        // Whether the commit succeeds or fails, the run ends inactive, so later calls to step fail
        // and rollback does nothing.
        m_db.rollback();
        m_active = false;
        return false;
    }
    m_active = false;
    return true;
}

void ImportRun::rollback()
{
    m_insert.reset();
    // Calling this more than once is harmless: the transaction is rolled back only while the run
    // is active.
    if (m_active) {
        m_db.rollback();
        m_active = false;
    }
}

QString importSummary(const ImportCounts& c, int maxReasons)
{
    QString out = QStringLiteral("Record letti: %1\nRecord scritti: %2\nRecord rifiutati: %3")
                      .arg(c.read).arg(c.written).arg(c.refused);
    if (c.recoded > 0)
        out += QStringLiteral("\nRecord con un codice nuovo: %1").arg(c.recoded);
    int shown = 0;
    for (const RefusedRow& r : c.refusals) {
        // Each list is capped separately. With 12 refusals and maxReasons 10, ten lines are
        // followed by "... e altri 2". A negative maxReasons never equals the counter, so every
        // line is shown.
        if (shown++ == maxReasons) {
            out += QStringLiteral("\n... e altri %1").arg(c.refusals.size() - maxReasons);
            break;
        }
        out += QStringLiteral("\nriga %1 rifiutata: %2").arg(r.row).arg(r.reason);
    }
    shown = 0;
    for (const QString& r : c.recodings) {
        if (shown++ == maxReasons) {
            out += QStringLiteral("\n... e altri %1").arg(c.recodings.size() - maxReasons);
            break;
        }
        out += QLatin1Char('\n') + r;
    }
    return out;
}

} // namespace qv
