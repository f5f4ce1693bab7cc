// The main window's grid commands: the "Compare with" list and the CSV export.
#include "app/MainWindow.h"

#include "app/Folders.h"
#include "app/Preferences.h"
#include "browser/BrowseState.h"
#include "browser/GridExport.h"
#include "browser/StatsView.h"
#include "ui/Dialogs.h"
#include "ui/ElidedLabel.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>

using namespace Qt::StringLiterals;

QLayout* MainWindow::createHeadingRow()
{
    m_compareCombo = new QComboBox;
    m_compareCombo->setObjectName(u"compareCombo"_s);
    // Entry i stands for Comparison(i), so a list index converts straight to the enum as long as
    // nothing is sorted or inserted.
    for (int i = 0; i < kComparisonCount; ++i)
        m_compareCombo->addItem(comparisonCaption(Comparison(i)));

    auto* label = new QLabel(u"Co&mpare with:"_s);
    // The buddy makes Alt+M, from the label's "&m", move the focus to the list.
    label->setBuddy(m_compareCombo);
    auto* row = new QHBoxLayout;
    // As wide as its text, up to the room the compare list leaves.
    row->addWidget(m_summaryLabel, 1, Qt::AlignLeft);
    row->addWidget(label);
    row->addWidget(m_compareCombo);
    return row;
}

void MainWindow::exportGrid()
{
    // One arg call fills all three places in a single pass, so a "%2" inside the database name
    // stays plain text.
    const QString suggested =
        u"%1 %2 to %3.csv"_s.arg(m_dbName, m_browse->days().first.toString(Qt::ISODate),
                                 m_browse->days().last.toString(Qt::ISODate));
    const QString path = Dialogs::saveFileName(this, u"Export Grid as CSV"_s,
                                               QDir(Folders::documentsFolder()).filePath(suggested),
                                               u"CSV files (*.csv)"_s, u"csv"_s);
    // An empty path means that no file was chosen; nothing is written or reported.
    if (path.isEmpty())
        return;
    // Grid and comparison are read after the dialog has closed, while the suggested name was built
    // before it opened. A null pointer tells the export that there is no comparison.
    const GridComparison& comparison = m_statsView->comparison();
    const Status s = GridExport::saveCsv(path, m_statsView->shownGrid(),
                                         comparison.isEmpty() ? nullptr : &comparison);
    if (!s) {
        Dialogs::warn(this, s.error);
        return;
    }
    statusBar()->showMessage(u"Grid written to %1."_s.arg(QDir::toNativeSeparators(path)));
}
