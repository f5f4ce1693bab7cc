#pragma once

#include <QByteArray>
#include <QString>

// What writing a file came to; reason is the system's text of the failure.
struct FileWrite
{
    bool ok = true;
    bool diskFull = false; // the disk, a quota or the file size limit stopped the write
    QString reason;
};

// Writes bytes to a new file beside path and moves it over path only once it is complete and
// on disk, so a failure leaves an earlier file of that name as it was.
FileWrite writeFileBeside(const QString& path, const QByteArray& bytes);
