#pragma once

#include <QString>

// A file in `dir` that no folder lists: gone when its last descriptor or
// mapping goes, also when the viewer crashes. -1 and the errno in `error`
// where it cannot be made.
int MakeNamelessFile(const QString &dir, int &error);

// Why a cache file could not be made or written (an errno), for a message.
QString CacheFileReason(int error);
