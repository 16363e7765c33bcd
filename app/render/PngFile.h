#pragma once

#include <QString>

class QImage;

// Writes `image` as a PNG at `path` in one step: the bytes go to a temporary
// file beside it, which then replaces the old file. Any failure throws
// QmvError and leaves no temporary file and the old file as it was.
void WritePngFile(const QImage &image, const QString &path);
