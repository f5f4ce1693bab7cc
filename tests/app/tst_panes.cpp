#include "core/chart/Clock.h"
#include "core/db/DatabaseFile.h"
#include "core/settings/Preferences.h"
#include "core/stats/BrowseState.h"
#include "core/stats/NavTree.h"
#include "gui/app/ChartPane.h"
#include "gui/app/StatsPane.h"
#include "gui/app/TreePane.h"
#include "gui/ui/Dialogs.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTreeView>

using namespace Qt::StringLiterals;

// Each pane alone over a browsing state: it shows what the state holds and tells it what the
// user chose, without a main window around it.
class TestPanes : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void statsPaneShowsAndTellsTheRange();
    void chartPaneShowsAndTellsTheLists();
    void treePaneShowsAndTellsTheNode();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    DatabasePtr m_db;
};

void TestPanes::init()
{
    Dialogs::setScripted(true);
    Dialogs::clearShown();
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
    m_dir = std::make_unique<QTemporaryDir>();
    const QString path = m_dir->filePath(u"panes.vtr"_s);
    QVERIFY(createDatabaseFile(path).ok());
    m_db = openDatabaseFile(path).take();
    insertCampaignDay(*m_db, u"Winter"_s, u"2007-03-05"_s, {{u"Clicks"_s, 7}});
    insertCampaignDay(*m_db, u"Winter"_s, u"2007-02-27"_s, {{u"Clicks"_s, 3}});
    insertCampaignDay(*m_db, u"Summer"_s, u"2007-03-06"_s, {{u"Clicks"_s, 2}});
}

void TestPanes::cleanup()
{
    Clock::setNow(QDateTime());
}

void TestPanes::statsPaneShowsAndTellsTheRange()
{
    BrowseState state;
    Preferences preferences;
    StatsPane pane(state, preferences, {});
    state.setDatabase(m_db.get(), u"panes.vtr"_s);
    pane.fillReportRanges();
    QSignalSpy shown(&pane, &StatsPane::gridShown);
    QVERIFY(state.refresh().ok());
    QCOMPARE(shown.count(), 1);
    // Last week: 4 to 10 March, 7 + 2 clicks.
    QCOMPARE(child<QComboBox>(pane, "rangeCombo")->currentText(), u"Last week"_s);
    QCOMPARE(child<QDateEdit>(pane, "startEdit")->date(), QDate(2007, 3, 4));
    QCOMPARE(child<QDateEdit>(pane, "endEdit")->date(), QDate(2007, 3, 10));
    QCOMPARE(pane.grid().text(pane.grid().rows() - 1, 1), u"9"_s);

    // The user's choices reach the state, and the pane shows the state's answer.
    child<QComboBox>(pane, "compareCombo")->setCurrentIndex(int(Comparison::PreviousPeriod));
    QCOMPARE(state.comparison(), Comparison::PreviousPeriod);
    QCOMPARE(shown.count(), 2);
    child<QDateEdit>(pane, "startEdit")->setDate(QDate(2007, 3, 6));
    QCOMPARE(state.preset(), RangePreset::Custom);
    QCOMPARE(state.days().first, QDate(2007, 3, 6));
    QCOMPARE(child<QComboBox>(pane, "rangeCombo")->currentText(), u"Custom"_s);
    QCOMPARE(pane.grid().text(pane.grid().rows() - 1, 1), u"2"_s);
    QCOMPARE(shown.count(), 3);

    // A choice made elsewhere (the command line, a kept view) shows without a user's edit.
    QSignalSpy edits(child<QDateEdit>(pane, "startEdit"), &QDateEdit::dateChanged);
    QVERIFY(state.choosePreset(RangePreset::ThisMonth).ok());
    QCOMPARE(child<QComboBox>(pane, "rangeCombo")->currentText(), u"This month"_s);
    QCOMPARE(child<QDateEdit>(pane, "startEdit")->date(), QDate(2007, 3, 1));
    QCOMPARE(edits.count(), 0);
    QCOMPARE(shown.count(), 4);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestPanes::chartPaneShowsAndTellsTheLists()
{
    BrowseState state;
    ChartPane pane(state);
    state.setDatabase(m_db.get());
    state.setDays({QDate(2007, 3, 1), QDate(2007, 3, 7)});
    QCOMPARE(pane.chartData().bars.size(), size_t(7));

    child<QComboBox>(pane, "metricCombo")->setCurrentIndex(3); // Clicks
    QCOMPARE(state.metric(), 3);
    QCOMPARE(pane.chartData().metric, u"Clicks"_s);
    QCOMPARE(pane.chartData().bars[4].value, 7.0); // 5 March
    child<QComboBox>(pane, "groupCombo")->setCurrentIndex(1);
    QCOMPARE(state.grouping(), ChartGrouping::Weeks);
    QCOMPARE(pane.chartData().unit, ChartUnit::Week);

    // A kept view sets the lists from the state.
    ViewState kept = state.viewState();
    kept.metric = 5;
    kept.grouping = ChartGrouping::Days;
    state.restore(kept, NavTree(u"db"_s));
    QCOMPARE(child<QComboBox>(pane, "metricCombo")->currentIndex(), 5);
    QCOMPARE(child<QComboBox>(pane, "groupCombo")->currentIndex(), 0);
    QCOMPARE(pane.chartData().unit, ChartUnit::Day);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestPanes::treePaneShowsAndTellsTheNode()
{
    BrowseState state;
    TreePane pane(state);
    state.setDatabase(m_db.get());
    QVERIFY(pane.fillTree(*m_db, u"panes"_s).ok());
    QTreeView* tree = child<QTreeView>(pane, "tree");
    const QModelIndex root = tree->model()->index(0, 0);
    QCOMPARE(tree->model()->rowCount(root), 2);

    tree->setCurrentIndex(tree->model()->index(1, 0, root));
    QCOMPARE(state.node().campaign, u"Winter"_s);

    state.setNode(NodeFilter::root().child(1, u"Summer"_s));
    QCOMPARE(tree->currentIndex().data().toString(), u"Summer"_s);

    // A search that hides the node shown leaves the state's node as it is.
    const QAbstractItemModel* nodes =
        qobject_cast<QSortFilterProxyModel*>(tree->model())->sourceModel();
    QSignalSpy read(nodes, &QAbstractItemModel::modelReset);
    child<QLineEdit>(pane, "treeSearch")->setText(u"Wint"_s);
    QCOMPARE(state.node().campaign, u"Summer"_s);
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(read.count(), 1); // the search read its nodes from the database
    // A search may read the tree anew: the root's index is asked for each time.
    const auto campaigns = [tree] { return tree->model()->rowCount(tree->model()->index(0, 0)); };
    QCOMPARE(campaigns(), 1);
    // Typed on, the search keeps to the nodes it read; another text reads again.
    child<QLineEdit>(pane, "treeSearch")->setText(u"winter"_s);
    QCOMPARE(read.count(), 1);
    QCOMPARE(campaigns(), 1);
    child<QLineEdit>(pane, "treeSearch")->setText(u"winterX"_s);
    QCOMPARE(read.count(), 1);
    QCOMPARE(campaigns(), 0);
    child<QLineEdit>(pane, "treeSearch")->setText(u"Sum"_s);
    QCOMPARE(read.count(), 2);
    QCOMPARE(campaigns(), 1);
    QCOMPARE(tree->model()->index(0, 0, tree->model()->index(0, 0)).data().toString(),
             u"Summer"_s);
}

VENTAREL_TEST_MAIN(TestPanes, QApplication)
#include "tst_panes.moc"
