#pragma once
// "Immagine da scanner": asks the file path ("Digitare il percorso", proposed
// <folder>/NomeFile.jpg), takes the only scanner source or asks which one (offering the last
// one chosen), and acquires one picture into the file with the hourglass pointer. No source,
// or a failed acquisition, shows the scanner's Italian message. Any window with a picture may
// offer it.

#include <QString>
#include <optional>

namespace qv {

// The path of the file written, or nullopt when the user stopped or the scan failed.
std::optional<QString> acquisisciImmagine(const QString& folder);

} // namespace qv
