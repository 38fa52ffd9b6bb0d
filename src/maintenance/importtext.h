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

// Which of the two code pages an older Italian office's files are written in, DOS (CP850) or
// Windows (CP1252), judged from the text itself: each byte beyond ASCII is read both ways, and
// the reading that gives the accented letters of Italian, in the case of the letters around
// them, wins. Plain ASCII reads the same in both and decides nothing; a tie keeps CP850.
struct CodePageGuess {
    QByteArray charset = "CP850";
    int differing = 0;        // values that read differently in the two code pages
    QString sample;           // the first of them, read in the chosen code page
    QString sampleOther;      // the same, read in the other one
};

class CodePageJudge {
public:
    CodePageJudge();
    void add(const char* bytes, qsizetype length);
    // Enough values beyond ASCII were seen to decide.
    bool enough() const { return m_differing >= 2000; }
    CodePageGuess result() const;

private:
    qint64 m_score850 = 0;
    qint64 m_score1252 = 0;
    int m_differing = 0;
    QByteArray m_sample;
};

} // namespace qv
