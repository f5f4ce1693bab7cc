#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opening a report in the program the desktop associates with HTML files, through Qt's
// desktop services (the desktop portal inside a sandbox): the file goes as a URL, never
// through a shell, so a path with blanks or quotes stays one file.
namespace Browser {

using HandlerCheck = std::function<bool()>;
using Opener = std::function<bool(const QUrl& url)>;
// Replace how the desktop is asked whether it can open HTML at all, and how it opens a URL;
// an empty function restores the desktop's own.
void setHandlerCheck(HandlerCheck check);
void setOpener(Opener opener);

// Whether the desktop has a way to open files by type: inside a sandbox the portal, else
// xdg-open on Linux; elsewhere the platform always has one.
bool desktopCanOpen();

enum class Handoff
{
    Started,
    NoBrowser, // the desktop has no way to open the file
    Failed     // the desktop could not open it
};
Handoff openInBrowser(const QString& file);

} // namespace Browser
