#pragma once
// The scanner: list the image sources, acquire one image into a file.
//
// The registry windows' "Immagine da scanner" asks for a file path, lets the user choose the
// source and acquires one image into that file. The program reaches scanners through SANE
// (SaneScanner); tests install their own Scanner with Scanner::setInstance().
//
//   QString error;
//   const QList<ScannerSource> list = scanner().sources(&error);
//   if (!scanner().acquire(list.first().name, path, &error, progress))
//       msg().error(error);
//
// The file format follows the suffix of the path: .png, .bmp, .jpg/.jpeg (JPEG for any other
// suffix or none). The file is written whole or not at all: a failed or cancelled acquisition
// leaves no file behind and an existing file unchanged.

#include <QList>
#include <QString>
#include <functional>

namespace qv {

struct ScannerSource {
    QString name;    // what the driver opens ("test:0", "epson2:libusb:001:004")
    QString vendor;
    QString model;
    QString type;    // "flatbed scanner", "virtual device", ...
    // How a list shows it: "vendor model (name)".
    QString label() const;
};

// Called while the image arrives: percent 0..100, or -1 while the total is unknown.
// Returning false stops the acquisition.
using ScanProgress = std::function<bool(int percent)>;

class Scanner {
public:
    virtual ~Scanner() = default;

    // The sources usable now; empty with *error set when there is none or they cannot be listed.
    virtual QList<ScannerSource> sources(QString* error = nullptr) = 0;
    // One image from the source (its name) into filePath. False with an Italian *error when
    // nothing was written; "Acquisizione annullata" when progress stopped it.
    virtual bool acquire(const QString& source, const QString& filePath, QString* error = nullptr,
                         const ScanProgress& progress = {}) = 0;

    // The source the user chose last, offered first the next time (empty: none yet).
    QString chosenSource() const { return m_chosen; }
    void setChosenSource(const QString& name) { m_chosen = name; }

    // The program's scanner: SaneScanner unless another was installed.
    static Scanner& instance();
    // Installs s (not owned; nullptr goes back to the default).
    static void setInstance(Scanner* s);

private:
    QString m_chosen;
};

inline Scanner& scanner() { return Scanner::instance(); }

// SANE: every call opens a session of its own (sane_init ... sane_exit), so the configuration
// (SANE_CONFIG_DIR) is read again each time and no driver stays loaded between scans.
class SaneScanner : public Scanner {
public:
    struct Settings {
        QString mode = QStringLiteral("Color"); // scan mode when the device offers it; empty: the device's own
        int resolution = 150;                   // dpi, the nearest the device allows; 0: the device's own
    };

    SaneScanner() = default;
    explicit SaneScanner(const Settings& s) : m_settings(s) {}
    void setSettings(const Settings& s) { m_settings = s; }
    const Settings& settings() const { return m_settings; }

    QList<ScannerSource> sources(QString* error = nullptr) override;
    bool acquire(const QString& source, const QString& filePath, QString* error = nullptr,
                 const ScanProgress& progress = {}) override;

private:
    Settings m_settings;
};

// The image format written for a path: "PNG", "BMP" or "JPEG".
QByteArray scanFileFormat(const QString& filePath);

} // namespace qv
