/*
 * Keeps a short list of file paths in one setting, newest first. added() builds the new list,
 * save() and load() move it to and from the store, and fileKey() decides when two paths mean one
 * file.
 */
#include "app/RecentDatabases.h"

#include <QFileInfo>
#include <QSettings>

namespace RecentDatabases {

QString fileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so a missing file still gets a
    // key to compare.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QStringList added(const QStringList& list, const QString& path)
{
    if (path.isEmpty())
        return list.mid(0, kMax);
    const QString key = fileKey(path);
    QStringList out{QFileInfo(path).absoluteFilePath()};
    for (const QString& entry : list) {
        if (out.size() == kMax)
            break;
        if (!entry.isEmpty() && fileKey(entry) != key)
            out << entry;
    }
    return out;
}

QStringList existing(const QStringList& list)
{
    QStringList out;
    for (const QString& entry : list) {
        if (!entry.isEmpty() && QFileInfo(entry).isFile())
            out << entry;
    }
    return out;
}

QStringList load(const QSettings& settings)
{
    // Files that have gone are dropped before the cut, so they take no place from those that
    // exist.
    return existing(settings.value(QLatin1StringView(kSetting)).toStringList()).mid(0, kMax);
}

void save(QSettings& settings, const QStringList& list)
{
    settings.setValue(QLatin1StringView(kSetting), list.mid(0, kMax));
    settings.sync();
}

} // namespace RecentDatabases
