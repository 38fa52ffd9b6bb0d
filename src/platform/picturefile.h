#pragma once
// Pictures of the picture fields (customer photo, article photo, company logo), stored as the
// bytes of the image file.

#include <QByteArray>
#include <QString>
#include <optional>

namespace qv {

// The bytes of a chosen picture file. A missing file shows "Il file non esiste!"; a file that
// is not a picture is passed over. nullopt in both cases: the field keeps its picture.
std::optional<QByteArray> readPictureFile(const QString& path);
// Asks before a picture field is emptied; false when it holds no picture or the answer is No.
bool confirmPictureRemoval(const QByteArray& current);

} // namespace qv
