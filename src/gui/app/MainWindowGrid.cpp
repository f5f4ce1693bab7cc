// The main window's grid command: the CSV export of the grid as shown.
#include "gui/app/MainWindow.h"

#include "core/settings/Folders.h"
#include "core/settings/Preferences.h"
#include "core/stats/BrowseState.h"
#include "core/stats/GridExport.h"
#include "gui/app/StatsPane.h"
#include "gui/browser/StatsView.h"
#include "gui/ui/Dialogs.h"

#include <QDir>
#include <QStatusBar>

using namespace Qt::StringLiterals;

void MainWindow::exportGrid()
{
    const QString suggested =
        u"%1 %2 to %3.csv"_s.arg(m_dbName, m_browse->days().first.toString(Qt::ISODate),
                                 m_browse->days().last.toString(Qt::ISODate));
    const QString path = Dialogs::saveFileName(this, u"Export Grid as CSV"_s,
                                               QDir(Folders::documentsFolder()).filePath(suggested),
                                               u"CSV files (*.csv)"_s, u"csv"_s);
    if (path.isEmpty())
        return;
    const StatsView* view = m_statsPane->statsView();
    const GridComparison& comparison = view->comparison();
    const ExtraColumns quality = view->shownExtraColumns();
    const Status s = GridExport::saveCsv(path, view->shownGrid(),
                                         comparison.isEmpty() ? nullptr : &comparison, &quality);
    if (!s) {
        Dialogs::warn(this, s.error);
        return;
    }
    statusBar()->showMessage(u"Grid written to %1."_s.arg(QDir::toNativeSeparators(path)));
}
