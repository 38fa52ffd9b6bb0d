#pragma once
// Initialisation files: sections in brackets, lines key=value. Section and key names match
// without regard to case; blanks around names and values are dropped, a value between
// double quotes loses them; lines starting with ";" are comments. Writing keeps every other
// line of the file as it was, replaces the key's line or adds it at the end of its section,
// and adds a missing section at the end of the file.
//
// quarvello.ini in the data folder holds the column widths of the grids.

#include <QString>
#include <QStringList>

namespace qv {

class IniFile {
public:
    // Reads the file now; a missing or unreadable file reads as empty.
    explicit IniFile(const QString& path);

    QString path() const { return m_path; }
    // The value, empty when the section or the key is missing.
    QString value(const QString& section, const QString& key) const;
    bool contains(const QString& section, const QString& key) const;
    // Sets the value in memory, creating section and key as needed; save() writes the file.
    // Line breaks inside the value become blanks.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes the whole file (atomically); false when it could not be written, or when the
    // file exists but could not be read (its lines would be lost).
    bool save();

    // The file of the grid layouts, in the data folder.
    static QString programIniPath();

private:
    int findSection(const QString& section) const;                 // line of "[section]", or -1
    int sectionEnd(int headerLine) const;                          // first line after the section
    int findKey(int headerLine, const QString& key, QString* value) const;

    QString m_path;
    QStringList m_lines;
    bool m_unreadable = false;
};

// The value of a key of quarvello.ini: empty when missing; at most 79 characters.
QString LEGGI_INI(const QString& section, const QString& key);
// Writes a key of quarvello.ini, creating section and key as needed; false when the file
// could not be written.
bool SCRIVI_INI(const QString& section, const QString& key, const QString& value);

} // namespace qv
