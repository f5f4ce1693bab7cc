#include "core/stats/GridLayout.h"
#include "core/stats/GridSort.h"
#include "core/stats/StatGrid.h"
#include "support/TestMain.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

// Sorting the grid by a header click: values as numbers, names as the tree orders them, the
// summary row pinned last.
class TestGridSort : public QObject
{
    Q_OBJECT
private slots:
    void sortRows_data();
    void sortRows();
    void rowsMoveWhole();
};

namespace {

// Data rows named by column 0 with their Clicks and ROI; the blank and summary rows below.
StatGrid gridOf(const QList<QStringList>& rows)
{
    StatGrid grid;
    GridLayout::initGrid(grid, false);
    for (const QStringList& row : rows) {
        const int r = grid.rows() - 2;
        grid.addItem(row[0], r);
        grid.setText(r, 1, row[1]);
        grid.setText(r, 11, row[2]);
    }
    GridLayout::initSummary(grid);
    grid.setText(grid.rows() - 1, 1, u"1"_s);
    return grid;
}

QStringList firstCells(const StatGrid& grid)
{
    QStringList out;
    for (int r = 1; r < grid.rows(); ++r)
        out << grid.text(r, 0);
    return out;
}

} // namespace

void TestGridSort::sortRows_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("expected");
    // Clicks "9" and "10": as text "10" comes first, as values "9" does.
    QTest::newRow("clicks ascending")
        << 1 << false << QStringList{u"b"_s, u"10"_s, u"9"_s, u"A"_s, QString(), u"Summary"_s};
    QTest::newRow("clicks descending")
        << 1 << true << QStringList{u"9"_s, u"A"_s, u"10"_s, u"b"_s, QString(), u"Summary"_s};
    QTest::newRow("negative ROI below zero")
        << 11 << false << QStringList{u"9"_s, u"10"_s, u"b"_s, u"A"_s, QString(), u"Summary"_s};
    // Names as the tree orders them: digits before letters, letter case ignored.
    QTest::newRow("names ascending")
        << 0 << false << QStringList{u"10"_s, u"9"_s, u"A"_s, u"b"_s, QString(), u"Summary"_s};
    QTest::newRow("names descending")
        << 0 << true << QStringList{u"b"_s, u"A"_s, u"9"_s, u"10"_s, QString(), u"Summary"_s};
}

void TestGridSort::sortRows()
{
    QFETCH(int, column);
    QFETCH(bool, descending);
    QFETCH(QStringList, expected);
    // A and 9 have the same clicks: they keep their order in both directions.
    StatGrid grid = gridOf({{u"b"_s, u"9"_s, u"0%"_s},
                            {u"9"_s, u"1000"_s, u"-12.5%"_s},
                            {u"A"_s, u"1000"_s, u".5%"_s},
                            {u"10"_s, u"10"_s, u"-.5%"_s}});
    GridSort::sortRows(grid, column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    QCOMPARE(firstCells(grid), expected);
    QCOMPARE(grid.text(grid.rows() - 1, 1), u"1"_s);
}

void TestGridSort::rowsMoveWhole()
{
    StatGrid grid = gridOf({{u"x"_s, u"5"_s, u"0%"_s}, {u"y"_s, u"3"_s, u"0%"_s}});
    grid.setCellColor(1, 4, kRgbRed);
    grid.setText(1, 14, u"7"_s);
    GridSort::sortRows(grid, 1, Qt::AscendingOrder);
    QCOMPARE(grid.text(2, 0), u"x"_s);
    QCOMPARE(grid.text(2, 14), u"7"_s);
    QCOMPARE(grid.cellColor(2, 4), std::optional<Rgb>(kRgbRed));
    QVERIFY(!grid.cellColor(1, 4));
    QCOMPARE(grid.rows(), 5);
}

VENTAREL_TEST_MAIN(TestGridSort, QCoreApplication)
#include "tst_gridsort.moc"
