/*
 * Converts between code page 932 bytes and QString. Pure-ASCII input skips the codec, and
 * DecodeQuoted trims long input at a character boundary before decoding it.
 */
#include "Cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace cp932 {

QString Decode(std::string_view bytes)
{
    bool ascii = true;
    for (unsigned char c : bytes)
        if (c >= 0x80) { ascii = false; break; }
    if (ascii)
        return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder dec("CP932");
    return dec.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

QByteArray Encode(const QString &text)
{
    QStringEncoder enc("CP932");
    return enc.encode(text);
}

} // namespace cp932

QString cp932::DecodeQuoted(std::string_view bytes)
{
    if (bytes.size() <= kQuotedBytes)
        return Decode(bytes);
    size_t end = 0;
    // With kQuotedBytes at 200, a lead byte at index 199 moves i to 201, so end stays 199 and the
    // split character is dropped.
    for (size_t i = 0; i < kQuotedBytes;) {
        i += IsLeadByte(static_cast<unsigned char>(bytes[i])) ? 2 : 1;
        if (i <= kQuotedBytes)
            end = i;
    }
    return Decode(bytes.substr(0, end)) + QStringLiteral("…");
}
