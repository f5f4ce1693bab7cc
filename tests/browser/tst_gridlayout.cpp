/*
 * Checks the statistics grid's layout without a database or a window: header and summary texts,
 * column widths, row colours and the table shown when there are no lines. The width tests pass in
 * a measure that reads a cell's text as a number, which makes the expected widths exact and
 * independent of fonts. Texts and colours are read back from the filled grid or table, so the
 * tests cover what a reader would see.
 */
#include "core/db/CarriedFigures.h"
#include "core/stats/GridFigures.h"
#include "core/stats/GridLayout.h"
#include "core/stats/StatTable.h"
#include "support/TestMain.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// Each test builds its own grid or table, so they share no state and can run alone or in any
// order.
class TestGridLayout : public QObject
{
    Q_OBJECT
private slots:
    void initGridAndSummary();
    void fitWidths_data();
    void fitWidths();
    void fitWhichColumns_data();
    void fitWhichColumns();
    void redOnlyWhereTheTextsShowALoss_data();
    void redOnlyWhereTheTextsShowALoss();
    void tableWithoutLinesShowsTheEmptyLayout();
};

// A measure that reads a cell's text as its width in points.
static double widthOfNumber(const QString& text)
{
    // Text that is no number, such as a heading, gives 0 and so never decides a width.
    return text.toDouble();
}

void TestGridLayout::initGridAndSummary()
{
    StatGrid grid;
    grid.setRows(10);
    grid.setText(1, 1, u"kept"_s);
    // Cuts the ten rows down to three, header, blank and summary, and writes the header. A text
    // already in row 1 survives, so the call does not empty a used grid.
    GridLayout::initGrid(grid, false);
    QCOMPARE(grid.rows(), 3);
    QStringList header;
    for (int c = 0; c < grid.cols(); ++c)
        header << grid.text(0, c);
    QCOMPARE(header,
             (QStringList{u"Campaigns"_s, u"Clicks"_s, u"Impr."_s, u"CTR"_s, u"Avg.CPC"_s,
                          u"Cost"_s, u"Conv."_s, u"Conv.Rate"_s, u"Cost/Conv."_s, u"Avg.Pos"_s,
                          u"Conv. Val."_s, u"ROI"_s, u"Transactions"_s, QString(), QString()}));
    QCOMPARE(grid.text(1, 1), u"kept"_s);
    // The summary row is still empty here; its texts come from initSummary.
    QCOMPARE(grid.text(2, 0), QString());
    const GridLayout::ColumnWidths widths = GridLayout::initialWidths();
    // The last two columns have no heading and start with width 0, which hides them.
    QCOMPARE(widths[13], 0.0);
    QCOMPARE(widths[14], 0.0);
    QCOMPARE(widths[0], GridLayout::kDefaultColumnWidth);

    grid.setRows(10);
    // Writes into whichever row is last, now row 9, and leaves row 2, the last one before,
    // untouched.
    GridLayout::initSummary(grid);
    QStringList summary;
    for (int c = 0; c < grid.cols(); ++c)
        summary << grid.text(9, c);
    QCOMPARE(summary, (QStringList{u"Summary"_s, u"0"_s, u"0"_s, u"0.00%"_s, u"0"_s, u"0"_s, u"0"_s,
                                   u"0.00%"_s, u"0.00"_s, u"0.0"_s, u".00"_s, u"0.00%"_s, u"0"_s,
                                   QString(), QString()}));
    QCOMPARE(grid.text(2, 0), QString());
}

void TestGridLayout::fitWidths_data()
{
    QTest::addColumn<QString>("widest");
    QTest::addColumn<double>("expected");
    QTest::newRow("0") << u"0"_s << 44.5;
    QTest::newRow("25") << u"25"_s << 44.5;
    // A fitted width is the widest text plus 6 points. Here 38.95 + 6 = 44.95 is still under 45
    // and gives 44.5, while 39 + 6 reaches 45 and is kept.
    QTest::newRow("38.95") << u"38.95"_s << 44.5;
    QTest::newRow("39") << u"39"_s << 45.0;
    QTest::newRow("50") << u"50"_s << 56.0;
    // 50.025 points are 1000.5 twentieths of a point; the tie goes to the even 1000, and 50 + 6 =
    // 56.
    QTest::newRow("tie to even") << u"50.025"_s << 56.0;
}

void TestGridLayout::fitWidths()
{
    QFETCH(QString, widest);
    QFETCH(double, expected);
    StatGrid grid;
    GridLayout::initGrid(grid, false);
    // Replaces the heading too, so that the text set in row 1 below is the only one that varies.
    for (int r = 0; r < grid.rows(); ++r)
        grid.setText(r, 5, u"1"_s);
    grid.setText(1, 5, widest);
    // A wide text in a hidden column: fitting all columns must still leave its width at 0.
    grid.setText(1, 13, u"250"_s);
    GridLayout::ColumnWidths widths = GridLayout::initialWidths();
    GridLayout::fitColumns(widths, grid, 5, widthOfNumber);
    QCOMPARE(widths[5], expected);
    GridLayout::fitColumns(widths, grid, -1, widthOfNumber);
    QCOMPARE(widths[13], 0.0);
    QCOMPARE(widths[14], 0.0);
}

