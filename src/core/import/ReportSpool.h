#pragma once

#include "core/db/Result.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A report that can be read only once (a named pipe, "<(…)", standard input given as "-")
// copied whole to a private temporary folder, where the readers look at it as often as they
// need. The copy goes when the spool does, or when the process is interrupted.
class ReportSpool
{
public:
    ReportSpool() = default;
    ~ReportSpool();
    ReportSpool(const ReportSpool&) = delete;
    ReportSpool& operator=(const ReportSpool&) = delete;

    // Whether path must be copied first: "-" or anything but a regular file or a folder.
    static bool needed(const QString& path);

    // Reads the report at path ("-": standard input) to its end into the copy. A named pipe
    // without a writer is waited for, as cat waits. The failure names path.
    Status fill(const QString& path);

    // The copy, named as the report was ("stdin" for standard input).
    const QString& path() const { return m_copy; }

    // Makes SIGINT, SIGTERM and SIGHUP remove a copy under way before the process ends as the
    // signal asks, so that an interrupted import leaves nothing behind.
    static void removeCopiesOnInterrupt();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_copy;
};
