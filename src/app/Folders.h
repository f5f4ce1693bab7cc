#pragma once

#include <QString>

// The folders the program uses and the display name of a database file.
namespace Folders {

inline constexpr int kDocuments = 5;

// The per-user local data folder; the program's folder when the platform has none.
QString initDataFolder();

// The documents folder for 5, the empty text for any other folder number, or when the folder
// does not exist.
QString getSpecialFolder(int csidl);

// dataFolder + separator + "Ventarel" + separator + "Ventarel.vtr".
QString defaultDbPath(const QString& dataFolder);

// The file name of a path without its folder and its last extension.
QString getFileName(QString fname);

// Folder separators of this platform: "/" on Linux, "\" and "/" on Windows.
bool isFolderSeparator(QChar c);

} // namespace Folders
