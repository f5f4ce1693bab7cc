#pragma once

#include <QString>

// The folders the program uses and the display name of a database file.
namespace Folders {

// The per-user local data folder; the program's folder when the platform has none.
QString initDataFolder();

// The user's documents folder, where the file dialogs start; empty when it does not exist.
QString documentsFolder();

// dataFolder + separator + "Ventarel" + separator + "Ventarel.vtr".
QString defaultDbPath(const QString& dataFolder);

// The file name of a path without its folder and its last extension.
QString displayName(QString path);

// Folder separators of this platform: "/" on Linux, "\" and "/" on Windows.
bool isFolderSeparator(QChar c);

} // namespace Folders
