/*
 * Keeps the SMTP password in the desktop keyring through QtKeychain jobs. Each of read, write and
 * remove builds a job for the shared service name, sets its key and data, hooks the job's finished
 * signal to a lambda that turns the outcome into the caller's callback, and starts it. The job
 * frees itself once it has finished.
 */
#include "communication/mailpassword.h"

#include <qt6keychain/keychain.h>

namespace qv {

namespace {

// A function-local static, so every vault and setService share one value; a change reaches only
// jobs created after it.
QString& serviceName()
{
    static QString name = QStringLiteral("Quarvello");
    return name;
}

template <typename J>
J* newJob()
{
    // Auto-delete frees the job after finished is emitted, so no caller ever deletes it.
    auto* job = new J(serviceName());
    job->setAutoDelete(true);
    // never the plain-text file QtKeychain could fall back on
    job->setInsecureFallback(false);
    return job;
}

} // namespace

QString mailPasswordKey(const QString& user, const QString& server, int port)
{
    // The user and server fill %1 and %2 first, then the port fills %3: ("u", "mail", 587) gives
    // "smtp:u@mail:587".
    return QStringLiteral("smtp:%1@%2:%3").arg(user, server).arg(port);
}

MailPasswordVault::MailPasswordVault(QObject* parent)
    : QObject(parent)
{
}

void MailPasswordVault::setService(const QString& service)
{
    serviceName() = service;
}

QString MailPasswordVault::service()
{
    return serviceName();
}

void MailPasswordVault::read(const QString& key, std::function<void(Result, const QString&)> done)
{
    auto* job = newJob<QKeychain::ReadPasswordJob>();
    job->setKey(key);
    // With this vault as the context object, the callback is dropped if the vault is gone before
    // the job ends. Any error other than EntryNotFound is reported as NoKeyring. Unlike write and
    // remove, done is called unchecked, so it must be set.
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* j) {
        auto* r = static_cast<QKeychain::ReadPasswordJob*>(j);
        if (r->error() == QKeychain::NoError)
            done(Result::Found, r->textData());
        else if (r->error() == QKeychain::EntryNotFound)
            done(Result::NotFound, {});
        else
            done(Result::NoKeyring, {});
    });
    job->start();
}

void MailPasswordVault::write(const QString& key, const QString& password, std::function<void(bool)> done)
{
    auto* job = newJob<QKeychain::WritePasswordJob>();
    job->setKey(key);
    job->setTextData(password);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job* j) {
        if (done)
            done(j->error() == QKeychain::NoError);
    });
    job->start();
}

void MailPasswordVault::remove(const QString& key, std::function<void()> done)
{
    auto* job = newJob<QKeychain::DeletePasswordJob>();
    job->setKey(key);
    connect(job, &QKeychain::Job::finished, this, [done = std::move(done)](QKeychain::Job*) {
        if (done)
            done();
    });
    job->start();
}

} // namespace qv
