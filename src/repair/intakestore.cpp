#include "repair/intakestore.h"

#include "documents/writefailure.h"
#include "platform/database.h"

#include <algorithm>

namespace qv {

namespace {

const char* const kColumns = "CODICE, DATA_RICEZIONE, DATA_CONSEGNA, APPARATO, MODELLO, COD_CLI, COGN_CLI, "
                             "NOME_CLI, INDIRIZZO, NOTE, NOTE_INTERNO";

QVariant dateValue(const QDate& d)
{
    return d.isValid() ? storedValue(d) : QVariant();
}

QDate dateOf(const QVariant& v)
{
    const QString t = v.isNull() ? QString() : v.toString().trimmed();
    return t.isEmpty() ? QDate() : QDate::fromString(t.left(10), Qt::ISODate);
}

QVariantList values(const IntakeCard& c)
{
    return {c.codice, dateValue(c.dataRicezione), dateValue(c.dataConsegna), c.apparato, c.modello, c.codCli,
            c.cognCli, c.nomeCli, c.indirizzo, c.note, c.noteInterno};
}

IntakeWrite failed(const QString& message)
{
    return {false, 0, message};
}

} // namespace

QString likePrefix(const QString& text)
{
    QString p;
    p.reserve(text.size() + 4);
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

IntakeWrite IntakeStore::add(const IntakeCard& card)
{
    const QString what = QStringLiteral("salvare la scheda");
    Transaction tx(m_db);
    if (!tx.ok()
        || !m_db.exec(QStringLiteral("INSERT INTO RICEZIONI (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                          .arg(QLatin1String(kColumns)),
                      values(card)))
        return failed(writeFailureMessage(m_db, what));
    const qint64 id = m_db.lastInsertRowId();
    if (!tx.commit())
        return failed(writeFailureMessage(m_db, what));
    return {true, id, {}};
}

IntakeWrite IntakeStore::modify(qint64 id, const IntakeCard& card)
{
    const QString what = QStringLiteral("salvare la scheda");
    QVariantList v = values(card);
    v << id;
    Transaction tx(m_db);
    if (!tx.ok()
        || !m_db.exec(QStringLiteral("UPDATE RICEZIONI SET CODICE = ?, DATA_RICEZIONE = ?, DATA_CONSEGNA = ?, "
                                     "APPARATO = ?, MODELLO = ?, COD_CLI = ?, COGN_CLI = ?, NOME_CLI = ?, "
                                     "INDIRIZZO = ?, NOTE = ?, NOTE_INTERNO = ? WHERE rowid = ?"),
                      v))
        return failed(writeFailureMessage(m_db, what));
    if (m_db.changes() == 0)
        return {false, id, QStringLiteral("Impossibile salvare la scheda: la scheda non è più in archivio.")};
    if (!tx.commit())
        return failed(writeFailureMessage(m_db, what));
    return {true, id, {}};
}

IntakeWrite IntakeStore::remove(qint64 id)
{
    const QString what = QStringLiteral("eliminare la scheda");
    Transaction tx(m_db);
    if (!tx.ok() || !m_db.exec(QStringLiteral("DELETE FROM RICEZIONI WHERE rowid = ?"), {id}))
        return failed(writeFailureMessage(m_db, what));
    if (!tx.commit())
        return failed(writeFailureMessage(m_db, what));
    return {true, id, {}};
}

std::optional<IntakeCard> IntakeStore::load(qint64 id)
{
    const SqlRows r =
        m_db.query(QStringLiteral("SELECT %1 FROM RICEZIONI WHERE rowid = ?").arg(QLatin1String(kColumns)), {id});
    if (!r.ok || r.rows.empty())
        return std::nullopt;
    const QVariantList& row = r.rows.front();
    auto text = [&](int i) { return row.at(i).isNull() ? QString() : row.at(i).toString(); };
    IntakeCard c;
    c.codice = text(0);
    c.dataRicezione = dateOf(row.at(1));
    c.dataConsegna = dateOf(row.at(2));
    c.apparato = text(3);
    c.modello = text(4);
    c.codCli = text(5);
    c.cognCli = text(6);
    c.nomeCli = text(7);
    c.indirizzo = text(8);
    c.note = text(9);
    c.noteInterno = text(10);
    return c;
}

IntakeSource intakeListSource(const QString& text)
{
    if (text.isEmpty())
        return {QStringLiteral("SELECT * FROM RICEZIONI ORDER BY rowid"), {}};
    // Dates are searched in the form the window shows them.
    const QString like = QStringLiteral(" LIKE ?1 ESCAPE '\\'");
    QStringList fields{QStringLiteral("CODICE"),
                       QStringLiteral("strftime('%d/%m/%Y', DATA_RICEZIONE)"),
                       QStringLiteral("strftime('%d/%m/%Y', DATA_CONSEGNA)"),
                       QStringLiteral("APPARATO"),
                       QStringLiteral("MODELLO"),
                       QStringLiteral("NOME_CLI"),
                       QStringLiteral("COGN_CLI"),
                       QStringLiteral("COD_CLI"),
                       QStringLiteral("INDIRIZZO"),
                       QStringLiteral("NOTE")};
    for (QString& f : fields)
        f += like;
    return {QStringLiteral("SELECT * FROM RICEZIONI WHERE %1 ORDER BY rowid").arg(fields.join(u" OR ")),
            {likePrefix(text)}};
}

std::vector<qint64> IntakeStore::search(const QString& text)
{
    IntakeSource src = intakeListSource(text);
    src.sql.replace(QStringLiteral("SELECT * FROM"), QStringLiteral("SELECT rowid FROM"));
    const SqlRows r = m_db.query(src.sql, src.params);
    std::vector<qint64> ids;
    ids.reserve(r.rows.size());
    for (const QVariantList& row : r.rows)
        ids.push_back(row.at(0).toLongLong());
    return ids;
}

std::optional<CustomerPhones> IntakeStore::customerPhones(const QString& customerCode)
{
    const SqlRows r = m_db.query(QStringLiteral("SELECT TELEFONI, CELLULARE FROM CLIENTI "
                                                "WHERE TRIM(CODICE) = ? COLLATE NOCASE ORDER BY rowid LIMIT 1"),
                                 {customerCode.trimmed()});
    if (!r.ok || r.rows.empty())
        return std::nullopt;
    auto text = [&](int i) { return r.rows.front().at(i).isNull() ? QString() : r.rows.front().at(i).toString(); };
    return CustomerPhones{text(0), text(1)};
}

// ---- browsing -------------------------------------------------------------------------------

std::optional<qint64> IntakeBrowser::current() const
{
    if (m_pos < 0 || m_pos >= int(m_ids.size()))
        return std::nullopt;
    return m_ids[size_t(m_pos)];
}

void IntakeBrowser::first()
{
    m_pos = m_ids.empty() ? -1 : 0;
}

void IntakeBrowser::last()
{
    m_pos = int(m_ids.size()) - 1;
}

bool IntakeBrowser::next()
{
    if (m_pos < 0 || m_pos + 1 >= int(m_ids.size()))
        return false;
    ++m_pos;
    return true;
}

bool IntakeBrowser::previous()
{
    if (m_pos <= 0)
        return false;
    --m_pos;
    return true;
}

void IntakeBrowser::reload(std::vector<qint64> ids, std::optional<qint64> id)
{
    const int old = m_pos;
    m_ids = std::move(ids);
    if (id) {
        const auto it = std::find(m_ids.begin(), m_ids.end(), *id);
        if (it != m_ids.end()) {
            m_pos = int(it - m_ids.begin());
            return;
        }
    }
    m_pos = m_ids.empty() ? -1 : std::clamp(old, 0, int(m_ids.size()) - 1);
}

} // namespace qv
