/*
 * Shows the grid model through two proxies, first the dressing, then the sort, and lays a second
 * table view with only column 0 over the left edge so that the names stay put. Both views share
 * the sort model and the selection, and signal pairs keep their scroll positions and sort
 * indicators equal. setGridModel() must run before dressGrid(), which measures the shown texts.
 * Copies and exports turn shown rows back into grid rows through shownGridRows() and take their
 * texts from the grid model, not from the dressed cells.
 */
#include "gui/browser/StatsView.h"

#include "core/stats/GridExport.h"
#include "core/stats/StatColumn.h"
#include "gui/browser/ChangeDelegate.h"
#include "gui/browser/SelectedBlock.h"
#include "gui/browser/StatDisplayModel.h"
#include "gui/browser/StatGridModel.h"
#include "gui/browser/StatSortModel.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Room between a figure and its change, and around a cell's text.
constexpr int kChangeGap = 6;
constexpr int kCellMargin = 9;

} // namespace

StatsView::StatsView(QWidget* parent)
    : QTableView(parent), m_display(new StatDisplayModel(this)), m_sort(new StatSortModel(this)),
      m_changes(new ChangeDelegate(this)), m_frozen(new QTableView(this))
{
    m_sort->setSourceModel(m_display);
    setItemDelegate(m_changes);
    // Unsorted until the first header click: the grid's own order.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    horizontalHeader()->setSortIndicatorClearable(true);
    // Enabling this sorts at once by the current indicator, so the indicator is cleared first.
    setSortingEnabled(true);
    // moveCursor() adds pixels to the scroll bar's value, which holds only in this mode.
    setHorizontalScrollMode(ScrollPerPixel);

    m_copyAction = new QAction(tr("&Copy"), this);
    m_copyAction->setObjectName(u"copyAction"_s);
    m_copyAction->setShortcut(QKeySequence::Copy);
    connect(m_copyAction, &QAction::triggered, this, &StatsView::copySelection);
    m_copyAllAction = new QAction(tr("Copy &Whole Grid"), this);
    m_copyAllAction->setObjectName(u"copyAllAction"_s);
    connect(m_copyAllAction, &QAction::triggered, this, &StatsView::copyAll);
}

void StatsView::setGridModel(StatGridModel* model)
{
    m_source = model;
    m_source->setPalette(palette());
    m_display->setSourceModel(model);
    // setModel() gives the view a new selection model, which setUpFrozenColumn() then shares, so
    // it has to come first.
    setModel(m_sort);
    // A comparison belongs to the grid it was made for.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_changes->clearChangeWidths();
        m_display->setComparison({}, {});
    });
    setUpFrozenColumn();
    connect(m_sort, &QAbstractItemModel::modelReset, this, &StatsView::putRoiBesideNames);
    putRoiBesideNames();
}

void StatsView::putRoiBesideNames()
{
    // Only the order on screen: copies, exports and reports keep the grid's own order.
    QHeaderView* header = horizontalHeader();
    const int roi = column(StatColumn::Roi);
    // The header may still have no sections. With ROI at visual index 7, moveSection(7, 1) puts it
    // second and shifts those at 1 to 6 one place right.
    if (header->count() > roi && header->visualIndex(roi) != 1)
        header->moveSection(header->visualIndex(roi), 1);
}

