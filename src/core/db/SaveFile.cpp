/*
 * Turns one QSaveFile run into a Status: open, write and commit each end in the same failure
 * wording, and the target changes only when commit() succeeds.
 */
#include "core/db/SaveFile.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

Status saveFile(const QString& path, const QByteArray& bytes, const QString& what)
{
    const auto failure = [&](const QString& reason) {
        return Status::failure(u"%1 could not be written to \"%2\": %3"_s.arg(what, path, reason));
    };
    QSaveFile file(path);
    // Unbuffered, so a short write (a full disk) is seen here instead of being committed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.errorString());
    // write() gives -1 on an error and a smaller count on a short write; this test catches both.
    if (file.write(bytes) != bytes.size()) {
        // A short write may set no error, so the reason is then worded here.
        const QString reason = file.error() == QFileDevice::NoError
                                   ? u"only part of it could be written (is the disk full?)"_s
                                   : file.errorString();
        file.cancelWriting();
        return failure(reason);
    }
    if (!file.commit())
        return failure(file.errorString());
    return Status::success();
}
