/*
 * Finds the standard folders through QStandardPaths, each with an answer for a platform that has
 * none, and builds or shortens database paths as plain text. Nothing here creates a folder.
 */
#include "core/settings/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Folders {

QString initDataFolder()
{
    const QString local = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (local.isEmpty())
        return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
    return QDir::toNativeSeparators(local);
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A folder that is not there would show up as a file name in the dialogs.
    if (documents.isEmpty() || !QDir(documents).exists())
        return {};
    return QDir::toNativeSeparators(documents);
}

QString defaultDbPath(const QString& dataFolder)
{
    const QChar sep = QDir::separator();
    return dataFolder + sep + u"Ventarel"_s + sep + u"Ventarel.vtr"_s;
}

bool isFolderSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'\\' || c == u'/';
#else
    return c == u'/';
#endif
}

// The folder goes first, so that a dot in its name is not taken for the extension: "/a.b/acme"
// gives "acme". Only the last extension is cut: "/data/acme.old.vtr" gives "acme.old", and ".vtr"
// gives an empty text.
QString displayName(QString path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isFolderSeparator(path.at(i))) {
            path = path.mid(i + 1);
            break;
        }
    }
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot >= 0)
        path.truncate(dot);
    return path;
}

} // namespace Folders
