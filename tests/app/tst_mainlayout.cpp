#include "gui/app/MainWindow.h"
#include "gui/chart/ChartWidget.h"
#include "gui/ui/Dialogs.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QSettings>
#include <QSplitter>
#include <QTableView>
#include <QTreeView>

using namespace Qt::StringLiterals;

// The main window's layout: its proportions at the default size, the least size, what grows
// with the window, the dividers kept between runs and the keyboard's way through the window.
class TestMainLayout : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void defaultProportions();
    void minimumSizeKeepsEveryControlUsable();
    void largerWindowGivesTheRoomToTreeGridAndChart();
    void dividersAreKeptForTheNextRun();
    void tabWalksTreeDatesGridAndChartLists();

private:
    static double share(const QSplitter* s) { return double(s->sizes()[0]) / s->sizes()[1]; }
};

void TestMainLayout::init()
{
    Dialogs::setScripted(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    s.sync();
}

void TestMainLayout::defaultProportions()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.size(), w.defaultSize());
    // At first start the tree takes a quarter of the width less the panes' margins, and the
    // browser a little more than half the height: shares of 3243.75 : 9421.25 and 5012.5 : 4562.5,
    // the browser taking more from the chart where the grid would otherwise show under ten rows.
    QCOMPARE(qRound(share(child<QSplitter>(w, "browserSplitter")) * 100),
             qRound(3243.75 / 9421.25 * 100));
    QVERIFY(qRound(share(child<QSplitter>(w, "chartSplitter")) * 100) >=
            qRound(5012.5 / 4562.5 * 100));
    const QTableView* grid = child<QTableView>(w, "statsView");
    QVERIFY(grid->viewport()->height() >= 10 * grid->verticalHeader()->defaultSectionSize());
    // The area between tool bar and status bar is 857 pixels wide at 96 dots per inch.
    const double scale = w.logicalDpiX() / 96.0;
    QCOMPARE(w.centralWidget()->width(), qRound(857 * scale));
}

void TestMainLayout::minimumSizeKeepsEveryControlUsable()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(200, 100);
    QCoreApplication::processEvents();
    const double scale = w.logicalDpiX() / 96.0;
    // At its least the area between tool bar and status bar is 725 by 320 pixels at 96 dpi.
    QCOMPARE(w.minimumWidth(), qRound(725 * scale));
    QCOMPARE(w.width(), w.minimumWidth());
    QCOMPARE(w.height(), w.minimumHeight());
    QVERIFY(w.centralWidget()->height() >= qRound(320 * scale) - 1);
    for (const char* name : {"tree", "startEdit", "endEdit", "rangeCombo", "compareCombo",
                             "statsView", "chartView", "metricCombo", "groupCombo"}) {
        const QWidget* c = child<QWidget>(w, name);
        QVERIFY2(c->isVisible() && c->width() > 0 && c->height() > 0, name);
        // Nothing is pushed out past the window's right edge.
        QVERIFY2(c->mapTo(&w, QPoint(c->width(), 0)).x() <= w.width(), name);
    }
}

void TestMainLayout::largerWindowGivesTheRoomToTreeGridAndChart()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* grid = child<QTableView>(w, "statsView");
    auto* tree = child<QTreeView>(w, "tree");
    auto* chart = child<ChartWidget>(w, "chartView");
    auto* lists = child<QComboBox>(w, "metricCombo");
    const QSize gridBefore = grid->size(), treeBefore = tree->size();
    const int chartBefore = chart->width(), listsBefore = lists->width();
    w.resize(w.width() * 2, w.height() * 2);
    QCoreApplication::processEvents();
    QVERIFY(grid->width() > gridBefore.width() * 3 / 2);
    QVERIFY(grid->height() > gridBefore.height() * 3 / 2);
    QVERIFY(tree->width() > treeBefore.width() * 3 / 2);
    QVERIFY(chart->width() > chartBefore * 3 / 2);
    // The chart's lists keep their column; the chart takes the rest.
    QCOMPARE(lists->width(), listsBefore);
    QCOMPARE(qRound(share(child<QSplitter>(w, "browserSplitter")) * 10),
             qRound(3243.75 / 9421.25 * 10));
}

void TestMainLayout::dividersAreKeptForTheNextRun()
{
    QList<int> moved;
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* splitter = child<QSplitter>(w, "browserSplitter");
        const int total = splitter->sizes()[0] + splitter->sizes()[1];
        splitter->setSizes({total / 2, total - total / 2});
        moved = splitter->sizes();
        w.close();
    }
    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(child<QSplitter>(again, "browserSplitter")->sizes(), moved);
}

void TestMainLayout::tabWalksTreeDatesGridAndChartLists()
{
    MainWindow w;
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
    child<QWidget>(w, "treeSearch")->setFocus();
    // A date edit takes Tab for its day, month and year first; each widget counts once.
    QStringList walked;
    for (int i = 0; i < 20 && walked.size() < 9; ++i) {
        const QString name = QApplication::focusWidget()->objectName();
        if (walked.isEmpty() || walked.last() != name)
            walked << name;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(walked,
             (QStringList{u"treeSearch"_s, u"tree"_s, u"startEdit"_s, u"endEdit"_s, u"rangeCombo"_s,
                          u"compareCombo"_s, u"statsView"_s, u"metricCombo"_s, u"groupCombo"_s}));
}

VENTAREL_TEST_MAIN(TestMainLayout, QApplication)
#include "tst_mainlayout.moc"
