/*
 * Replaces a file by writing a temporary one in the same folder, flushing and closing it, and
 * renaming it over the target. A failure at any of these steps removes the temporary file and
 * returns the system's error.
 */
#include "core/report/FileBeside.h"

#include "core/db/DatabaseCheck.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

FileWrite failed(int error)
{
    return {false, isDiskFullErrno(error), QString::fromLocal8Bit(std::strerror(error))};
}

bool writeAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write() may take fewer bytes than asked, so the loop goes on from where it stopped; a
        // call broken off by a signal is repeated.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

FileWrite writeFileBeside(const QString& path, const QByteArray& bytes)
{
    const QFileInfo target(path);
    // The same folder keeps the rename within one file system, where it replaces the target in one
    // step.
    const QByteArray temp =
        QFile::encodeName(target.absolutePath() + u"/."_s + target.fileName() + u".new-"_s +
                          QString::number(::getpid()) + u'-' +
                          QString::number(QRandomGenerator::global()->generate(), 16));
    // O_EXCL refuses a name that exists already, so no other file is overwritten.
    const int fd = ::open(temp.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0)
        return failed(errno);
    // A replaced file keeps who may read it.
    if (struct stat old{}; ::stat(QFile::encodeName(path).constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    // A full disk may only show when the data reaches it, at fsync or close.
    bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved before close(), which may change errno. An error of close() counts only when nothing
    // failed earlier, so the first cause is the one reported.
    int error = written ? 0 : errno;
    if (::close(fd) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written && ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(temp.constData());
        return failed(error);
    }
    return {};
}
