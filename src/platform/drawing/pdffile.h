#pragma once

#include <QString>

#include <functional>

namespace qv {

// What a PDF writer says of the file it was given.
enum class PdfWrite {
    Written,    // the file is whole
    Failed,     // the writing failed
    Abandoned,  // the user stopped it: no file, no message
};

// Writes a PDF file in one step: `write` draws into a temporary file beside `fileName`, which
// takes the file's place only once written whole, so a write that fails or is stopped halfway
// leaves the folder as it was. Returns an empty string on success or when abandoned, else the
// Italian message with its cause first (missing or read-only folder, disk full, ...).
QString writePdfFile(const QString& fileName, const std::function<PdfWrite(const QString& temp)>& write);

} // namespace qv
