#pragma once
// Why a message was not sent, in the words the log box shows.
//
// A socket error is written as the mail log always wrote it: a line break, the Windows Sockets
// name of the error, ": ", its description, ", WinSock error " and the number
// ("WSAECONNREFUSED: Connection refused, WinSock error 10061"); the transfer library's errors
// and the system's socket errors are mapped onto those codes. A refusal by the server is not a
// socket error: its line is the server's own reply ("SMTP 550: 5.1.1 Mailbox unavailable").
// Failures of the protected connection and of the sign-in to the server get an Italian line.

#include <QString>

namespace qv {

struct SmtpFailure {
    enum class Kind { Socket, Server, Tls, Login, Other };
    Kind kind = Kind::Other;
    int code = 0;          // Socket: the WinSock number; Server: the SMTP reply; else the library's code
    QString name;          // "WSAECONNREFUSED", "SMTP 550", "TLS", "AUTH", "SMTP"
    QString description;

    // The log box's line, starting with its line break.
    QString line() const;
    // The same without the line break, for the sent log.
    QString text() const;
    // Whether the failure concerns the server rather than the recipient: the batch stops,
    // because every following message would fail the same way.
    bool stopsBatch() const { return kind == Kind::Socket || kind == Kind::Tls || kind == Kind::Login; }
};

// The symbolic name and description of a WinSock error number; empty for an unknown number.
struct WinSockError {
    int code;
    const char* name;
    const char* description;
};
const WinSockError* winSockError(int code);

// The WinSock number a system socket error (errno) stands for, 0 when none fits.
int winSockCodeForErrno(long osErrno);

// What went wrong with a transfer: the library's result code, the system's errno of the last
// socket call, the last SMTP reply code received (0 when none) and its text, and the library's
// own words.
SmtpFailure smtpFailure(int curlCode, long osErrno, int replyCode, const QString& replyText, const QString& curlText);

} // namespace qv