void StatsView::setUpFrozenColumn()
{
    m_frozen->setObjectName(u"frozenColumn"_s);
    m_frozen->setModel(m_sort);
    // Replaces the selection model that setModel() just made, so a cell selected in either view is
    // marked in both.
    m_frozen->setSelectionModel(selectionModel());
    m_frozen->setFocusPolicy(Qt::NoFocus);
    m_frozen->verticalHeader()->hide();
    m_frozen->setFrameShape(QFrame::NoFrame);
    m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The two scroll bars exchange raw values below, so both must count in the same unit, rows or
    // pixels.
    m_frozen->setVerticalScrollMode(verticalScrollMode());
    m_frozen->setEditTriggers(NoEditTriggers);
    m_frozen->setContextMenuPolicy(Qt::NoContextMenu); // the grid's own menu comes up instead
    m_frozen->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QHeaderView* header = m_frozen->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorClearable(true);
    // As on the main header, a click sorts instead of selecting the column.
    m_frozen->setSortingEnabled(true);
    // Both are children of this view; the frozen column has to lie on top to cover the figures
    // scrolled beneath it.
    viewport()->stackUnder(m_frozen);

    // Both headers show one sort; a click on either sorts the grid.
    QHeaderView* mainHeader = horizontalHeader();
    // The pair does not loop: setSortIndicator() emits nothing when section and order are
    // unchanged.
    connect(header, &QHeaderView::sortIndicatorChanged, mainHeader,
            [mainHeader](int section, Qt::SortOrder order) {
                mainHeader->setSortIndicator(section, order);
            });
    connect(
        mainHeader, &QHeaderView::sortIndicatorChanged, header,
        [header](int section, Qt::SortOrder order) { header->setSortIndicator(section, order); });
    connect(mainHeader, &QHeaderView::sectionResized, this, [this](int section) {
        if (section == 0)
            updateFrozenColumn();
    });
    connect(verticalHeader(), &QHeaderView::sectionResized, m_frozen,
            [this](int row, int, int size) { m_frozen->setRowHeight(row, size); });
    // Here too setValue() signals only a real change, which ends the exchange.
    connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_sort, &QAbstractItemModel::modelReset, this, &StatsView::updateFrozenColumn);
    connect(m_sort, &QAbstractItemModel::layoutChanged, this, &StatsView::updateFrozenColumn);
    updateFrozenColumn();
    m_frozen->show();
}

void StatsView::updateFrozenColumn()
{
    if (!m_frozen->model())
        return;
    for (int c = 1; c < m_frozen->model()->columnCount(); ++c)
        m_frozen->setColumnHidden(c, true);
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    m_frozen->setColumnWidth(0, columnWidth(0));
    // With a frame of 1, a name column of 120, a header of 24 and a viewport 300 high, the overlay
    // starts at (1, 1) and measures 120 by 324, so it ends above the horizontal scroll bar.
    m_frozen->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                          viewport()->height() + horizontalHeader()->height());
    m_frozen->setVisible(!isColumnHidden(0) && columnWidth(0) > 0);
}

void StatsView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    updateFrozenColumn();
}

void StatsView::changeEvent(QEvent* event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && m_source)
        m_source->setPalette(palette());
}

QModelIndex StatsView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = QTableView::moveCursor(cursorAction, modifiers);
    // A figure reached by the keyboard is scrolled out from under the name column.
    if (cursorAction == MoveLeft && current.column() > 0 &&
        visualRect(current).left() < m_frozen->columnWidth(0)) {
        // A cell at 40 under a name column 120 wide, with the bar at 300, sets the bar to 300 + 40
        // - 120 = 220; the cell moves 80 to the right and starts at 120.
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() +
                                        visualRect(current).left() - m_frozen->columnWidth(0));
    }
    return current;
}

void StatsView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    // The name column never scrolls sideways; its row comes into view through the frozen
    // column, whose scrolling the grid follows.
    if (index.column() > 0)
        QTableView::scrollTo(index, hint);
}

void StatsView::dressGrid(const GridComparison& comparison, const QString& otherCaption)
{
    // Set first, as the loop below reads the changes through ChangeRole.
    m_display->setComparison(comparison, otherCaption);
    m_changes->clearChangeWidths();
    const QFontMetrics normal(font());
    QFont boldFont = font();
    boldFont.setBold(true);
    const QFontMetrics bold(boldFont);
    // -1 without rows, which ends the loop at once. The sort pins the summary last, so this is its
    // shown row too.
    const int summary = model()->rowCount() - 1;
    for (int c = 0; c < model()->columnCount() && summary >= 0; ++c) {
        if (isColumnHidden(c))
            continue;
        // The bold summary and the coding cues are wider than the texts the columns were
        // fitted to.
        int textWidth = 0;
        int room = 0;
        for (int r = 0; r <= summary; ++r) {
            textWidth = std::max(
                textWidth, (r == summary ? bold : normal)
                                   .horizontalAdvance(model()->index(r, c).data().toString()) +
                               kCellMargin);
            const QString change =
                model()->index(r, c).data(StatDisplayModel::ChangeRole).toString();
            room = std::max(room, (r == summary ? bold : normal).horizontalAdvance(change));
        }
        if (room > 0)
            room += kChangeGap;
        m_changes->setChangeWidth(c, room);
        // A column 60 wide, a widest text of 80 with its margin and a change of 40 give 80 + 46 =
        // 126. The room goes on top of the current width, so a second call without refitting would
        // give 126 + 46 = 172.
        setColumnWidth(c, std::max(columnWidth(c), textWidth) + room);
    }
}

