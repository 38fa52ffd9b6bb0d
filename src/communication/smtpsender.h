#pragma once
// Sends a batch of composed messages by SMTP, one message per recipient, without holding up
// the window: the exchange runs in a worker thread and every step comes back to the caller's
// thread as a signal (a message started, sent, failed; a progress line; the batch finished).
//
// The connection asks for STARTTLS whenever the server offers it (and refuses to go on without
// it when TLS is required), signs in only when a user is set and the server asks for it, and
// verifies the server's certificate against the system's authorities. One connection serves
// the whole batch while the server keeps it open.
//
// "Stop" ends the batch after the message in flight; a message is never cut in the middle.
// Destroying the sender aborts the message in flight and waits for the worker.

#include "communication/smtpfailure.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class QThread;

namespace qv {



struct SmtpSettings {
    QString host;            // the server's name (also the name its certificate must carry)
    QString connectTo;       // the address to connect to when it differs from host; empty: host
    int port = 25;           // 465 speaks TLS from the start; any other port asks for STARTTLS
    QString domain;          // the name announced in EHLO
    bool tlsRequired = false;
    QString user;            // empty: no authentication
    QString password;
    QString caFile;          // further trusted certificates (a private server's own); empty: none
    int connectTimeoutSeconds = 30;
    int idleTimeoutSeconds = 60;   // a server silent for this long fails the message
};

struct SmtpJob {
    QString sender;          // the envelope's sender address
    QString recipient;       // the envelope's one recipient address
    QByteArray message;      // the whole composed message (composeMail)
};

// The lines the exchange shows: the server's replies and our commands; a command that carries
// credentials is shown by its name only, and what follows AUTH is never shown.
QString smtpProgressLine(bool outgoing, const QByteArray& data, bool* inAuth);

class SmtpSender : public QObject {
    Q_OBJECT
public:
    explicit SmtpSender(QObject* parent = nullptr);
    ~SmtpSender() override;

    // Starts a batch in the worker; false (and nothing started) while another batch runs.
    bool start(const SmtpSettings& settings, std::vector<SmtpJob> jobs);
    // The batch ends after the message in flight.
    void stop();
    bool isRunning() const { return m_thread != nullptr; }

signals:
    void messageStarted(int index);
    void messageSent(int index);
    void messageFailed(int index, const qv::SmtpFailure& failure);
    void progress(const QString& line);
    // stopped: ended by stop() or by a failure that concerns the server (SmtpFailure::stopsBatch)
    // before the last message. sent: how many messages were sent.
    void finished(bool stopped, int sent);

private:
    void onThreadFinished();
    QThread* m_thread = nullptr;
    std::shared_ptr<std::atomic<bool>> m_stop;
    std::shared_ptr<std::atomic<bool>> m_abort;
    std::shared_ptr<std::atomic<int>> m_sent;
    std::shared_ptr<std::atomic<bool>> m_stoppedEarly;
};

} // namespace qv
