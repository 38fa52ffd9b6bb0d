#pragma once
// The desktop's handlers: addresses (mailto:, tel:, web) and programs, always as URLs or
// argument lists, never as shell command strings.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace qv::shell {

// Opens an address with the desktop's handler. False when no handler took it.
bool openUrl(const QUrl& url);
// A mailto: address with subject and body, correctly encoded.
QUrl mailtoUrl(const QString& to, const QString& subject, const QString& body);
// Starts a program detached with its arguments. False when it could not start.
bool startProgram(const QString& program, const QStringList& arguments);

// Tests replace the handler to see what would be opened.
void setUrlHandler(std::function<bool(const QUrl&)> handler);
void setProgramHandler(std::function<bool(const QString&, const QStringList&)> handler);

} // namespace qv::shell
