#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// Opening a report in the program the desktop associates with HTML files. The program is
// always started with an argument list, so a path with blanks or quotes stays one argument.
namespace Browser {

struct Command
{
    QString program;
    QStringList arguments;
    bool operator==(const Command&) const = default;
};

// The Exec value of a desktop entry's [Desktop Entry] group; empty when there is none.
QString desktopExec(const QString& desktopFileText);

// The command an Exec line gives for one file: %f %F %u %U become the path, other field
// codes are dropped, and the path is appended when the line has no file code. Nothing for an
// empty or unbalanced line.
std::optional<Command> commandFromExec(const QString& exec, const QString& file);

// The Exec line of the desktop's HTML handler (xdg-mime, then xdg-open); empty when none.
QString findHtmlHandler();

using Finder = std::function<QString()>;
using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;
// Replace how the handler is found and how a program is started; an empty function restores
// the desktop's own.
void setFinder(Finder finder);
void setLauncher(Launcher launcher);

enum class Handoff
{
    Started,
    NoBrowser, // no program is associated with HTML files
    Failed     // the program could not be started
};
Handoff openInBrowser(const QString& file);

} // namespace Browser
