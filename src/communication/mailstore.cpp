/*
 * Reads and writes the archive's mail data through Database queries, turning NULL columns into
 * empty text and trimming what is shown. Readers that fail return defaults or nullopt, or, for the
 * pick lists, a MailPicks with ok false and the cause. The writers and log() leave the cause in
 * m_error and clear it on success. Customers and suppliers share contacts(), which differ only in
 * the columns after the address; orders and quotes build their lines directly.
 */
#include "communication/mailstore.h"

#include <QDate>

namespace qv {

namespace {

QString textOf(const QVariant& v)
{
    // A NULL column reads as empty text.
    return v.isNull() ? QString() : v.toString();
}

// An ISO date (or date and time) as the lists show it; other text as it is.
QString shownDate(const QVariant& v)
{
    // Only the first 10 characters are parsed, so a stored date with a time after it still shows
    // as dd/MM/yyyy; text that does not begin with an ISO date is returned trimmed.
    const QString t = textOf(v).trimmed();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : t;
}

// The 45-underscore rule drawn above and below the rows of a quote message.
const QString kRule = QString(45, QLatin1Char('_'));

} // namespace

std::optional<int> smtpPort(const QString& text)
{
    // "" or blanks give 25, " 587 " gives 587, and "0", "70000" or "abc" give nullopt.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return kDefaultSmtpPort;
    bool ok = false;
    const int port = t.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

QString fitText(const QString& text, int width)
{
    // Cuts first, then pads: ("abcdefg", 5) gives "abcde" and ("abc", 5) gives "abc" followed by
    // two blanks.
    return text.left(width).leftJustified(width, QLatin1Char(' '));
}

MailSettings MailStore::settings()
{
    MailSettings s;
    // Only the record with the lowest rowid counts; any later SERVER records are ignored. The port
    // stays text, left for smtpPort to check.
    const SqlRows r = m_db.query(QStringLiteral(
        "SELECT NOME_DOMINIO, SMTP_NOME, SMTP_INDIRIZZO, SMTP_PORTA, MITTENTE, SMTP_UTENTE, TLS_OBBLIGATORIO "
        "FROM SERVER ORDER BY rowid LIMIT 1"));
    if (!r.ok || r.isEmpty())
        return s;
    const QVariantList& row = r.rows.front();
    s.domain = textOf(row.at(0)).trimmed();
    s.serverName = textOf(row.at(1)).trimmed();
    s.serverAddress = textOf(row.at(2)).trimmed();
    s.port = textOf(row.at(3)).trimmed();
    s.sender = textOf(row.at(4)).trimmed();
    s.user = textOf(row.at(5)).trimmed();
    // Any non-zero value means required; NULL reads as 0, so not required.
    s.tlsRequired = row.at(6).toInt() != 0;
    return s;
}

bool MailStore::saveSettings(const MailSettings& s)
{
    const QVariantList values{s.domain, s.serverName, s.serverAddress, s.port, s.sender, s.user, s.tlsRequired ? 1 : 0};
    // The lookup of the first record and the write share one transaction, so ok ends true only
    // when the transaction started, the statement ran and the commit succeeded.
    Transaction tx(m_db);
    const QVariant first = m_db.scalar(QStringLiteral("SELECT rowid FROM SERVER ORDER BY rowid LIMIT 1"));
    bool ok = tx.ok();
    // A valid rowid means a record exists to update; it is appended last to match the WHERE
    // placeholder after the seven values.
    if (ok && first.isValid()) {
        QVariantList params = values;
        params << first;
        ok = m_db.exec(QStringLiteral("UPDATE SERVER SET NOME_DOMINIO = ?, SMTP_NOME = ?, SMTP_INDIRIZZO = ?, "
                                      "SMTP_PORTA = ?, MITTENTE = ?, SMTP_UTENTE = ?, TLS_OBBLIGATORIO = ? "
                                      "WHERE rowid = ?"),
                       params);
    } else if (ok) {
        ok = m_db.exec(QStringLiteral("INSERT INTO SERVER (NOME_DOMINIO, SMTP_NOME, SMTP_INDIRIZZO, SMTP_PORTA, "
                                      "MITTENTE, SMTP_UTENTE, TLS_OBBLIGATORIO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                       values);
    }
    ok = ok && tx.commit();
    m_error = ok ? QString() : m_db.failureMessage(QStringLiteral("impossibile salvare le impostazioni della posta"));
    return ok;
}

// Column 0 is always the address. For customers, columns 1 to 3 are first name, surname and
// company name; for suppliers, column 1 is the company name.
MailPicks MailStore::contacts(const QString& sql, bool customer)
{
    MailPicks out;
    const SqlRows r = m_db.query(sql);
    if (!r.ok) {
        out.ok = false;
        out.error = m_db.failureMessage(QStringLiteral("impossibile leggere gli indirizzi e-mail"));
        return out;
    }
    out.rows.reserve(r.rows.size());
    for (const QVariantList& row : r.rows) {
        MailPick p;
        p.address = textOf(row.at(0)).trimmed();
        if (customer) {
            const QString first = textOf(row.at(1)).trimmed();
            const QString surname = textOf(row.at(2)).trimmed();
            // An address of 25 characters shows only its first 20 in the line, while p.address
            // keeps all 25 for the sending.
            p.line = fitText(p.address, 20) + QLatin1Char(' ') + fitText(first, 10) + QLatin1Char(' ') + surname;
            p.name = (first + QLatin1Char(' ') + surname).trimmed();
            // When first name and surname are both blank, the company name stands in.
            if (p.name.isEmpty())
                p.name = textOf(row.at(3)).trimmed();
        } else {
            p.name = textOf(row.at(1)).trimmed();
            p.line = fitText(p.address, 20) + QLatin1Char(' ') + p.name;
        }
        out.rows.push_back(std::move(p));
    }
    return out;
}

MailPicks MailStore::customers()
{
    // The length test drops blank and very short addresses before they reach the list; rowid order
    // is table order.
    return contacts(QStringLiteral("SELECT EMAIL, NOME, COGNOME, RAG_SOC FROM CLIENTI "
                                   "WHERE LENGTH(TRIM(EMAIL)) > 5 ORDER BY rowid"),
                    true);
}

MailPicks MailStore::suppliers()
{
    return contacts(QStringLiteral("SELECT EMAIL, RAG_SOC FROM FORNITORI WHERE LENGTH(TRIM(EMAIL)) > 5 ORDER BY rowid"),
                    false);
}

MailPicks MailStore::orders()
{
    MailPicks out;
    // COALESCE makes NULL codes and dates count as blank, so such orders are left out. The rowid
    // is kept so that orderText later fetches exactly the record picked.
    const SqlRows r = m_db.query(QStringLiteral(
        "SELECT rowid, CODICE, DATA_ORDINE FROM ORDINI "
        "WHERE TRIM(COALESCE(CODICE, '')) <> '' AND TRIM(COALESCE(DATA_ORDINE, '')) <> '' ORDER BY rowid"));
    if (!r.ok) {
        out.ok = false;
        out.error = m_db.failureMessage(QStringLiteral("impossibile leggere gli ordini"));
        return out;
    }
    for (const QVariantList& row : r.rows) {
        MailPick p;
        p.rowid = row.at(0).toLongLong();
        p.key = textOf(row.at(1)).trimmed();
        p.line = fitText(p.key, 20) + QLatin1Char(' ') + shownDate(row.at(2));
        out.rows.push_back(std::move(p));
    }
    return out;
}

MailPicks MailStore::quotes()
{
    MailPicks out;
    // Quotes are not filtered: one with a blank date still shows, with blank text after its name.
    const SqlRows r = m_db.query(QStringLiteral("SELECT ID, data_prev FROM ID_PREV ORDER BY rowid"));
    if (!r.ok) {
        out.ok = false;
        out.error = m_db.failureMessage(QStringLiteral("impossibile leggere i preventivi"));
        return out;
    }
    for (const QVariantList& row : r.rows) {
        MailPick p;
        p.key = textOf(row.at(0)).trimmed();
        p.line = fitText(p.key, 20) + QLatin1Char(' ') + shownDate(row.at(1));
        out.rows.push_back(std::move(p));
    }
    return out;
}

std::optional<QStringList> MailStore::quoteMessage(const QString& name)
{
    const QString key = name.trimmed();
    // The name is bound and compared case-insensitively with the trimmed ID. Without a head record
    // in ID_PREV the result is nullopt, even if PREVENTIVI holds rows under that name.
    const SqlRows head = m_db.query(
        QStringLiteral("SELECT TOTALE_LIRE FROM ID_PREV WHERE TRIM(ID) = ? COLLATE NOCASE LIMIT 1"), {key});
    if (!head.ok || head.isEmpty())
        return std::nullopt;
    const SqlRows rows = m_db.query(QStringLiteral("SELECT qt, articolo, TOTALE FROM PREVENTIVI "
                                                   "WHERE TRIM(ID) = ? COLLATE NOCASE ORDER BY RIGA, rowid"),
                                    {key});
    if (!rows.ok)
        return std::nullopt;
    QStringList lines{QStringLiteral("Preventivo di spesa"), QStringLiteral(" "),
                      QStringLiteral("Qt      Articolo                    Costo"), kRule};
    // Each row is 42 characters: quantity 6, two blanks, article 20, two blanks, total
    // right-aligned in 12; longer quantities and articles are cut.
    for (const QVariantList& row : rows.rows)
        lines << fitText(textOf(row.at(0)).trimmed(), 6) + QStringLiteral("  ")
                + fitText(textOf(row.at(1)).trimmed(), 20) + QStringLiteral("  ")
                + textOf(row.at(2)).trimmed().rightJustified(12, QLatin1Char(' '));
    lines << kRule;
    // The stored total is shown as text, with no recalculation from the rows.
    lines << QStringLiteral("TOTALE Euro ") + textOf(head.rows.front().at(0)).trimmed().rightJustified(12, QLatin1Char(' '));
    return lines;
}

std::optional<QString> MailStore::orderText(qint64 rowid)
{
    const SqlRows r = m_db.query(QStringLiteral("SELECT ORDINE FROM ORDINI WHERE rowid = ?"), {rowid});
    if (!r.ok || r.isEmpty())
        return std::nullopt;
    // A NULL ORDINE gives empty text; nullopt only when no record has that rowid or the query
    // fails.
    return textOf(r.rows.front().at(0));
}

bool MailStore::logSending(const SentMail& m)
{
    // The time is stored as ISO text, the same form log() parses back.
    const bool ok = m_db.exec(QStringLiteral("INSERT INTO EMAIL_INVIATE (DESTINATARIO, DATA_INVIO, ESITO) VALUES (?, ?, ?)"),
                              {m.recipient, m.when.toString(Qt::ISODate), m.outcome});
    m_error = ok ? QString() : m_db.failureMessage(QStringLiteral("impossibile registrare l'e-mail inviata"));
    return ok;
}

std::vector<SentMail> MailStore::log(int last, bool* ok)
{
    std::vector<SentMail> out;
    // The inner query takes the newest `last` rows and the outer one puts them back in rowid
    // order: with 10 rows and last = 3, rowids 8, 9, 10 in that order.
    const SqlRows r = last > 0
        ? m_db.query(QStringLiteral("SELECT * FROM (SELECT rowid AS r, DESTINATARIO, DATA_INVIO, ESITO FROM EMAIL_INVIATE "
                                    "ORDER BY rowid DESC LIMIT ?) ORDER BY r"),
                     {last})
        : m_db.query(QStringLiteral("SELECT rowid, DESTINATARIO, DATA_INVIO, ESITO FROM EMAIL_INVIATE ORDER BY rowid"));
    // ok may be null. A failed query still returns an empty vector, with the cause in m_error.
    if (ok)
        *ok = r.ok;
    m_error = r.ok ? QString() : m_db.failureMessage(QStringLiteral("impossibile leggere le e-mail inviate"));
    out.reserve(r.rows.size());
    for (const QVariantList& row : r.rows)
        out.push_back({textOf(row.at(1)), QDateTime::fromString(textOf(row.at(2)), Qt::ISODate), textOf(row.at(3))});
    return out;
}

bool MailStore::logIsEmpty()
{
    // No row coming back leaves the scalar invalid, which reads as an empty log.
    return !m_db.scalar(QStringLiteral("SELECT 1 FROM EMAIL_INVIATE LIMIT 1")).isValid();
}

bool MailStore::clearLog()
{
    const bool ok = m_db.exec(QStringLiteral("DELETE FROM EMAIL_INVIATE"));
    m_error = ok ? QString() : m_db.failureMessage(QStringLiteral("impossibile cancellare le e-mail inviate"));
    return ok;
}

} // namespace qv
