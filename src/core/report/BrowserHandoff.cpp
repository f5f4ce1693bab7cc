/*
 * Hands a local file to the desktop as a URL, asking first whether anything can open it. Both
 * steps go through functions kept for the whole process, which fall back to desktopCanOpen() and
 * QDesktopServices when empty.
 */
#include "core/report/BrowserHandoff.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace Browser {

namespace {

HandlerCheck& handlerCheck()
{
    // Made on first use, so a setter may run before main() without depending on the order of
    // static initialization.
    static HandlerCheck c;
    return c;
}

Opener& opener()
{
    static Opener o;
    return o;
}

} // namespace

void setHandlerCheck(HandlerCheck check)
{
    handlerCheck() = std::move(check);
}

void setOpener(Opener o)
{
    opener() = std::move(o);
}

bool desktopCanOpen()
{
#ifdef Q_OS_LINUX
    // Sandboxed, Qt hands the URL to the desktop portal; outside, it runs xdg-open.
    const bool sandboxed =
        QFileInfo::exists(u"/.flatpak-info"_s) || qEnvironmentVariableIsSet("SNAP");
    return sandboxed || !QStandardPaths::findExecutable(u"xdg-open"_s).isEmpty();
#else
    return true;
#endif
}

Handoff openInBrowser(const QString& file)
{
    const bool canOpen = handlerCheck() ? handlerCheck()() : desktopCanOpen();
    if (!canOpen)
        return Handoff::NoBrowser;
    const QUrl url = QUrl::fromLocalFile(file);
    const bool opened = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    // Started means that the desktop took the request, not that a page is showing.
    return opened ? Handoff::Started : Handoff::Failed;
}

} // namespace Browser
