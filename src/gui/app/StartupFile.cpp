/*
 * Acts on a path by what startupFileKind finds there: a database is switched to, a report is
 * imported, and a missing path or a folder only brings a warning that names the database still
 * open.
 */
#include "gui/app/StartupFile.h"

#include "core/settings/CommandLine.h"
#include "gui/app/MainWindow.h"
#include "gui/ui/Dialogs.h"

#include <QCoreApplication>
#include <QDir>

using namespace Qt::StringLiterals;

void openStartupFile(MainWindow& window, const QString& path)
{
    // Only the messages use the native separators; the window gets the path as it came.
    const QString shown = QDir::toNativeSeparators(path);
    // Without a default case, compilers can warn when a new kind is not handled here.
    switch (startupFileKind(path)) {
    case StartupFileKind::Missing:
        Dialogs::warn(&window,
                      QCoreApplication::translate(
                          "MainWindow",
                          "Cannot open %1: there is no such file.\n\nThe database %2 stays open.")
                          .arg(shown, window.dbName()));
        return;
    case StartupFileKind::NotAFile:
        Dialogs::warn(
            &window,
            QCoreApplication::translate(
                "MainWindow",
                "Cannot open %1: it is a folder, not a file.\n\nThe database %2 stays open.")
                .arg(shown, window.dbName()));
        return;
    case StartupFileKind::Database:
        window.switchTo(path);
        return;
    case StartupFileKind::Report:
        window.importReportFile(path);
        return;
    }
}
