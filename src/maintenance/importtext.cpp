#include "maintenance/importtext.h"

#include <cerrno>
#include <iconv.h>

namespace qv {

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
