/*
 * Keeps the recent list as plain path strings, compares them by fileKey and stores them under one
 * setting. The list functions return new lists and leave their input alone.
 */
#include "core/settings/RecentDatabases.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::StringLiterals;

namespace RecentDatabases {

// canonicalFilePath is empty for a file that does not exist, hence the fallback.
QString fileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

QStringList added(const QStringList& list, const QString& path)
{
    if (path.isEmpty())
        return list.mid(0, kMax);
    const QString key = fileKey(path);
    QStringList out{QFileInfo(path).absoluteFilePath()};
    for (const QString& entry : list) {
        // The new path already counts, so at most seven older entries follow; a full list loses
        // its last one unless path was in it.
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

QStringList menuCaptions(const QStringList& list)
{
    QStringList names;
    for (const QString& entry : list)
        names << QFileInfo(entry).fileName();
    QStringList out;
    for (qsizetype i = 0; i < list.size(); ++i) {
        QString text = names[i];
        if (names.count(names[i]) > 1)
            text += u"  (%1)"_s.arg(QDir::toNativeSeparators(QFileInfo(list[i]).absolutePath()));
        // Done after the folder is added, so its "&" is doubled too, and before the "&" that marks
        // the shortcut digit.
        text.replace(u'&', u"&&"_s);
        // The text goes in last, so a "%1" in a file name stays as it is.
        out << u"&%1 %2"_s.arg(i + 1).arg(text);
    }
    return out;
}

QStringList load(const QSettings& settings)
{
    // Missing files leave before the cut, so they take no place from existing ones.
    return existing(settings.value(QLatin1StringView(kSetting)).toStringList()).mid(0, kMax);
}

void save(QSettings& settings, const QStringList& list)
{
    settings.setValue(QLatin1StringView(kSetting), list.mid(0, kMax));
    settings.sync();
}

} // namespace RecentDatabases
