/*
 * Drains an input that can be read only once into a file in a fresh temporary folder, and names
 * that file as the report. needed() decides by file type, and fill() then opens the source, makes
 * the folder, registers both paths and copies until end of input. The registered paths sit in
 * static buffers shared with the signal handler, which cannot reach the spool object.
 * QTemporaryDir removes the folder in the ordinary case, the handler when a signal ends the
 * process.
 */
#include "core/import/ReportSpool.h"

#include "core/db/DatabaseCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The copy under way and its folder, for the signal handler: one report is read at a time.
char g_copy[4096];
char g_folder[4096];
volatile sig_atomic_t g_registered = 0;

void registerCopy(const QString& copy, const QString& folder)
{
    const QByteArray c = QFile::encodeName(copy);
    const QByteArray f = QFile::encodeName(folder);
    // A path of exactly 4096 bytes is turned away too, since the terminating zero needs a place:
    // 4095 is the longest that fits.
    if (c.size() >= qsizetype(sizeof g_copy) || f.size() >= qsizetype(sizeof g_folder))
        return;
    // Cleared while the buffers change, so that a signal arriving between the two copies does not
    // act on a half-written path.
    g_registered = 0;
    std::memcpy(g_copy, c.constData(), size_t(c.size()) + 1);
    std::memcpy(g_folder, f.constData(), size_t(f.size()) + 1);
    g_registered = 1;
}

void removeOnSignal(int signal)
{
    if (g_registered) {
        ::unlink(g_copy);
        ::rmdir(g_folder);
    }
    // With the default action back, the raised signal ends the process, and its parent sees a
    // death by that signal.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

QString cannotRead(const QString& shown, int error)
{
    return u"The report \"%1\" cannot be read. %2."_s.arg(
        shown, QString::fromLocal8Bit(std::strerror(error)));
}

// Writes all of bytes to fd; 0 or the errno.
int writeAll(int fd, const char* bytes, ssize_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A pipe or a nearly full disk may take fewer bytes than offered; the rest goes in the
        // next round.
        bytes += n;
        size -= n;
    }
    return 0;
}

} // namespace

ReportSpool::~ReportSpool()
{
    // Runs before the members are destroyed, so the handler lets go of the paths before
    // QTemporaryDir deletes the folder.
    g_registered = 0;
}

bool ReportSpool::needed(const QString& path)
{
    if (path == u"-"_s)
        return true;
    struct stat st = {};
    // stat() follows links, so a link to a regular file needs no copy. A path that does not exist
    // gives false as well.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && !S_ISREG(st.st_mode) &&
           !S_ISDIR(st.st_mode);
}

Status ReportSpool::fill(const QString& path)
{
    const bool standardInput = path == u"-"_s;
    const QString shown = standardInput ? u"standard input"_s : QDir::toNativeSeparators(path);
    // Opened before anything is made, so that waiting for a writer leaves nothing behind.
    const int in = standardInput
                       ? STDIN_FILENO
                       : ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Status::failure(cannotRead(shown, errno));
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + u"/ventarel-report-XXXXXX"_s);
    const QString folder = m_dir->path();
    if (!m_dir->isValid()) {
        if (!standardInput)
            ::close(in);
        return Status::failure(
            u"The report \"%1\" cannot be copied to the temporary folder %2 to be read. %3"_s.arg(
                shown, QDir::toNativeSeparators(QDir::tempPath()), m_dir->errorString()));
    }
    m_copy = folder + u'/' + (standardInput ? u"stdin"_s : QFileInfo(path).fileName());
    registerCopy(m_copy, folder);
    const int out = ::open(QFile::encodeName(m_copy).constData(),
                           O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    int failed = out < 0 ? errno : 0;
    // Tells which side failed holds the errno of, as only a failure to write can mean a full
    // temporary folder.
    bool writeFailed = failed != 0;
    char buffer[1 << 16];
    while (failed == 0) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failed = n < 0 ? errno : 0;
            break;
        }
        failed = writeAll(out, buffer, n);
        writeFailed = failed != 0;
    }
    // Some file systems report a failed write only at close; an earlier error keeps precedence.
    if (out >= 0 && ::close(out) != 0 && failed == 0) {
        failed = errno;
        writeFailed = true;
    }
    if (!standardInput)
        ::close(in);
    if (failed == 0)
        return Status::success();
    if (writeFailed && isDiskFullErrno(failed))
        return Status::failure(
            u"The temporary folder (TMPDIR) is full: the report \"%1\" cannot be copied to %2 to "
            u"be read."_s.arg(shown, QDir::toNativeSeparators(QDir::tempPath())));
    return Status::failure(cannotRead(shown, failed));
}

void ReportSpool::removeCopiesOnInterrupt()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now = {};
        // A signal the caller ignores (nohup, a shell's background job) stays ignored.
        if (::sigaction(signal, nullptr, &now) == 0 && now.sa_handler == SIG_IGN)
            continue;
        std::signal(signal, removeOnSignal);
    }
}
