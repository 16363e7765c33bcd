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
