#include "platform/shell.h"

#include <QDesktopServices>
#include <QProcess>

namespace qv::shell {

namespace {
std::function<bool(const QUrl&)>& handler()
{
    static std::function<bool(const QUrl&)> h;
    return h;
}
std::function<bool(const QString&, const QStringList&)>& programHandler()
{
    static std::function<bool(const QString&, const QStringList&)> h;
    return h;
}
} // namespace

void setProgramHandler(std::function<bool(const QString&, const QStringList&)> h)
{
    programHandler() = std::move(h);
}

void setUrlHandler(std::function<bool(const QUrl&)> h)
{
    handler() = std::move(h);
}

bool openUrl(const QUrl& url)
{
    if (!url.isValid())
        return false;
    if (handler())
        return handler()(url);
    return QDesktopServices::openUrl(url);
}

QUrl mailtoUrl(const QString& to, const QString& subject, const QString& body)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(to);
    // Every character that is not plainly safe is percent-encoded, "&" and "=" included.
    QStringList items;
    if (!subject.isEmpty())
        items << QStringLiteral("subject=") + QString::fromLatin1(QUrl::toPercentEncoding(subject));
    if (!body.isEmpty())
        items << QStringLiteral("body=") + QString::fromLatin1(QUrl::toPercentEncoding(body));
    if (!items.isEmpty())
        url.setQuery(items.join(QLatin1Char('&')), QUrl::StrictMode);
    return url;
}

bool startProgram(const QString& program, const QStringList& arguments)
{
    if (programHandler())
        return programHandler()(program, arguments);
    return QProcess::startDetached(program, arguments);
}

} // namespace qv::shell
