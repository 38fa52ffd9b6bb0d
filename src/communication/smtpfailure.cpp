/*
 * Turns the outcome of a libcurl transfer into an SmtpFailure for the log. smtpFailure first
 * checks the result codes that describe the connection, TLS or sign-in. Then it uses any server
 * reply of 400 or above. After that it maps send and receive errors through errno, and anything
 * left becomes a generic failure. Socket failures take their name and description from the WinSock
 * table through winSockError, and text() and line() format the result.
 */
#include "communication/smtpfailure.h"

#include <curl/curl.h>

#include <cerrno>

namespace qv {

namespace {

// The Windows Sockets error codes with their names and descriptions.
const WinSockError kWinSock[] = {
    {0, "WSABASEERR", "No Error"},
    {10004, "WSAEINTR", "Interrupted system call"},
    {10009, "WSAEBADF", "Bad file number"},
    {10013, "WSAEACCES", "Permission denied"},
    {10014, "WSAEFAULT", "Bad address"},
    {10022, "WSAEINVAL", "Invalid argument"},
    {10024, "WSAEMFILE", "Too many open files"},
    {10035, "WSAEWOULDBLOCK", "Operation would block"},
    {10036, "WSAEINPROGRESS", "Operation now in progress"},
    {10037, "WSAEALREADY", "Operation already in progress"},
    {10038, "WSAENOTSOCK", "Socket operation on non-socket"},
    {10039, "WSAEDESTADDRREQ", "Destination address required"},
    {10040, "WSAEMSGSIZE", "Message too long"},
    {10041, "WSAEPROTOTYPE", "Protocol wrong type for socket"},
    {10042, "WSAENOPROTOOPT", "Bad protocol option"},
    {10043, "WSAEPROTONOSUPPORT", "Protocol not supported"},
    {10044, "WSAESOCKTNOSUPPORT", "Socket type not supported"},
    {10045, "WSAEOPNOTSUPP", "Operation not supported on socket"},
    {10046, "WSAEPFNOSUPPORT", "Protocol family not supported"},
    {10047, "WSAEAFNOSUPPORT", "Address family not supported by protocol family"},
    {10048, "WSAEADDRINUSE", "Address already in use"},
    {10049, "WSAEADDRNOTAVAIL", "Can't assign requested address"},
    {10050, "WSAENETDOWN", "Network is down"},
    {10051, "WSAENETUNREACH", "Network is unreachable"},
    {10052, "WSAENETRESET", "Net dropped connection or reset"},
    {10053, "WSAECONNABORTED", "Software caused connection abort"},
    {10054, "WSAECONNRESET", "Connection reset by peer"},
    {10055, "WSAENOBUFS", "No buffer space available"},
    {10056, "WSAEISCONN", "Socket is already connected"},
    {10057, "WSAENOTCONN", "Socket is not connected"},
    {10058, "WSAESHUTDOWN", "Can't send after socket shutdown"},
    {10059, "WSAETOOMANYREFS", "Too many references, can't splice"},
    {10060, "WSAETIMEDOUT", "Connection timed out"},
    {10061, "WSAECONNREFUSED", "Connection refused"},
    {10062, "WSAELOOP", "Too many levels of symbolic links"},
    {10063, "WSAENAMETOOLONG", "File name too long"},
    {10064, "WSAEHOSTDOWN", "Host is down"},
    {10065, "WSAEHOSTUNREACH", "No Route to Host"},
    {10066, "WSAENOTEMPTY", "Directory not empty"},
    {10067, "WSAEPROCLIM", "Too many processes"},
    {10068, "WSAEUSERS", "Too many users"},
    {10069, "WSAEDQUOT", "Disc Quota Exceeded"},
    {10070, "WSAESTALE", "Stale NFS file handle"},
    {10071, "WSAEREMOTE", "Too many levels of remote in path"},
    {10091, "WSASYSNOTREADY", "Network SubSystem is unavailable"},
    {10092, "WSAVERNOTSUPPORTED", "WINSOCK DLL Version out of range"},
    {10093, "WSANOTINITIALISED", "Successful WSASTARTUP not yet performed"},
    {11001, "WSAHOST_NOT_FOUND", "Host not found"},
    {11002, "WSATRY_AGAIN", "Non-Authoritative Host not found"},
    {11003, "WSANO_RECOVERY", "Non-Recoverable errors: FORMERR, REFUSED, NOTIMP"},
    {11004, "WSANO_DATA", "Valid name, no data record of requested type"},
};

// Fallback codes used when the system errno maps to no WinSock code.
constexpr int kHostNotFound = 11001;
constexpr int kTimedOut = 10060;
constexpr int kConnRefused = 10061;
constexpr int kConnReset = 10054;
constexpr int kConnAborted = 10053;

// The code must be in the table, or e is null. Every call in this file passes either one of the
// constants above or a non-zero result of winSockCodeForErrno, and each of those is in the table.
SmtpFailure socketFailure(int code)
{
    const WinSockError* e = winSockError(code);
    SmtpFailure f;
    f.kind = SmtpFailure::Kind::Socket;
    f.code = code;
    f.name = QString::fromLatin1(e->name);
    f.description = QString::fromLatin1(e->description);
    return f;
}

SmtpFailure otherFailure(SmtpFailure::Kind kind, int code, const char* name, const QString& description)
{
    SmtpFailure f;
    f.kind = kind;
    f.code = code;
    f.name = QString::fromLatin1(name);
    f.description = description;
    return f;
}

} // namespace

QString SmtpFailure::text() const
{
    // Kinds other than Socket read as name, ": ", description, such as "AUTH: il server ha
    // rifiutato il nome utente o la password".
    if (kind == Kind::Socket)
        return QStringLiteral("%1: %2, WinSock error %3").arg(name, description).arg(code);
    return name + QStringLiteral(": ") + description;
}

QString SmtpFailure::line() const
{
    // The log box shows each failure on a line of its own, so the line break comes first.
    return QLatin1Char('\n') + text();
}

const WinSockError* winSockError(int code)
{
    // A linear scan of the table; nullptr when no entry has the code.
    for (const WinSockError& e : kWinSock)
        if (e.code == code)
            return &e;
    return nullptr;
}

int winSockCodeForErrno(long osErrno)
{
    // POSIX errno values mapped to the WinSock code of the same condition, with EPIPE becoming
    // 10058 (send after shutdown). Anything else gives 0, so callers choose their own fallback.
    switch (osErrno) {
    case EINTR: return 10004;
    case EACCES: return 10013;
    case EADDRINUSE: return 10048;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return 10051;
    case ENETRESET: return 10052;
    case ECONNABORTED: return kConnAborted;
    case ECONNRESET: return kConnReset;
    case ENOBUFS: return 10055;
    case ENOTCONN: return 10057;
    case EPIPE: return 10058;
    case ETIMEDOUT: return kTimedOut;
    case ECONNREFUSED: return kConnRefused;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return 10065;
    default: return 0;
    }
}

SmtpFailure smtpFailure(int curlCode, long osErrno, int replyCode, const QString& replyText, const QString& curlText)
{
    // libcurl's error buffer is more specific, so it is preferred; when it is empty, the generic
    // text for the result code is used.
    const QString detail = curlText.isEmpty() ? QString::fromUtf8(curl_easy_strerror(CURLcode(curlCode))) : curlText;
    // These codes are classified by the library's result alone, whatever reply code the server may
    // have sent before.
    switch (curlCode) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return socketFailure(kHostNotFound);
    case CURLE_OPERATION_TIMEDOUT:
        return socketFailure(kTimedOut);
    case CURLE_COULDNT_CONNECT: {
        // errno refines a refused connection: ENETUNREACH gives 10051 (WSAENETUNREACH); an errno
        // with no mapping, or 0, gives 10061.
        const int mapped = winSockCodeForErrno(osErrno);
        return socketFailure(mapped ? mapped : kConnRefused);
    }
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return otherFailure(SmtpFailure::Kind::Login, curlCode, "AUTH",
                            QStringLiteral("il server ha rifiutato il nome utente o la password")
                                + (replyText.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(replyText)));
    case CURLE_USE_SSL_FAILED:
        return otherFailure(SmtpFailure::Kind::Tls, curlCode, "TLS",
                            QStringLiteral("il server non offre una connessione protetta (STARTTLS) e la "
                                           "connessione protetta è obbligatoria"));
    case CURLE_PEER_FAILED_VERIFICATION:
        return otherFailure(SmtpFailure::Kind::Tls, curlCode, "TLS",
                            QStringLiteral("il certificato del server non è valido (%1)").arg(detail));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
        return otherFailure(SmtpFailure::Kind::Tls, curlCode, "TLS",
                            QStringLiteral("connessione protetta non riuscita (%1)").arg(detail));
    default:
        break;
    }
    // A reply of the server that refused a step: its own words.
    if (replyCode >= 400) {
        SmtpFailure f = otherFailure(SmtpFailure::Kind::Server, replyCode, "", replyText.isEmpty() ? detail : replyText);
        f.name = QStringLiteral("SMTP %1").arg(replyCode);
        return f;
    }
    // Reached only when no refusal was received, so the connection broke mid-dialogue. A send
    // error falls back to 10053 (aborted); receive errors and empty replies fall back to 10054
    // (reset).
    switch (curlCode) {
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: {
        const int mapped = winSockCodeForErrno(osErrno);
        return socketFailure(mapped ? mapped : (curlCode == CURLE_SEND_ERROR ? kConnAborted : kConnReset));
    }
    default:
        // Every other result code becomes Kind::Other, named "SMTP" with the library's words.
        return otherFailure(SmtpFailure::Kind::Other, curlCode, "SMTP",
                            QStringLiteral("invio non riuscito (%1)").arg(detail));
    }
}

} // namespace qv
