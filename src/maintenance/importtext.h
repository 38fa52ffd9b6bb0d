#pragma once
// Text of older programs' files in their own code page (CP1252, CP850, ...), turned into
// Unicode with iconv. One decoder serves a whole file.

#include <QByteArray>
#include <QString>

namespace qv {

class LegacyDecoder {
public:
    // charset: an iconv name ("CP1252", "CP850", "UTF-8"). An unknown name makes ok() false.
    explicit LegacyDecoder(const QByteArray& charset);
    ~LegacyDecoder();
    LegacyDecoder(const LegacyDecoder&) = delete;
    LegacyDecoder& operator=(const LegacyDecoder&) = delete;

    bool ok() const { return m_ok; }
    QByteArray charset() const { return m_charset; }
    // The text of `length` bytes. A byte the code page does not define becomes U+FFFD.
    QString decode(const char* bytes, qsizetype length) const;

private:
    QByteArray m_charset;
    void* m_cd = nullptr;
    bool m_ok = false;
};

} // namespace qv
