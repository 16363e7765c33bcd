/*
 * Makes an unnamed file for cache data, with O_TMPFILE where the system allows it and otherwise a
 * named file that is created and unlinked at once, and turns an errno into a message.
 */
#include "CacheFile.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

int MakeNamelessFile(const QString &dir, int &error)
{
    const QByteArray path = QFile::encodeName(dir);
    int fd = -1;
#ifdef O_TMPFILE
    fd = ::open(path.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // Some file systems have no nameless files: a named one, removed at once.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        error = errno;
        return -1;
    }
#endif
    QByteArray pattern = path + "/qmvozo-columns-XXXXXX";
    fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    ::unlink(pattern.constData());
    return fd;
}

QString CacheFileReason(int error)
{
    // A full disk and an exhausted quota share one fixed message; any other errno gets Qt's text
    // for it.
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("ディスクの空きが足りません。");
    return qt_error_string(error);
}
