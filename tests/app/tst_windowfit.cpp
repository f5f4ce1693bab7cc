/*
 * Tests the fitting rules first as plain arithmetic on rectangles, then on a real MainWindow.
 * WindowFit turns a free area, a wanted size and the frame's margins into a geometry. The window
 * tests hand such an area to fitToScreen before show, so small screens can be tried without having
 * one, and they read sizes only after the window is exposed.
 */
#include "gui/app/MainWindow.h"
#include "gui/app/WindowFit.h"
#include "gui/ui/Dialogs.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QHeaderView>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTreeView>

using namespace Qt::StringLiterals;

// The first window on small and scaled screens: it fits the free area whole, the tree keeps a
// readable width and the grid shows ten rows on a 1366 by 768 screen.
class TestWindowFit : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstGeometry_data();
    void firstGeometry();
    void leastSizeNeverExceedsTheFittedSize();
    void heightForRows_data();
    void heightForRows();
    void windowFitsAScaledScreen_data();
    void windowFitsAScaledScreen();
    void gridShowsTenRowsOnALaptopScreen();
    void treeKeepsAReadableWidthAtTheLeastSize();
};

// Empties the stored settings before each test, so a geometry kept by an earlier window cannot
// decide the size; sync writes the cleared state out at once.
void TestWindowFit::init()
{
    Dialogs::setScripted(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    s.sync();
}

void TestWindowFit::firstGeometry_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("expected");
    // A frame of 4 at the sides and the bottom and 30 on top: the outer size is 8 wider and 34
    // taller than the window's area.
    QTest::newRow("fits, centred")
        << QRect(0, 0, 1600, 1000) << QSize(857, 745) << QRect(367 + 4, 110 + 30, 857, 745);
    // 1600 by 1000 at a scale of 1.5 leaves 1067 by 667 logical pixels.
    QTest::newRow("scale 1.5: shorter, at the top")
        << QRect(0, 0, 1067, 667) << QSize(857, 745) << QRect(101 + 4, 30, 857, 633);
    // 800 - 8 = 792 and 500 - 34 = 466: with no room to spare either way, the frame starts in the
    // corner.
    QTest::newRow("scale 2: smaller both ways")
        << QRect(0, 0, 800, 500) << QSize(857, 745) << QRect(4, 30, 792, 466);
    // The free area starts at y 32, so the top is 32 + 30 and the height 736 - 34 = 702. Across,
    // (1366 - 865) / 2 gives 250, rounded down.
    QTest::newRow("panel on top of 1366x768")
        << QRect(0, 32, 1366, 736) << QSize(857, 745) << QRect(250 + 4, 32 + 30, 857, 702);
    // Centring counts from the screen's own left edge, 1600: (1280 - 865) / 2 gives 207 and (1024
    // - 779) / 2 gives 122.
    QTest::newRow("second screen to the right") << QRect(1600, 0, 1280, 1024) << QSize(857, 745)
                                                << QRect(1600 + 207 + 4, 122 + 30, 857, 745);
}

void TestWindowFit::firstGeometry()
{
    QFETCH(QRect, available);
    QFETCH(QSize, wanted);
    QFETCH(QRect, expected);
    const QMargins frame(4, 30, 4, 4);
    const QRect fitted = WindowFit::firstGeometry(available, wanted, frame);
    QCOMPARE(fitted, expected);
    QVERIFY(available.contains(fitted.marginsAdded(frame)));
}

void TestWindowFit::leastSizeNeverExceedsTheFittedSize()
{
    // Width and height are limited separately: a fitted height of 400 lowers 420 to 400 while the
    // width stays 725.
    QCOMPARE(WindowFit::leastSize(QSize(725, 420), QSize(857, 745)), QSize(725, 420));
    QCOMPARE(WindowFit::leastSize(QSize(725, 420), QSize(792, 400)), QSize(725, 400));
    QCOMPARE(WindowFit::leastSize(QSize(725, 420), QSize(700, 466)), QSize(700, 420));
}

void TestWindowFit::heightForRows_data()
{
    QTest::addColumn<int>("viewport");
    QTest::addColumn<int>("spare");
    QTest::addColumn<int>("moved");
    // Ten rows of 30 pixels need 300.
    QTest::newRow("room already") << 320 << 100 << 0;
    QTest::newRow("exactly ten") << 300 << 100 << 0;
    QTest::newRow("short, chart can spare it") << 220 << 100 << 80;
    // The rows lack 300 - 150 = 150 pixels, but the chart gives no more than its spare 100.
    QTest::newRow("short, chart spares less") << 150 << 100 << 100;
    QTest::newRow("chart at its least") << 150 << 0 << 0;
    // A negative spare counts as nothing to give; the result must not drop below 0 and take height
    // from the grid.
    QTest::newRow("chart below its least") << 150 << -20 << 0;
}

void TestWindowFit::heightForRows()
{
    QFETCH(int, viewport);
    QFETCH(int, spare);
    QFETCH(int, moved);
    QCOMPARE(WindowFit::heightForRows(10, 30, viewport, spare), moved);
}

void TestWindowFit::windowFitsAScaledScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::newRow("1600x1000 at 1.5") << QRect(0, 0, 1067, 667);
    QTest::newRow("1600x1000 at 2") << QRect(0, 0, 800, 500);
    QTest::newRow("1366x768 with a panel") << QRect(0, 27, 1366, 741);
}

void TestWindowFit::windowFitsAScaledScreen()
{
    QFETCH(QRect, available);
    MainWindow w;
    w.fitToScreen(available);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The window with its frame lies inside the free area.
    const QRect area = w.frameGeometry();
    QVERIFY2(
        available.contains(area),
        qPrintable(
            u"%1,%2 %3x%4"_s.arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
    // Qt does not let a window shrink below its minimum, so a minimum larger than the area would
    // push the window out of it.
    QVERIFY(w.minimumHeight() <= area.height());
    QVERIFY(w.minimumWidth() <= area.width());
    // The status bar, the last thing in the window, is inside it.
    const QWidget* status = w.statusBar();
    QVERIFY(status->isVisible());
    QVERIFY(status->mapTo(&w, QPoint(0, status->height())).y() <= w.height());
}

void TestWindowFit::gridShowsTenRowsOnALaptopScreen()
{
    MainWindow w;
    w.fitToScreen(QRect(0, 27, 1366, 741));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Lets waiting layout events run, so that the viewport height read below is up to date.
    QCoreApplication::processEvents();
    const QTableView* grid = child<QTableView>(w, "statsView");
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    QVERIFY2(
        grid->viewport()->height() >= 10 * rowHeight,
        qPrintable(u"%1 pixels for rows of %2"_s.arg(grid->viewport()->height()).arg(rowHeight)));
}

void TestWindowFit::treeKeepsAReadableWidthAtTheLeastSize()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The minimum size is the tightest a user can make the window, so it is the worst case for the
    // tree.
    w.resize(w.minimumSize());
    QCoreApplication::processEvents();
    const QTreeView* tree = child<QTreeView>(w, "tree");
    // Fourteen letters of a name beside the icon, two levels in.
    QVERIFY(tree->width() >= tree->fontMetrics().horizontalAdvance(QString(14, u'x')) +
                                 2 * tree->indentation() + 16);
}

VENTAREL_TEST_MAIN(TestWindowFit, QApplication)
#include "tst_windowfit.moc"
