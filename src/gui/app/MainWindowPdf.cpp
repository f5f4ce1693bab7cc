// The main window's PDF command: the report's printed pages written to a file.
#include "gui/app/MainWindow.h"

#include "core/report/PdfExport.h"
#include "core/settings/Folders.h"
#include "core/settings/Preferences.h"
#include "core/stats/BrowseState.h"
#include "gui/ui/Dialogs.h"

#include <QDir>
#include <QStatusBar>

using namespace Qt::StringLiterals;

void MainWindow::exportPdf()
{
    const QString path =
        Dialogs::saveFileName(this, tr("Export as PDF"), Folders::documentsFolder(),
                              tr("PDF file (*.pdf)"), u"pdf"_s)
            .trimmed();
    if (path.isEmpty())
        return;
    // Every section, as the print dialog starts, and the comparison the window shows.
    ReportOptions sections;
    sections.comparison = m_browse->otherPeriod().has_value();
    const Status s = PdfExport::exportPdf(path, m_preferences->colorPrint(), reportInput(),
                                          sections, m_preferences->pageSetup());
    if (!s) {
        Dialogs::warn(this, s.error);
        return;
    }
    statusBar()->showMessage(tr("PDF written to %1.").arg(QDir::toNativeSeparators(path)));
}