void TestGridLayout::fitWhichColumns_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QList<int>>("fitted");
    // The columns that can be seen; 13 and 14 are hidden.
    const QList<int> all{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("-1") << -1 << all;
    QTest::newRow("-3") << -3 << all;
    QTest::newRow("20") << 20 << all;
    // 15 is the first index past the last column, 14. Like a negative index, it means all columns.
    QTest::newRow("15") << 15 << all;
    QTest::newRow("5") << 5 << QList<int>{5};
    // A valid index, so it does not mean all columns; being hidden, the column is not fitted
    // either.
    QTest::newRow("13 stays hidden") << 13 << QList<int>{};
}

void TestGridLayout::fitWhichColumns()
{
    QFETCH(int, column);
    QFETCH(QList<int>, fitted);
    StatGrid grid;
    GridLayout::initGrid(grid, false);
    for (int c = 0; c < grid.cols(); ++c)
        grid.setText(1, c, u"100"_s);
    GridLayout::ColumnWidths widths = GridLayout::initialWidths();
    GridLayout::fitColumns(widths, grid, column, widthOfNumber);
    for (int c = 0; c < grid.cols(); ++c) {
        // Hidden columns are tested first, since they stay at 0 whichever column was asked for. A
        // fitted one is 100 + 6 = 106, the rest keep the default.
        const double expected = c >= 13              ? 0
                                : fitted.contains(c) ? 106
                                                     : GridLayout::kDefaultColumnWidth;
        QCOMPARE(widths[size_t(c)], expected);
    }
}

void TestGridLayout::redOnlyWhereTheTextsShowALoss_data()
{
    QTest::addColumn<double>("convValue");
    QTest::addColumn<double>("cost");
    QTest::addColumn<bool>("red");
    QTest::newRow("below by a shown cent") << 0.99 << 1.0 << true;
    // 0.999 is shown rounded to the cent, as 1, the same as the cost: a reader sees no loss, so
    // the row must not be red.
    QTest::newRow("below by less than a cent, same text") << 0.999 << 1.0 << false;
    // Both amounts come to 1.00 when rounded to the cent.
    QTest::newRow("half a cent rounds to the even cent") << 1.005 << 1.004 << false;
    QTest::newRow("equal") << 2.5 << 2.5 << false;
    QTest::newRow("above") << 3.0 << 1.0 << false;
    QTest::newRow("nothing spent, nothing earned") << 0.0 << 0.0 << false;
}

void TestGridLayout::redOnlyWhereTheTextsShowALoss()
{
    QFETCH(double, convValue);
    QFETCH(double, cost);
    QFETCH(bool, red);
    // Marks all figures as carried by a report, so that both rows have known values to compare.
    const int all = CarriedFigures::kAll;
    GroupTotals loss{.group = u"a"_s, .cost = cost, .convValue = convValue, .carried = all};
    // Earns far more than either row spends, so the summary gains in each case of the table.
    GroupTotals gain{.group = u"b"_s, .cost = 1.0, .convValue = 1000.0, .carried = all};
    StatGrid grid;
    GridLayout::initGrid(grid, true);
    // The rows become loss in 1, gain in 2, blank in 3 and summary in 4.
    GridFigures::fillGrid(grid, {loss, gain}, true);
    QCOMPARE(grid.text(1, 0), u"a"_s);
    // The whole row is coloured, hidden columns included. A cell without a colour of its own
    // counts as 0 here.
    for (int c = 0; c < grid.cols(); ++c)
        QCOMPARE(grid.cellColor(1, c).value_or(0), red ? kRgbRed : 0u);
    // A gaining row gets no colour of its own, unlike the summary.
    QVERIFY(!grid.cellColor(2, 0).has_value());
    QCOMPARE(grid.cellColor(4, 0).value_or(0), kRgbGreen); // the summary gains overall
}

void TestGridLayout::tableWithoutLinesShowsTheEmptyLayout()
{
    // Given no lines, the table ignores the title passed in: its first heading is Campaigns, not
    // Adgroups.
    const StatTable empty(u"Adgroups"_s, {});
    // The header is not counted here, unlike in StatGrid, where the same layout has three rows.
    QCOMPARE(empty.rowCount(), 2);
    QStringList header, blank, summary;
    for (int c = 0; c < kStatColumns; ++c) {
        header << empty.headerText(StatColumn(c));
        blank << empty.cellText(empty.blankRow(), StatColumn(c));
        summary << empty.cellText(empty.summaryRow(), StatColumn(c));
    }
    QCOMPARE(header.first(), u"Campaigns"_s);
    QCOMPARE(header.last(), QString());
    QCOMPARE(blank, QStringList(kStatColumns));
    QCOMPARE(summary, (QStringList{u"Summary"_s, u"0"_s, u"0"_s, u"0.00%"_s, u"0"_s, u"0"_s, u"0"_s,
                                   u"0.00%"_s, u"0.00"_s, u"0.0"_s, u".00"_s, u"0.00%"_s, u"0"_s,
                                   QString(), QString()}));
    // With nothing earned and nothing spent there is no loss, so the summary is green when colours
    // are on and black when they are off.
    QCOMPARE(empty.rowColor(empty.summaryRow(), true), kRgbGreen);
    QCOMPARE(empty.rowColor(empty.summaryRow(), false), kRgbBlack);
}

VENTAREL_TEST_MAIN(TestGridLayout, QCoreApplication)
#include "tst_gridlayout.moc"
