/*
 * Encodes the image into an in-memory PNG first, so an encoding failure throws before the
 * destination is touched, then writes the bytes through ReplaceFileContents with in-place writing
 * refused.
 */
#include "PngFile.h"

#include "FileReplace.h"
#include "QmvError.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>

#include <unistd.h>

void WritePngFile(const QImage &image, const QString &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw QmvError(QStringLiteral("PNG を作れません。"));
    // encodeName gives the path in the local file-system encoding that access() expects.
    const QByteArray name = QFile::encodeName(path);
    // A file we may not write is not replaced behind its owner's back.
    const bool locked = ::access(name.constData(), F_OK) == 0 && ::access(name.constData(), W_OK) != 0;
    if (locked || !ReplaceFileContents(path, bytes, InPlaceWrite::Refused))
        throw QmvError(QStringLiteral("%1 に書き込めません").arg(path));
}
