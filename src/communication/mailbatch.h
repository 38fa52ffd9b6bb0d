#pragma once
// A sending prepared from what the e-mail window holds: the settings, the subject, the message
// and the recipients become the SMTP settings and one composed message per recipient, or the
// reason nothing can be sent yet with the field to put right.

#include "communication/mailstore.h"
#include "communication/smtpsender.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace qv {

struct MailRecipient {
    QString address;
    QString name;
};

struct MailBatchPlan {
    enum class Field { None, Server, Port, Sender, Subject, Recipients };
    SmtpSettings smtp;                     // the password is not set: it comes from the keyring or the user
    std::vector<SmtpJob> jobs;             // one per recipient, in list order
    std::vector<MailRecipient> recipients; // the same order as jobs
    QString passwordKey;                   // the keyring entry; empty when no user is set
    QString error;                         // Italian; empty when the batch can start
    Field field = Field::None;             // the box to put right
    bool ok() const { return error.isEmpty(); }
};

// The server is the name when there is one (its certificate must carry it), reached at the
// address when both are set; the sender is a party ("Officina <officina@example.it>"); the body
// may have any line ends. Nothing is cut or trimmed from the subject or the body.
MailBatchPlan planMailBatch(const MailSettings& settings, const QString& subject, const QString& body,
                            const std::vector<MailRecipient>& recipients, const QDateTime& now);

// The message is the text of the list (quote or order lines) or the typed text: its lines joined.
QString mailBody(const QStringList& lines);

inline constexpr const char* kMsgServerMancante = "Indicare il nome o l'indirizzo del server SMTP.";
inline constexpr const char* kMsgPortaNonValida = "La porta del server SMTP deve essere un numero da 1 a 65535.";
inline constexpr const char* kMsgMittenteMancante = "Indicare l'indirizzo del mittente.";
inline constexpr const char* kMsgNessunDestinatario = "Nessun destinatario.";
inline constexpr const char* kMsgMessaggioVuoto = "Il messaggio è vuoto. Inviarlo lo stesso?";

} // namespace qv
