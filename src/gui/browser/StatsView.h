#pragma once

#include "core/stats/GridCells.h"
#include "core/stats/StatGrid.h"

#include <QTableView>

class ChangeDelegate;
class GridComparison;
class QAction;
class StatDisplayModel;
class StatGridModel;
class StatSortModel;

// The statistics grid's view: sorted by a header click (again for descending, a third time for
// the grid's own order) with the summary pinned last and bold; the name column kept in view
// when the figures scroll sideways; Ctrl+C and the context menu copy the selected block, or the
// whole grid when nothing is selected, as tab-separated text with its header row. ROI stands
// next to the names, so that its sign and cue are in view at any width; the coding colours
// follow the view's palette.
class StatsView : public QTableView
{
    Q_OBJECT
public:
    explicit StatsView(QWidget* parent = nullptr);

    // Shows the grid of model, through the sort and the window's dressing.
    void setGridModel(StatGridModel* model);
    // Shows each figure's change against the other period (an empty comparison shows none)
    // and widens the columns for the changes and the bold summary; called once the columns
    // are fitted to the grid's texts.
    void dressGrid(const GridComparison& comparison, const QString& otherCaption);
    const GridComparison& comparison() const;

    // The grid's row numbers in the order shown: the data rows as sorted, then the blank row
    // and the summary.
    QList<int> shownGridRows() const;
    // The grid with its data rows in the order shown, as exports and reports take it.
    StatGrid shownGrid() const;
    // The Quality Score columns after it, their rows in the same order.
    ExtraColumns shownExtraColumns() const;
    // The text Ctrl+C copies: the selected block, or the whole grid when nothing is selected.
    QString copiedText() const;
    // Actions the context menu offers after its copy commands.
    void addContextActions(const QList<QAction*>& actions);
    // The view that keeps the name column in place over the scrolled figures.
    QTableView* frozenColumn() const { return m_frozen; }

public slots:
    void copySelection();
    void copyAll();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void setUpFrozenColumn();
    void updateFrozenColumn();
    void putRoiBesideNames();
    QString gridText(const QList<int>& rows, const QList<int>& cols) const;

    StatGridModel* m_source = nullptr;
    StatDisplayModel* m_display = nullptr;
    StatSortModel* m_sort = nullptr;
    ChangeDelegate* m_changes = nullptr;
    QTableView* m_frozen = nullptr;
    QAction* m_copyAction = nullptr;
    QAction* m_copyAllAction = nullptr;
    QList<QAction*> m_contextActions;
};
