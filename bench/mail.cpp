// E-mail: a batch of mails (200 by default) to a local SMTP server (aiosmtpd on 127.0.0.1,
// started and stopped here), each a quote's message to one recipient, the sent log written as
// each one goes. Three figures:
//   - the e-mail window: from "Invia" to the end of the batch, as the user waits for it;
//   - the sending core: the messages composed, sent by the worker and logged in the archive;
//   - the baseline: the same composed messages sent one after the other straight with libcurl,
//     on one connection, with nothing composed or logged.
//
//   bench_mail [--runs 3] [--mails 200]
//
// The target is 200 mails in under 20 s.

#include "communication/mailbatch.h"
#include "communication/mailstore.h"
#include "communication/smtpsender.h"
#include "communication/ui/emailing.h"
#include "frame/programstate.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "support/benchfolder.h"
#include "support/statementtrace.h"
#include "support/timing.h"
#include "../tests/communication/smtpserver.h"

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <curl/curl.h>

#include <cstdio>

using namespace qv;
using namespace qv::bench;

namespace {

// libcurl read callback for the upload: user points to a pair of the message and the offset
// already sent. Each call copies as much as the buffer holds and advances the offset, and
// returning 0 tells libcurl the message has ended.
size_t readBytes(char* buffer, size_t size, size_t count, void* user)
{
    auto* src = static_cast<std::pair<const QByteArray*, qsizetype>*>(user);
    // For example, with a 3000-byte message, offset 2048 and a 16384-byte buffer, n is 952; the
    // next call finds n = 0 and ends the upload.
    const qsizetype n = qMin(qsizetype(size * count), src->first->size() - src->second);
    if (n <= 0)
        return 0;
    memcpy(buffer, src->first->constData() + src->second, size_t(n));
    src->second += n;
    return size_t(n);
}

// The baseline: every message sent in turn on one libcurl handle, in this thread.
double rawCurl(const SmtpSettings& s, const std::vector<SmtpJob>& jobs)
{
    // The watch starts before curl_easy_init, so setting up the handle and opening the connection
    // are inside the baseline.
    Stopwatch watch;
    CURL* curl = curl_easy_init();
    // In an smtp URL the path is the domain libcurl gives in its greeting to the server; host and
    // port come from the planned SMTP settings.
    const QByteArray url = QStringLiteral("smtp://%1:%2/bench").arg(s.host).arg(s.port).toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBytes);
    // Reusing the same easy handle for every message lets libcurl keep the connection open between
    // transfers, so all messages go over one connection.
    for (const SmtpJob& job : jobs) {
        // The offset restarts at 0 for each message; src lives on the stack only as long as the
        // synchronous curl_easy_perform that reads it.
        std::pair<const QByteArray*, qsizetype> src{&job.message, 0};
        const QByteArray from = '<' + job.sender.toUtf8() + '>';
        curl_slist* rcpt = curl_slist_append(nullptr, ('<' + job.recipient.toUtf8() + '>').constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
        curl_easy_setopt(curl, CURLOPT_READDATA, &src);
        if (curl_easy_perform(curl) != CURLE_OK)
            die(QStringLiteral("invio diretto non riuscito"));
        // The recipient list is per message, so it is freed after each transfer.
        curl_slist_free_all(rcpt);
    }
    curl_easy_cleanup(curl);
    return watch.ms();
}

// Recipients numbered from 0: n = 3 gives cliente0, cliente1 and cliente2, each with a matching
// display name.
std::vector<MailRecipient> recipients(int n)
{
    std::vector<MailRecipient> out;
    for (int i = 0; i < n; ++i)
        out.push_back({QStringLiteral("cliente%1@example.it").arg(i), QStringLiteral("Cliente Numero %1").arg(i)});
    return out;
}

QString quoteBody()
{
    // A quote of a header, 20 identical item rows and a total, the same text for the core, the
    // window and the baseline.
    QStringList lines{QStringLiteral("Preventivo di spesa"), QStringLiteral(" "),
                      QStringLiteral("Qt      Articolo                    Costo"), QString(45, QLatin1Char('_'))};
    for (int i = 0; i < 20; ++i)
        lines << QStringLiteral("%1  %2  %3").arg(QStringLiteral("1").leftJustified(6), fitText(QStringLiteral("Ricambio %1").arg(i), 20),
                                                   QStringLiteral("1.234,50").rightJustified(12));
    lines << QString(45, QLatin1Char('_')) << QStringLiteral("TOTALE Euro    24.690,00");
    return mailBody(lines);
}

// The sending core: plan (compose), send in the worker, log each outcome in the archive.
double core(Database& db, const MailSettings& settings, int mails)
{
    // The watch covers planning too, so composing the messages is part of this figure.
    Stopwatch watch;
    MailBatchPlan plan = planMailBatch(settings, QStringLiteral("Preventivo"), quoteBody(), recipients(mails),
                                       QDateTime::currentDateTime());
    if (!plan.ok())
        die(plan.error);
    SmtpSender sender;
    MailStore store(db);
    int failed = 0;
    // The index i from messageSent selects the recipient in plan.recipients, and each delivered
    // message is logged in the archive as it goes.
    QObject::connect(&sender, &SmtpSender::messageSent, [&](int i) {
        store.logSending({plan.recipients[size_t(i)].address, QDateTime::currentDateTime(), QStringLiteral("Inviata")});
    });
    QObject::connect(&sender, &SmtpSender::messageFailed, [&](int, const SmtpFailure&) { ++failed; });
    QEventLoop loop;
    QObject::connect(&sender, &SmtpSender::finished, &loop, &QEventLoop::quit);
    sender.start(plan.smtp, plan.jobs);
    loop.exec();
    // Any failed message ends the program, so a figure never counts a batch that was only partly
    // sent.
    if (failed)
        die(QStringLiteral("%1 messaggi non inviati").arg(failed));
    return watch.ms();
}

// The window: the recipients are in its list and the quote is the message; timed from "Invia".
double window(int mails, const MailSettings& settings)
{
    Emailing w;
    w.resize(1150, 720);
    w.show();
    auto box = [&](const char* name) { return w.findChild<QLineEdit*>(QString::fromLatin1(name)); };
    const std::pair<const char*, QString> boxes[] = {{"txtSMTPMailServerAddress", settings.serverAddress},
                                                     {"txtSMTPMailServerPort", settings.port},
                                                     {"txtFrom", settings.sender},
                                                     {"txtSubject", QStringLiteral("Preventivo")}};
    for (const auto& [name, value] : boxes) {
        // setText alone does not emit editingFinished, so the signal is emitted by hand as if the
        // user had left the box.
        box(name)->setText(value);
        emit box(name)->editingFinished();
    }
    // Each address is typed into txtTo and confirmed in turn, one per recipient.
    for (const MailRecipient& r : recipients(mails)) {
        box("txtTo")->setText(r.address);
        emit box("txtTo")->editingFinished();
    }
    w.findChild<QPlainTextEdit*>(QStringLiteral("TESTO_MAIL"))->setPlainText(quoteBody());
    // The watch starts only after the form is filled, so only the time from Invia to the end of
    // sending is measured.
    Stopwatch watch;
    w.invia();
    QEventLoop loop;
    // The window is polled every 5 ms until sending() turns false, so the figure can run up to
    // about 5 ms past the true end.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!w.sending())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return watch.ms();
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform lets the windows be built and shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options opt(QCoreApplication::arguments());
    if (!opt.unknown({"--runs", "--mails"}).isEmpty()) {
        std::fprintf(stderr, "uso: bench_mail [--runs N] [--mails N]\n");
        return 2;
    }
    const int runs = int(std::max(1LL, opt.number(QStringLiteral("--runs"), 3)));
    const int mails = int(std::max(1LL, opt.number(QStringLiteral("--mails"), 200)));

    QTemporaryDir folder;
    DataFolder::set(folder.path());
    // A fresh archive in the temporary folder, which is also the program's data folder for this
    // run.
    BenchArchive archive(folder.filePath(QStringLiteral("bancadati.db")), true);
    Database& db = archive.db();
    state().DB_PRINCIPALE = &db;
    ScriptedMessages messages;
    Messages::setInstance(&messages);

    test::SmtpServerOptions o;
    o.collect = false;
    test::LocalSmtpServer server(o);
    if (!server.start())
        die(QStringLiteral("server SMTP locale: ") + server.error());
    MailSettings settings;
    settings.serverAddress = QStringLiteral("127.0.0.1");
    settings.port = QString::number(server.port());
    settings.sender = QStringLiteral("Officina <officina@example.it>");

    // Composed once here for the libcurl baseline, which then sends the same jobs on every run;
    // mails is at least 1, so jobs.front() exists.
    const MailBatchPlan plan = planMailBatch(settings, QStringLiteral("Preventivo"), quoteBody(), recipients(mails),
                                             QDateTime::currentDateTime());
    printLoadAverage();
    printNote(QStringLiteral("%1 e-mail di %2 byte a un server SMTP locale (aiosmtpd), %3 ripetizioni")
                  .arg(mails)
                  .arg(plan.jobs.front().message.size())
                  .arg(runs));
    // The three figures alternate run by run; the raw libcurl send, s[2], is the baseline for both
    // program figures.
    const std::vector<Stats> s = interleaved(runs, {[&] { return window(mails, settings); },
                                                    [&] { return core(db, settings, mails); },
                                                    [&] { return rawCurl(plan.smtp, plan.jobs); }});
    printHeader();
    printFigure(QStringLiteral("finestra: da Invia alla fine dell'invio"), s[0], s[2]);
    printFigure(QStringLiteral("invio: composizione, spedizione, registro"), s[1], s[2]);
    printFigure(QStringLiteral("libcurl diretto (base)"), s[2]);
    // The check expects each of the three figures to have been run runs + 1 times: with runs = 3
    // and 200 mails that is 4 × 3 × 200 = 2400 messages.
    const int expected = (runs + 1) * 3 * mails;
    if (server.count() != expected)
        die(QStringLiteral("il server ha ricevuto %1 messaggi invece di %2").arg(server.count()).arg(expected));
    printNote(QStringLiteral("obiettivo: %1 e-mail in meno di 20 s").arg(mails));
    return 0;
}
