#include "maintenance/importtext.h"

#include <QChar>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace qv {

namespace {

// The 128 characters beyond ASCII of a code page.
std::array<QChar, 128> upperHalf(const char* charset)
{
    std::array<QChar, 128> out{};
    const LegacyDecoder d(charset);
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char c = char(b);
        const QString s = d.decode(&c, 1);
        out[size_t(b - 0x80)] = s.size() == 1 ? s.at(0) : QChar(QChar::ReplacementCharacter);
    }
    return out;
}

bool asciiLetter(char c, bool* lower)
{
    *lower = c >= 'a' && c <= 'z';
    return *lower || (c >= 'A' && c <= 'Z');
}

// How Italian a character read from byte i of the text looks: an accented vowel of Italian
// in the case of the letters around it scores most, another letter in that case a little,
// punctuation of an office letter nothing, a frame-drawing sign or an undefined byte loses.
int plausibility(QChar c, const char* text, qsizetype i, qsizetype length)
{
    static const QString italianLower = QStringLiteral("àèéìòù");
    static const QString italianUpper = QStringLiteral("ÀÈÉÌÒÙ");
    static const QString punctuation = QStringLiteral("’‘“”€«»°·–");
    bool lowerBefore = false, lowerAfter = false;
    const bool letterBefore = i > 0 && asciiLetter(text[i - 1], &lowerBefore);
    const bool letterAfter = i + 1 < length && asciiLetter(text[i + 1], &lowerAfter);
    // The case the neighbouring letters ask for: none when there is no letter beside it.
    const bool wantsLower = (letterBefore && lowerBefore) || (letterAfter && lowerAfter);
    const bool wantsUpper = (letterBefore && !lowerBefore) || (letterAfter && !lowerAfter);
    const bool fits = c.isLower() ? !wantsUpper || wantsLower : !wantsLower;
    if (italianLower.contains(c))
        return fits ? 3 : 1;
    if (italianUpper.contains(c))
        return fits ? 2 : 0;
    if (c.isLetter())
        return fits ? 1 : 0;
    if (punctuation.contains(c))
        return 1;
    return -1;
}

} // namespace

CodePageJudge::CodePageJudge() = default;

void CodePageJudge::add(const char* bytes, qsizetype length)
{
    static const std::array<QChar, 128> dos = upperHalf("CP850");
    static const std::array<QChar, 128> windows = upperHalf("CP1252");
    bool beyond = false;
    for (qsizetype i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80)
            continue;
        beyond = true;
        m_score850 += plausibility(dos[b - 0x80], bytes, i, length);
        m_score1252 += plausibility(windows[b - 0x80], bytes, i, length);
    }
    if (!beyond)
        return;
    if (m_differing++ == 0)
        m_sample = QByteArray(bytes, length).trimmed();
}

CodePageGuess CodePageJudge::result() const
{
    CodePageGuess g;
    g.charset = m_score1252 > m_score850 ? QByteArray("CP1252") : QByteArray("CP850");
    g.differing = m_differing;
    if (m_differing > 0) {
        const LegacyDecoder chosen(g.charset);
        const LegacyDecoder other(g.charset == "CP850" ? QByteArray("CP1252") : QByteArray("CP850"));
        g.sample = chosen.decode(m_sample.constData(), m_sample.size());
        g.sampleOther = other.decode(m_sample.constData(), m_sample.size());
    }
    return g;
}

LegacyDecoder::LegacyDecoder(const QByteArray& charset) : m_charset(charset)
{
    const iconv_t cd = iconv_open("UTF-8", charset.constData());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;
    m_cd = cd;
    m_ok = true;
}

LegacyDecoder::~LegacyDecoder()
{
    if (m_cd)
        iconv_close(static_cast<iconv_t>(m_cd));
}

QString LegacyDecoder::decode(const char* bytes, qsizetype length) const
{
    // Plain ASCII reads the same in every code page the program meets: no conversion needed.
    bool ascii = true;
    for (qsizetype i = 0; i < length && ascii; ++i)
        ascii = static_cast<unsigned char>(bytes[i]) < 0x80;
    if (ascii || !m_ok)
        return ascii ? QString::fromLatin1(bytes, length) : QString::fromUtf8(bytes, length);

    const iconv_t cd = static_cast<iconv_t>(m_cd);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    out.resize(length * 4 + 8);
    char* in = const_cast<char*>(bytes);
    size_t inLeft = static_cast<size_t>(length);
    char* dst = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &dst, &outLeft) != static_cast<size_t>(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // An undefined byte: the replacement character, then go on with the next byte.
            static const char replacement[] = "\xEF\xBF\xBD";
            if (outLeft < 3)
                break;
            for (char c : {replacement[0], replacement[1], replacement[2]})
                *dst++ = c;
            outLeft -= 3;
            ++in;
            --inLeft;
            continue;
        }
        break;
    }
    out.truncate(dst - out.data());
    return QString::fromUtf8(out);
}

} // namespace qv
