#pragma once
// The SMTP password lives in the desktop keyring (QtKeychain), never in the archive or in a
// settings file. Without a keyring (no secret service on the session bus) the password is asked
// at each sending and forgotten after it.
//
// The keyring answers asynchronously: each call returns at once and its callback runs later in
// the caller's thread, through the event loop.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace qv {

// The entry of a server's password: "smtp:<user>@<server>:<port>".
QString mailPasswordKey(const QString& user, const QString& server, int port);

class MailPasswordVault : public QObject {
    Q_OBJECT
public:
    enum class Result { Found, NotFound, NoKeyring };

    explicit MailPasswordVault(QObject* parent = nullptr);

    // The service every vault uses from now on (tests set their own so that they never touch
    // the user's entries).
    static void setService(const QString& service);
    static QString service();

    // Reads the password of `key`; `done` gets the result and, when Found, the password.
    void read(const QString& key, std::function<void(Result, const QString&)> done);
    // Stores the password of `key`; `done` (optional) gets whether the keyring took it.
    void write(const QString& key, const QString& password, std::function<void(bool)> done = {});
    // Forgets the password of `key` (after the server refused it).
    void remove(const QString& key, std::function<void()> done = {});
};

} // namespace qv
