#include "gui/report/showHtml.h"

#include "core/report/BrowserHandoff.h"
#include "gui/ui/Dialogs.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

void openReportInBrowser(QWidget* parent, const QString& file)
{
    // A typed relative name means nothing to a browser that starts in another folder.
    switch (Browser::openInBrowser(QFileInfo(file.trimmed()).absoluteFilePath())) {
    case Browser::Handoff::Started:
        break;
    case Browser::Handoff::NoBrowser:
        Dialogs::message(parent, Dialogs::Icon::Warning, u"Browser Not Found"_s,
                         u"Could not find associated Browser"_s);
        break;
    case Browser::Handoff::Failed:
        Dialogs::message(parent, Dialogs::Icon::Warning, u"URL Failed"_s, u"Web Page not Opened"_s);
        break;
    }
}
