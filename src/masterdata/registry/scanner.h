#pragma once
// The scanner of the "Immagine da scanner" button: choose the image source, then acquire one
// image into a file. The program uses whichever scanner is installed with setImageScanner();
// until a real one is, the "not available" scanner answers with its message and acquires
// nothing. Tests install a fake.

#include <QString>
#include <QStringList>
#include <memory>

namespace qv {

class ImageScanner {
public:
    virtual ~ImageScanner() = default;
    // The sources that can be chosen (empty: none available).
    virtual QStringList sources() = 0;
    // Acquires one image from the source into the file (a JPEG picture). False, with an
    // Italian description in *error, when nothing was written.
    virtual bool acquire(const QString& source, const QString& filePath, QString* error) = 0;
};

// No scanner: no source, and every acquisition fails with kMsgScannerNonDisponibile.
class UnavailableScanner : public ImageScanner {
public:
    QStringList sources() override { return {}; }
    bool acquire(const QString& source, const QString& filePath, QString* error) override;
};

inline const QString kMsgScannerNonDisponibile = QStringLiteral("Nessuno scanner disponibile.");

// The program's scanner (the "not available" one until another is installed).
ImageScanner& imageScanner();
// Installs a scanner; null puts back the "not available" one.
void setImageScanner(std::unique_ptr<ImageScanner> scanner);

} // namespace qv
