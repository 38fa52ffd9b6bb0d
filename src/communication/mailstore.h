#pragma once
// What the e-mail window reads and writes in the archive: the mail settings (table SERVER, one
// record), the pick lists of customers, suppliers, supplier orders and quotes, the message a
// quote or an order becomes, and the log of sendings (EMAIL_INVIATE).
//
// A pick row carries the record it stands for: a recipient is taken from the record (the whole
// address, never the 20 characters the list shows), an order by its rowid (codes may repeat),
// a quote by its trimmed name, compared as a bound value.

#include "platform/database.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace qv {

// The port shown and used while the settings name none.
inline constexpr int kDefaultSmtpPort = 25;

struct MailSettings {
    QString domain;          // NOME_DOMINIO: the name announced to the server
    QString serverName;      // SMTP_NOME
    QString serverAddress;   // SMTP_INDIRIZZO
    QString port;            // SMTP_PORTA, as typed
    QString sender;          // MITTENTE
    QString user;            // SMTP_UTENTE; empty: no authentication
    bool tlsRequired = false; // TLS_OBBLIGATORIO: refuse to send without STARTTLS
    bool operator==(const MailSettings&) const = default;
};

// The port as a number, or nullopt when the text is not a port (1 to 65535). Empty text gives
// the default port.
std::optional<int> smtpPort(const QString& text);

// A row of a pick list: the text shown and what it stands for.
struct MailPick {
    QString line;            // the fixed-width text of the list
    QString address;         // customers and suppliers: the record's whole address, trimmed
    QString name;            // customers: first name and surname; suppliers: company name
    QString key;             // quotes: the trimmed name
    qint64 rowid = 0;        // orders: the record
};

struct MailPicks {
    std::vector<MailPick> rows;
    bool ok = true;
    QString error;           // Italian, cause first
};

// One record of EMAIL_INVIATE as the grid shows it.
struct SentMail {
    QString recipient;
    QDateTime when;
    QString outcome;
};

inline constexpr const char* kEsitoInviata = "Inviata";
inline constexpr const char* kEsitoNonInviata = "Non inviata: %1";

// Text left-justified in `width` characters: cut when longer, padded with blanks when shorter.
QString fitText(const QString& text, int width);

class MailStore {
public:
    explicit MailStore(Database& db) : m_db(db) {}

    // The first SERVER record; the defaults when there is none or it cannot be read.
    MailSettings settings();
    // Writes the settings into the first SERVER record, adding it when the table is empty;
    // false with the cause in error().
    bool saveSettings(const MailSettings& s);

    // Customers and suppliers whose trimmed EMAIL is longer than 5 characters, in table order.
    // Customers: e-mail (20) + " " + first name (10) + " " + surname; suppliers: e-mail (20) +
    // " " + company name.
    MailPicks customers();
    MailPicks suppliers();
    // Orders with a code and a date: code (20) + " " + date; quotes: name (20) + " " + date.
    MailPicks orders();
    MailPicks quotes();

    // The message of a quote, as lines: the title, the column heads, one line per row (quantity
    // in 6, article in 20, row total right-aligned in 12) and the document total as stored in
    // TOTALE_LIRE. nullopt when no quote has that name.
    std::optional<QStringList> quoteMessage(const QString& name);
    // The goods of an order as stored; nullopt when the order is gone.
    std::optional<QString> orderText(qint64 rowid);

    // One sending to one recipient: its address, when, and "Inviata" or "Non inviata: ...".
    bool logSending(const SentMail& m);
    // The log in table order; with `last` > 0 only the last ones.
    std::vector<SentMail> log(int last = 0, bool* ok = nullptr);
    bool logIsEmpty();
    bool clearLog();

    QString error() const { return m_error; }

private:
    MailPicks contacts(const QString& sql, bool customer);
    Database& m_db;
    QString m_error;
};

inline constexpr const char* kMsgConfermaCancellaInviate = "Confermi cancellazione E-mail inviate?";

} // namespace qv
