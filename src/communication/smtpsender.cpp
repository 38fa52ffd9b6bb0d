/*
 * Sends a batch of composed messages over SMTP on a worker QThread with one libcurl easy handle,
 * reused for every message. The worker never emits directly: it queues calls onto the sender's
 * thread, which emit progress lines, messageStarted, messageSent or messageFailed with the job
 * index, and finally finished through onThreadFinished. Shared atomic flags let stop() end the
 * batch between messages and let the destructor abort the transfer under way. start refuses while
 * a batch is still running.
 */
#include "communication/smtpsender.h"

#include <QThread>
#include <QUrl>

#include <curl/curl.h>

#include <functional>

namespace qv {

namespace {

void initCurlOnce()
{
    // A static initializer runs curl_global_init exactly once in the process, before the first
    // handle is made; the constructor calls it on the sender's thread.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    Q_UNUSED(done);
}

// The message handed to the transfer, read from the start at each message.
struct Upload {
    const QByteArray* data = nullptr;
    qsizetype pos = 0;
};

// libcurl pulls the message through this callback. It copies what fits from pos onward, and
// returning 0 ends the upload: 100 bytes with room for 64 come out as 64, then 36, then 0.
size_t readBody(char* buffer, size_t size, size_t count, void* user)
{
    auto* up = static_cast<Upload*>(user);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = qMin(room, up->data->size() - up->pos);
    if (n <= 0)
        return 0;
    memcpy(buffer, up->data->constData() + up->pos, size_t(n));
    up->pos += n;
    return size_t(n);
}

// What the transfer tells while it runs: its lines, the last reply, and whether to abort.
struct Exchange {
    std::function<void(const QString&)> show;
    QString lastRefusal;     // the last refusal (4xx, 5xx) of the server, without its code: the
                             // QUIT that follows a refusal must not hide it
    bool inAuth = false;
    std::atomic<bool>* abort = nullptr;
};

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* ex = static_cast<Exchange*>(user);
    // Only SMTP commands and replies are looked at; data and TLS traffic are ignored. A chunk may
    // hold several lines, so it is split on LF and each line trimmed.
    if (type != CURLINFO_HEADER_IN && type != CURLINFO_HEADER_OUT)
        return 0;
    const QByteArray bytes(data, qsizetype(size));
    for (const QByteArray& raw : bytes.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        const bool outgoing = type == CURLINFO_HEADER_OUT;
        if (!outgoing && (line.startsWith('4') || line.startsWith('5')))
            ex->lastRefusal = QString::fromUtf8(line.mid(4)).trimmed();
        const QString shown = smtpProgressLine(outgoing, line, &ex->inAuth);
        if (!shown.isEmpty() && ex->show)
            ex->show(shown);
    }
    // Returning 0 is what libcurl requires of a debug callback.
    return 0;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* ex = static_cast<Exchange*>(user);
    // A non-zero return makes libcurl abort the transfer. Only the abort flag is checked here;
    // stop() acts between messages instead.
    return ex->abort && ex->abort->load() ? 1 : 0;
}

QString hostForUrl(const QString& host)
{
    // An IPv6 literal needs brackets in a URL or a connect-to entry: "::1" becomes "[::1]".
    return host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
}

} // namespace

QString smtpProgressLine(bool outgoing, const QByteArray& data, bool* inAuth)
{
    const QString line = QString::fromUtf8(data.trimmed());
    if (!outgoing) {
        // a challenge keeps the exchange of credentials open; any other reply ends it
        if (!line.startsWith(QLatin1String("334")))
            *inAuth = false;
        return line;
    }
    if (*inAuth)
        return {};
    // The verb is the first word, compared in upper case, so a lower-case command still matches.
    const QString verb = line.section(QLatin1Char(' '), 0, 0).toUpper();
    if (verb == QLatin1String("AUTH")) {
        *inAuth = true;
        // Only the mechanism is shown: "AUTH PLAIN <credentials>" appears as "AUTH PLAIN".
        return QStringLiteral("AUTH ") + line.section(QLatin1Char(' '), 1, 1);
    }
    static const QStringList known{QStringLiteral("EHLO"), QStringLiteral("HELO"), QStringLiteral("STARTTLS"),
                                   QStringLiteral("MAIL"), QStringLiteral("RCPT"), QStringLiteral("DATA"),
                                   QStringLiteral("RSET"), QStringLiteral("NOOP"), QStringLiteral("QUIT")};
    // Any other client line, including the credential answers that follow a challenge, is hidden.
    return known.contains(verb) ? line : QString();
}

SmtpSender::SmtpSender(QObject* parent)
    : QObject(parent)
{
    initCurlOnce();
}