const GridComparison& StatsView::comparison() const
{
    return m_display->comparison();
}

QList<int> StatsView::shownGridRows() const
{
    QList<int> rows;
    // Grid row 0 is the header, hence the + 1: source rows 2, 0, 1 with the blank 3 and the
    // summary 4 become 3, 1, 2, 4, 5.
    for (int r = 0; r < m_sort->rowCount(); ++r)
        rows << m_sort->mapToSource(m_sort->index(r, 0)).row() + 1;
    return rows;
}

StatGrid StatsView::shownGrid() const
{
    if (!m_source)
        return {};
    StatGrid grid = m_source->grid();
    const QList<int> rows = shownGridRows();
    // Three rows are not data: header, blank and summary. A grid of 6 rows has 3 data rows, and
    // the first three shown, say 3, 1, 2, are their new order from row 1 on.
    const int dataRows = std::max(grid.rows() - 3, 0);
    if (rows.size() >= dataRows)
        grid.reorderRows(1, rows.first(dataRows));
    return grid;
}

ExtraColumns StatsView::shownExtraColumns() const
{
    if (!m_source)
        return {};
    const ExtraColumns extra = m_source->extraColumns();
    const QList<int> rows = shownGridRows();
    const int dataRows = std::max(int(extra.rows.size()) - 3, 0);
    return rows.size() >= dataRows ? extra.reordered(1, rows.first(dataRows)) : extra;
}

QString StatsView::gridText(const QList<int>& rows, const QList<int>& cols) const
{
    if (!m_source)
        return {};
    const StatGrid& grid = m_source->grid();
    const ExtraColumns extra = m_source->extraColumns();
    // The blank row carries nothing; a copy holds the header, the groups and the summary.
    QList<int> figureRows = rows;
    // Here rows holds grid row numbers; in a grid of 6 rows the blank one is 4.
    figureRows.removeAll(grid.rows() - 2);
    const GridComparison& c = comparison();
    return GridExport::tsv(grid, figureRows, cols, c.isEmpty() ? nullptr : &c, &extra);
}

QString StatsView::copiedText() const
{
    const SelectedBlock block = SelectedBlock::of(*this);
    if (block.rows.isEmpty())
        return gridText(shownGridRows(), {});
    const QList<int> order = shownGridRows();
    QList<int> rows;
    // Selected rows are positions on screen: with the order 3, 1, 2, 4, 5, rows 0 and 2 stand for
    // grid rows 3 and 2. Columns need no such step, as their logical numbers ignore where ROI was
    // moved.
    for (int r : block.rows)
        rows << order[r];
    return gridText(rows, block.cols);
}

void StatsView::copySelection()
{
    QGuiApplication::clipboard()->setText(copiedText());
}

void StatsView::copyAll()
{
    QGuiApplication::clipboard()->setText(gridText(shownGridRows(), {}));
}

void StatsView::addContextActions(const QList<QAction*>& actions)
{
    m_contextActions << actions;
}

void StatsView::keyPressEvent(QKeyEvent* event)
{
    // The whole block, not the one current cell the view would copy.
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void StatsView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu does not own the actions, so they outlive it.
    QMenu menu(this);
    menu.addAction(m_copyAction);
    menu.addAction(m_copyAllAction);
    if (!m_contextActions.isEmpty()) {
        menu.addSeparator();
        menu.addActions(m_contextActions);
    }
    menu.exec(event->globalPos());
}
