#pragma once

#include <QStringList>

class QSettings;

// File > Recent Databases: the databases last opened, most recent first.
namespace RecentDatabases {

inline constexpr int kMax = 8;

// The setting that holds the list.
inline constexpr char kSetting[] = "recentdbs";

// list with path put first: an earlier entry for the same file leaves, and the list keeps at
// most kMax entries. Paths are stored absolute, so the working folder does not matter.
QStringList added(const QStringList& list, const QString& path);

// One spelling per file, to tell two paths of the same file: through links when it exists,
// else its absolute clean path.
QString fileKey(const QString& path);

// The entries whose file still exists, in their order.
QStringList existing(const QStringList& list);

// The menu's entries for the list: "&1 acme.vtr", numbered for the keyboard, with the folder
// beside a file name that two entries share; an "&" of a name shows as itself.
QStringList menuCaptions(const QStringList& list);

// The stored list without the files that have gone, and the list stored.
QStringList load(const QSettings& settings);
void save(QSettings& settings, const QStringList& list);

} // namespace RecentDatabases
