#pragma once

#include <QByteArrayView>
#include <QString>

// Writes a whole file so that a failure never leaves it half-written: the bytes
// go to a new file beside it, which then takes its place. The new file keeps
// the old one's permission bits and, where we may give them, its owner and
// group; a symbolic link is followed, so the file it names is replaced.
//
// Where the folder takes no new file (no write permission on it) but the file
// itself may be written, the file is overwritten in place instead when
// `inPlace` allows it: that is the only way to save there at all, at the risk
// of a half-written file should that write fail. A full disk or any other
// failure of the new file is a failure, with the old file left as it was.
//
// False on failure; no temporary file is left behind either way.
enum class InPlaceWrite { Allowed, Refused };
bool ReplaceFileContents(const QString &path, QByteArrayView bytes, InPlaceWrite inPlace = InPlaceWrite::Allowed);
