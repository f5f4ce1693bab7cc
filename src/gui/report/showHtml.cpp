/*
 * Hands a report file to the desktop's browser and turns the outcomes other than a start into
 * warning boxes, shown through Dialogs so that a scripted run records them instead of blocking.
 */
#include "gui/report/showHtml.h"

#include "core/report/BrowserHandoff.h"
#include "gui/ui/Dialogs.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// The name is trimmed, then made absolute against the program's working folder: " out.html" in
// /tmp becomes /tmp/out.html.
void openReportInBrowser(QWidget* parent, const QString& file)
{
    // A typed relative name means nothing to a browser that starts in another folder.
    switch (Browser::openInBrowser(QFileInfo(file.trimmed()).absoluteFilePath())) {
    case Browser::Handoff::Started:
        break;
    case Browser::Handoff::NoBrowser:
        Dialogs::message(
            parent, Dialogs::Icon::Warning,
            QCoreApplication::translate("showHtml", "Browser Not Found"),
            QCoreApplication::translate("showHtml", "Could not find associated Browser"));
        break;
    case Browser::Handoff::Failed:
        Dialogs::message(parent, Dialogs::Icon::Warning,
                         QCoreApplication::translate("showHtml", "URL Failed"),
                         QCoreApplication::translate("showHtml", "Web Page not Opened"));
        break;
    }
}
