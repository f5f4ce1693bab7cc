#pragma once

#include "core/db/Result.h"
#include "core/stats/GridLayout.h"
#include "core/stats/StatGrid.h"

#include <QGroupBox>

class BrowseState;
class ElidedLabel;
class EmptyGridNotice;
class Preferences;
class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLayout;
class StatGridModel;
class SearchTermsView;
class StatsView;
class QTabWidget;

// "The dates of data.vtr could not be read:" and why, after the table's days failed to read.
QString unreadDatesMessage(const QString& dbPath, const QString& error);

// The date row, the heading with the "Compare with" list, the statistics grid and the note on
// reports without days: shows the browsing state's range and grid and tells the state which
// range and comparison the user chose.
class StatsPane : public QGroupBox
{
    Q_OBJECT
public:
    // gridActions join the grid's context menu.
    StatsPane(BrowseState& state, Preferences& preferences, const QList<QAction*>& gridActions,
              QWidget* parent = nullptr);
    ~StatsPane() override;

    // The range list's entries after the presets: one per stored report without days.
    void fillReportRanges();
    // The empty layout, before a database's first node is shown.
    void clearGrid();

    // The grid as filled, and the view that shows it sorted and compared.
    StatGrid grid() const;
    StatsView* statsView() const { return m_statsView; }
    // The Search terms tab beside the grid, and the tabs that hold both.
    SearchTermsView* termsView() const { return m_termsView; }
    QTabWidget* tabs() const { return m_tabs; }
    // The pane's controls in the order Tab walks them.
    QList<QWidget*> tabOrder() const;

signals:
    // The grid has been filled for the state's node and range.
    void gridShown();

private:
    QLayout* createDateRow();
    QLayout* createHeadingRow();
    void connectChoices();
    // The browsing state on screen: choices, grid, notes.
    void showState();
    // The lists, the dates and the heading as the browsing state has them.
    void showChoices();
    Status showGrid();
    void fitColumns(const StatGrid& grid);
    void applyColumnWidths();
    void fitQualityColumns();
    // What the range leaves out of reports without days, below the grid.
    void showPeriodNote();
    // The node's search terms over the range in their tab.
    void showTerms();
    void updateEmptyRangeNotice();
    // The range list's entry of the browsing state's range.
    int rangeIndex() const;
    // The range list's entry i chosen: a preset's dates from the clock, a report's period.
    void chooseRange(int index);
    void chooseAll();
    void dateEdited();
    // "The dates of data.vtr could not be read" after a failure to read the table's days.
    void warnDates(const Status& s);

    BrowseState& m_state;
    GridLayout::ColumnWidths m_columnWidths = GridLayout::initialWidths();
    QDateEdit* m_startEdit = nullptr;
    QDateEdit* m_endEdit = nullptr;
    QComboBox* m_rangeCombo = nullptr;
    QComboBox* m_compareCombo = nullptr;
    ElidedLabel* m_summaryLabel = nullptr;
    StatsView* m_statsView = nullptr;
    SearchTermsView* m_termsView = nullptr;
    QTabWidget* m_tabs = nullptr;
    bool m_termsStale = true; // the node or the range changed since the terms were read
    StatGridModel* m_gridModel = nullptr;
    EmptyGridNotice* m_emptyNotice = nullptr;
    QLabel* m_periodNote = nullptr; // reports without days the range holds only in part
};
