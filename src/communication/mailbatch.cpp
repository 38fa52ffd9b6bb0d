/*
 * Turns what the e-mail window holds into a plan for sending. planMailBatch checks the settings in
 * a fixed order (server, port, sender, recipients) and returns the first refusal, with the box to
 * put right. When all of them pass, it fills the SMTP settings and composes one message for each
 * recipient with composeMail. mailBody joins lines with bare line feeds, and the composed message
 * turns these into CRLF.
 */
#include "communication/mailbatch.h"

#include "communication/mailmessage.h"
#include "communication/mailpassword.h"

namespace qv {

namespace {

MailBatchPlan refused(const char* text, MailBatchPlan::Field field, const QString& arg = {})
{
    MailBatchPlan p;
    // A null arg leaves the text as written; any other arg replaces its "%1".
    p.error = arg.isNull() ? QString::fromUtf8(text) : QString::fromUtf8(text).arg(arg);
    p.field = field;
    return p;
}

} // namespace

QString mailBody(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n'));
}

MailBatchPlan planMailBatch(const MailSettings& settings, const QString& subject, const QString& body,
                            const std::vector<MailRecipient>& recipients, const QDateTime& now)
{
    using Field = MailBatchPlan::Field;
    const QString name = settings.serverName.trimmed();
    const QString address = settings.serverAddress.trimmed();
    if (name.isEmpty() && address.isEmpty())
        return refused(kMsgServerMancante, Field::Server);
    const std::optional<int> port = smtpPort(settings.port);
    if (!port)
        return refused(kMsgPortaNonValida, Field::Port);
    if (settings.sender.trimmed().isEmpty())
        return refused(kMsgMittenteMancante, Field::Sender);
    const std::optional<MailParty> from = parseMailParty(settings.sender);
    if (!from)
        return refused(kMsgMittenteNonValido, Field::Sender, settings.sender.trimmed());
    if (recipients.empty())
        return refused(kMsgNessunDestinatario, Field::Recipients);

    MailBatchPlan plan;
    plan.smtp.host = name.isEmpty() ? address : name;
    plan.smtp.connectTo = name.isEmpty() ? QString() : address;
    plan.smtp.port = *port;
    plan.smtp.domain = settings.domain.trimmed();
    plan.smtp.tlsRequired = settings.tlsRequired;
    plan.smtp.user = settings.user.trimmed();
    if (!plan.smtp.user.isEmpty())
        plan.passwordKey = mailPasswordKey(plan.smtp.user, plan.smtp.host, *port);

    for (const MailRecipient& r : recipients) {
        OutgoingMail m;
        m.from = *from;
        m.to = {r.name, r.address};
        m.subject = subject;
        m.body = body;
        m.date = now;
        // Every message gets the same date, so the whole batch carries one timestamp.
        const ComposedMail c = composeMail(m);
        if (!c.ok()) {
            MailBatchPlan bad;
            bad.error = c.error;
            // Only the subject's own message maps to the Subject box. Every other refusal from
            // composition is put down to the recipient, and the rest of the batch is dropped.
            bad.field = c.error == QString::fromUtf8(kMsgOggettoNonValido) ? Field::Subject : Field::Recipients;
            return bad;
        }
        // The envelope sender is the bare address, without the display name.
        plan.jobs.push_back({from->address, r.address, c.bytes});
        plan.recipients.push_back(r);
    }
    return plan;
}

} // namespace qv
