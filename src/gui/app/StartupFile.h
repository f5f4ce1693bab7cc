#pragma once

#include <QString>

class MainWindow;

// Opens a database or imports a report given on the command line, as File > Open Database and
// File > Import Report do after their file dialog; a file that is not there gets a message and
// the database opened at start stays.
void openStartupFile(MainWindow& window, const QString& path);
