// The main window's grid commands: the CSV and Excel exports of the grid as shown.
#include "gui/app/MainWindow.h"

#include "core/report/GridWorkbook.h"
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

// With the name "Shop", the days 1 to 31 March 2024 and the suffix "csv", the suggestion is "Shop
// 2024-03-01 to 2024-03-31.csv". The callers take an empty path to mean that no file was chosen.
QString MainWindow::askGridFile(const QString& title, const QString& filter, const QString& suffix)
{
    // One arg call fills the four places in a single pass, so a "%2" inside the database name
    // stays as it is.
    const QString suggested = tr("%1 %2 to %3.%4")
                                  .arg(m_dbName, m_browse->days().first.toString(Qt::ISODate),
                                       m_browse->days().last.toString(Qt::ISODate), suffix);
    return Dialogs::saveFileName(this, title, QDir(Folders::documentsFolder()).filePath(suggested),
                                 filter, suffix);
}

// A failure stops the user with a dialog, while a success only shows in the status bar.
void MainWindow::reportGridSaved(const Status& saved, const QString& path)
{
    if (!saved) {
        Dialogs::warn(this, saved.error);
        return;
    }
    statusBar()->showMessage(tr("Grid written to %1.").arg(QDir::toNativeSeparators(path)));
}

void MainWindow::exportGrid()
{
    const QString path = askGridFile(tr("Export Grid as CSV"), tr("CSV files (*.csv)"), u"csv"_s);
    if (path.isEmpty())
        return;
    const StatsView* view = m_statsPane->statsView();
    // A reference into the view, passed on by address only when it holds something; a null pointer
    // tells the export that there is no comparison.
    const GridComparison& comparison = view->comparison();
    // Kept in a local because the export takes its address, which has to stay valid for the whole
    // call.
    const ExtraColumns quality = view->shownExtraColumns();
    reportGridSaved(GridExport::saveCsv(path, view->shownGrid(),
                                        comparison.isEmpty() ? nullptr : &comparison, &quality),
                    path);
}

// Follows the same steps as exportGrid, but the workbook also gets a title made from the browsing
// state.
void MainWindow::exportGridWorkbook()
{
    const QString path =
        askGridFile(tr("Export Grid as Excel"), tr("Excel workbooks (*.xlsx)"), u"xlsx"_s);
    if (path.isEmpty())
        return;
    const StatsView* view = m_statsPane->statsView();
    const GridComparison& comparison = view->comparison();
    const ExtraColumns quality = view->shownExtraColumns();
    reportGridSaved(GridWorkbook::save(path, view->shownGrid(), GridWorkbook::titleOf(*m_browse),
                                       comparison.isEmpty() ? nullptr : &comparison, &quality),
                    path);
}
