#include "platform/picturefile.h"

#include "platform/messages.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace qv {

std::optional<QByteArray> readPictureFile(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        msg().warning(QStringLiteral("Il file non esiste!"));
        return std::nullopt;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.readAll();
    QImage image;
    if (!image.loadFromData(bytes))
        return std::nullopt;
    return bytes;
}

bool confirmPictureRemoval(const QByteArray& current)
{
    return !current.isEmpty()
        && msg().askDestructive(QStringLiteral("Confermi la cancellazione dell'immagine?"), MsgIcon::Question);
}

} // namespace qv