SmtpSender::~SmtpSender()
{
    // Sets both flags so the loop ends and the transfer under way aborts at its next progress
    // call, then blocks until the worker returns before deleting the thread.
    if (m_thread) {
        m_stop->store(true);
        m_abort->store(true);
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
}

void SmtpSender::stop()
{
    // Before the first start there is no flag and this does nothing. Otherwise the message being
    // sent completes and the loop ends before the next one.
    if (m_stop)
        m_stop->store(true);
}

bool SmtpSender::start(const SmtpSettings& settings, std::vector<SmtpJob> jobs)
{
    if (m_thread)
        return false;
    // Each batch gets fresh flags and counters. The worker holds its own copies of the shared
    // pointers, and settings and jobs are captured into the lambda, so the caller's objects may go
    // away.
    m_stop = std::make_shared<std::atomic<bool>>(false);
    m_abort = std::make_shared<std::atomic<bool>>(false);
    m_sent = std::make_shared<std::atomic<int>>(0);
    m_stoppedEarly = std::make_shared<std::atomic<bool>>(false);

    auto work = [this, settings, jobs = std::move(jobs), stopFlag = m_stop, abortFlag = m_abort, sent = m_sent,
                 early = m_stoppedEarly]() {
        // Queues the call onto the sender's thread, so every signal is emitted there and never on
        // the worker.
        auto post = [this](std::function<void()> f) { QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection); };

        CURL* curl = curl_easy_init();
        Exchange ex;
        ex.abort = abortFlag.get();
        ex.show = [&](const QString& line) { post([this, line] { emit progress(line); }); };
        char errorText[CURL_ERROR_SIZE] = {0};

        // Port 465 uses implicit TLS from the first byte; other ports use plain SMTP, upgraded
        // through STARTTLS as CURLOPT_USE_SSL allows. libcurl sends the URL's percent-encoded path
        // in EHLO or HELO.
        const bool implicitTls = settings.port == 465;
        const QString url = QStringLiteral("%1://%2:%3/%4")
                                .arg(implicitTls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                     hostForUrl(settings.host))
                                .arg(settings.port)
                                .arg(QString::fromLatin1(QUrl::toPercentEncoding(settings.domain)));
        const QByteArray urlBytes = url.toUtf8();
        curl_slist* connectTo = nullptr;
        // The entry "host:port:connectTo:port" makes libcurl connect elsewhere while still using
        // the URL's host for TLS checks: host "mail", port 587 and connectTo "relay" give
        // "mail:587:relay:587". It is skipped when both names are the same.
        if (!settings.connectTo.isEmpty() && settings.connectTo.compare(settings.host, Qt::CaseInsensitive) != 0)
            connectTo = curl_slist_append(nullptr, QStringLiteral("%1:%2:%3:%2")
                                                       .arg(hostForUrl(settings.host))
                                                       .arg(settings.port)
                                                       .arg(hostForUrl(settings.connectTo))
                                                       .toUtf8()
                                                       .constData());
        const QByteArray user = settings.user.toUtf8();
        const QByteArray password = settings.password.toUtf8();
        const QByteArray caFile = settings.caFile.toLocal8Bit();

        curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // ALL fails without TLS, giving CURLE_USE_SSL_FAILED and so a Tls failure that stops the
        // batch; TRY carries on in plain text.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(settings.tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
        if (connectTo)
            curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
        if (!caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
        // With no user, no credentials are set and no sign-in is attempted.
        if (!user.isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        }
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(settings.connectTimeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(settings.idleTimeoutSeconds));
        // A transfer slower than 1 byte per second for the idle time is ended as a timeout.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(settings.idleTimeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
        // Verbose mode is what makes libcurl call the debug callback that feeds the progress
        // lines.
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &ex);
        // Progress calls are enabled because they are the only way an abort can reach a transfer
        // under way.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &ex);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBody);

        for (int i = 0; i < int(jobs.size()); ++i) {
            // stop() is honoured only here, between messages, and marks the batch as stopped
            // early.
            if (stopFlag->load()) {
                early->store(true);
                break;
            }
            const SmtpJob& job = jobs[size_t(i)];
            post([this, i] { emit messageStarted(i); });
            // Each message starts from its first byte; READDATA points at this local for this
            // transfer only.
            Upload up{&job.message, 0};
            const QByteArray from = '<' + job.sender.toUtf8() + '>';
            const QByteArray to = '<' + job.recipient.toUtf8() + '>';
            curl_slist* rcpt = curl_slist_append(nullptr, to.constData());
            curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
            curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
            curl_easy_setopt(curl, CURLOPT_READDATA, &up);
            curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(job.message.size()));
            // Cleared so that a previous message's error text or refusal never describes this one.
            errorText[0] = 0;
            ex.lastRefusal.clear();
            const CURLcode rc = curl_easy_perform(curl);
            curl_slist_free_all(rcpt);
            if (rc == CURLE_OK) {
                sent->fetch_add(1);
                post([this, i] { emit messageSent(i); });
                continue;
            }
            long reply = 0;
            long osErrno = 0;
            // The last reply code and the errno of the last socket call are read from the handle
            // after the failure.
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
            curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osErrno);
            const SmtpFailure failure =
                smtpFailure(rc, osErrno, int(reply), ex.lastRefusal, QString::fromUtf8(errorText).trimmed());
            post([this, i, failure] { emit messageFailed(i, failure); });
            // Only the destructor sets the abort flag, and the loop then ends without marking an
            // early stop.
            if (abortFlag->load())
                break;
            // A failure that concerns the server ends the batch. It counts as an early stop only
            // when messages remain, so a failure of the last message does not.
            if (failure.stopsBatch() && i + 1 < int(jobs.size())) {
                early->store(true);
                break;
            }
        }
        curl_easy_cleanup(curl);   // says QUIT to a server still connected
        curl_slist_free_all(connectTo);
    };

    m_thread = QThread::create(std::move(work));
    // Queued, so onThreadFinished runs on the sender's thread and not on the worker.
    connect(m_thread, &QThread::finished, this, &SmtpSender::onThreadFinished, Qt::QueuedConnection);
    m_thread->start();
    return true;
}

void SmtpSender::onThreadFinished()
{
    // Returns at once when no thread is recorded.
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    // Clearing the thread lets start accept a new batch, including one started from a slot of
    // finished.
    m_thread = nullptr;
    const bool stopped = m_stoppedEarly->load();
    emit finished(stopped, m_sent->load());
}

} // namespace qv
