/*
 * Drives real MainWindow objects through their child widgets, found by object name, on small
 * databases made for each test. A restart is played by closing one window and building another,
 * which opens the database whose path is stored under "dbfname". Settings are emptied and the
 * clock is fixed before each test, so dates and start-up defaults are known. File dialogs are
 * scripted: the answer is queued first, then the action is triggered, and the messages shown are
 * collected for checking. Drops and recent entries may finish later, so those tests wait for the
 * result.
 */
#include "core/chart/ChartPoints.h"
#include "core/chart/Clock.h"
#include "core/chart/ComparisonPeriod.h"
#include "core/chart/DateRange.h"
#include "core/chart/EmptyRangeHint.h"
#include "core/settings/Settings.h"
#include "gui/app/MainWindow.h"
#include "gui/app/ReportNamesDialog.h"
#include "gui/ui/Dialogs.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// Gives the path of a test file below the directory the build names in VENTAREL_FIXTURES.
QString fixture(const char* name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/") + QLatin1StringView(name);
}

// The tree as the view shows it: one "depth text" entry per node in view, expanded or not.
QStringList shownTree(const QTreeView& view, const QModelIndex& parent = {}, int depth = 0)
{
    QStringList out;
    const QAbstractItemModel* m = view.model();
    // Rows are taken from the view's model, so a search has to remove rows from that model for
    // them to be missing here. A collapsed node adds its own line but none for its children.
    for (int r = 0; r < m->rowCount(parent); ++r) {
        const QModelIndex i = m->index(r, 0, parent);
        // One space stands for each level: " Summer" lies below the root and "  g" below a
        // campaign. Tests compare these strings exactly, so the spaces count.
        out << QString(depth, u' ') + i.data().toString();
        if (view.isExpanded(i))
            out += shownTree(view, i, depth + 1);
    }
    return out;
}

// The view's index of the node whose path of texts below the root is given.
QModelIndex nodeIndex(const QTreeView& view, const QStringList& path)
{
    // Walks down one level for each text, starting at the root in row 0. An empty path gives the
    // root itself, and a text that is not found gives an invalid index.
    QAbstractItemModel* m = view.model();
    QModelIndex at = m->index(0, 0);
    for (const QString& text : path) {
        // The tree reads a node's children when they are first wanted, as an expand does.
        if (m->canFetchMore(at))
            m->fetchMore(at);
        // The search starts at the first child and looks at that one level only, since neither
        // wrapping nor recursion is asked for; a node of the same name deeper down is not taken.
        const QModelIndexList found =
            m->match(m->index(0, 0, at), Qt::DisplayRole, text, 1, Qt::MatchExactly);
        if (found.isEmpty())
            return {};
        at = found.first();
    }
    return at;
}

// Drops files on the window as a file manager does: a drag that enters, then the drop.
bool dropFiles(MainWindow& w, const QStringList& paths)
{
    // The mime data has to outlive both events, which hold only a pointer to it; sendEvent returns
    // after the window has handled each one.
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    const QPoint at = w.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    // A window that refuses the drag gets no drop, as on a real desktop, so false can mean either
    // step was turned down.
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &drop);
    return drop.isAccepted();
}

QStringList menuTexts(QMenu* menu)
{
    // The signal makes the window fill the menu again, so each call to this function also
    // refreshes the actions a test then picks by position. Separators are left out of the texts
    // but still count in actions().
    emit menu->aboutToShow(); // as opening it does
    QStringList texts;
    for (QAction* a : menu->actions()) {
        if (!a->isSeparator())
            texts << a->text();
    }
    return texts;
}

} // namespace

// What the window keeps between runs and how it guides: geometry and view restored, the
// recent databases, the title, dropped files, the empty range's note and the tree's search.
class TestWindowState : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void viewIsRestoredForTheSameDatabase_data();
    void viewIsRestoredForTheSameDatabase();
    void viewOfAnotherDatabaseIsNotApplied();
    void eachDatabaseOpenedAgainShowsItsOwnView();
    void keptNodeThatHasGoneGivesWayToTheRoot();
    void geometryAndDividersSurviveARestart();
    void maximisedWindowOpensMaximised();
    void recentMenuAndTitleFollowTheDatabase();
    void recentEntryWhoseFileHasGoneLeavesTheList();
    void droppedFiles_data();
    void droppedFiles();
    void droppedCsvWithoutCampaignAsks();
    void dragWithoutFilesIsRefused();
    void emptyRangeNotice_data();
    void emptyRangeNotice();
    void showAllShowsEveryDay();
    void treeSearchKeepsMatchesAndTheirAncestors();
    void rangeListOffersTheNewerRangesAfterTheFirstSix();

private:
    // Two campaigns over February and March 2007; the stored last database.
    QString makeDatabase(const QString& name);
    // The working directory of the running test or data row, set in init.
    QString m_dir;
};

// Gives each test and each data row empty settings, an empty directory and the same moment in
// time. Views, geometry and recent files are kept in the settings, so without the clearing one
// test would decide what the next window shows.
void TestWindowState::init()
{
    Dialogs::setScripted(true);
    Dialogs::clearShown();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    s.sync();
    // The directory is named after the function and the data row, with dashes for spaces, so rows
    // do not meet each other's databases. A test without rows has a null tag, which adds nothing
    // after the last dash.
    m_dir = qEnvironmentVariable("HOME") + u"/work-"_s +
            QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    QDir(m_dir).removeRecursively();
    QDir().mkpath(m_dir);
    // A Wednesday: "Last week" is 4 to 10 March 2007.
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
}

void TestWindowState::cleanup()
{
    // Qt Test calls cleanup after a failed test too, so the fixed time is taken back in any case.
    Clock::setNow(QDateTime());
}

// Creates the file, stores three lines in it and returns its path, or an empty string if it cannot
// be created. Both campaigns get an ad group "g", and "Search Only" puts the lines under "Search
// keywords", which leaves the "Content" node without any.
QString TestWindowState::makeDatabase(const QString& name)
{
    const QString file = m_dir + u'/' + name;
    if (!createDatabaseFile(file).ok())
        return {};
    auto db = openDatabaseFile(file).take();
    // Many expected values rest on these lines: 1 February and 6 March 2007 as first and last day,
    // a count of 3, and 6 + 10 = 16 clicks for Summer. Last week, 4 to 10 March, holds one line of
    // each campaign.
    const struct
    {
        const char *campaign, *keyword, *day;
        int clicks;
    } lines[] = {{"Winter", "ski", "2007-03-05", 4},
                 {"Summer", "beach towel", "2007-03-06", 6},
                 {"Summer", "sun hat", "2007-02-01", 10}};
    for (const auto& l : lines)
        insertLine(*db, {{u"Campaign"_s, QString::fromLatin1(l.campaign)},
                         {u"Adgroup"_s, u"g"_s},
                         {u"KeyWord"_s, QString::fromLatin1(l.keyword)},
                         {u"AdwordsTyp"_s, u"Search Only"_s},
                         {u"kwType"_s, u"Broad"_s},
                         {u"GoogleDate"_s, QString::fromLatin1(l.day)},
                         {u"Clicks"_s, l.clicks},
                         {u"Impressions"_s, 100}});
    // The next window opens the database made last. Tests that make two depend on the order of the
    // calls or set this key again.
    Settings::setKeyValue(u"dbfname"_s, file);
    return file;
}

void TestWindowState::viewIsRestoredForTheSameDatabase_data()
{
    QTest::addColumn<QStringList>("node");
    QTest::addColumn<int>("range");
    QTest::addColumn<QDate>("start"); // typed for a custom range; the dates shown after restart
    QTest::addColumn<QDate>("end");
    QTest::addColumn<int>("metric");
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("comparison");
    QTest::newRow("custom dates on a campaign")
        << QStringList{u"Summer"_s} << int(RangePreset::Custom) << QDate(2007, 2, 1)
        << QDate(2007, 2, 28) << 3 << int(ChartGrouping::Weeks) << u"Campain: 'Summer'"_s
        << int(Comparison::PreviousPeriod);
    // The second window runs on 15 March. Thirty days ending the day before are 13 February to 14
    // March: 16 days in February and 14 in March.
    QTest::newRow("a preset on a keyword, computed for the new day")
        << QStringList{u"Summer"_s, u"g"_s, u"Search keywords"_s, u"beach towel"_s}
        << int(RangePreset::Last30Days) << QDate(2007, 2, 13) << QDate(2007, 3, 14) << 7
        << int(ChartGrouping::Months)
        << u"Campain: 'Summer' > Adgroup: 'g' > Search keywords > Keyword: 'beach towel'"_s
        << int(Comparison::YearEarlier);
    // For all days the dates come from the stored lines, not from the clock, so the day that
    // passes changes nothing.
    QTest::newRow("all days at the root")
        << QStringList{} << int(RangePreset::All) << QDate(2007, 2, 1) << QDate(2007, 3, 6) << 0
        << int(ChartGrouping::Days) << u"Campaign Summary"_s << int(Comparison::None);
}

void TestWindowState::viewIsRestoredForTheSameDatabase()
{
    QFETCH(QStringList, node);
    QFETCH(int, range);
    QFETCH(QDate, start);
    QFETCH(QDate, end);
    QFETCH(int, metric);
    QFETCH(int, grouping);
    QFETCH(QString, heading);
    QFETCH(int, comparison);
    makeDatabase(u"acme.vtr"_s);
    {
        MainWindow w;
        auto* tree = child<QTreeView>(w, "tree");
        tree->setCurrentIndex(nodeIndex(*tree, node));
        // The range list is not touched here: typing dates has to switch it to Custom by itself,
        // which the check of the kept range after the restart relies on.
        if (range == int(RangePreset::Custom)) {
            child<QDateEdit>(w, "startEdit")->setDate(start);
            child<QDateEdit>(w, "endEdit")->setDate(end);
        } else {
            // The enum's value is used as the position in the list, so both have to keep the same
            // order.
            child<QComboBox>(w, "rangeCombo")->setCurrentIndex(range);
        }
        child<QComboBox>(w, "metricCombo")->setCurrentIndex(metric);
        child<QComboBox>(w, "groupCombo")->setCurrentIndex(grouping);
        child<QComboBox>(w, "compareCombo")->setCurrentIndex(comparison);
        // Makes sure the node was really chosen before the window closes; otherwise a wrong path
        // in the data would only show up as a failed restore.
        QCOMPARE(child<QLabel>(w, "summaryLabel")->text(), heading);
        w.close();
    }
    // A day later: a preset's dates follow the clock, a custom range keeps its dates.
    if (range != int(RangePreset::Custom))
        Clock::setNow(QDateTime(QDate(2007, 3, 15), QTime(10, 30)));
    MainWindow again;
    // Restoring must work silently: a message at this point would mean that opening the database
    // or its view went wrong.
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(child<QComboBox>(again, "rangeCombo")->currentIndex(), range);
    QCOMPARE(child<QDateEdit>(again, "startEdit")->date(), start);
    QCOMPARE(child<QDateEdit>(again, "endEdit")->date(), end);
    QCOMPARE(child<QComboBox>(again, "metricCombo")->currentIndex(), metric);
    QCOMPARE(child<QComboBox>(again, "groupCombo")->currentIndex(), grouping);
    QCOMPARE(child<QComboBox>(again, "compareCombo")->currentIndex(), comparison);
    QCOMPARE(child<QLabel>(again, "summaryLabel")->text(), heading);
    auto* tree = child<QTreeView>(again, "tree");
    QCOMPARE(tree->currentIndex(), nodeIndex(*tree, node));
    // nodeIndex reads children even below a collapsed node, so finding the index does not prove
    // that the user can see it. The root has no parent to be expanded and is let through.
    QVERIFY(tree->isExpanded(tree->currentIndex().parent()) || node.isEmpty());
    // The grid and the chart were filled for the kept node, range and metric.
    QCOMPARE(again.chartData().metric, child<QComboBox>(again, "metricCombo")->currentText());
    QCOMPARE(again.currentNode().pathText(), heading);
}

void TestWindowState::viewOfAnotherDatabaseIsNotApplied()
{
    // Acme is made second and is therefore the one the first window opens; the other database has
    // never been shown when its turn comes.
    const QString other = makeDatabase(u"other.vtr"_s);
    makeDatabase(u"acme.vtr"_s);
    {
        MainWindow w;
        auto* tree = child<QTreeView>(w, "tree");
        tree->setCurrentIndex(nodeIndex(*tree, {u"Winter"_s}));
        child<QComboBox>(w, "rangeCombo")->setCurrentIndex(int(RangePreset::ThisYear));
        w.close();
    }
    // Stands for a start on another database: the window has to show the defaults, last week at
    // the root, although a view was kept moments ago.
    Settings::setKeyValue(u"dbfname"_s, other);
    MainWindow w;
    QCOMPARE(child<QComboBox>(w, "rangeCombo")->currentText(), u"Last week"_s);
    QCOMPARE(child<QLabel>(w, "summaryLabel")->text(), u"Campaign Summary"_s);
    // The same database again: its kept view is still there for it.
    Settings::setKeyValue(u"dbfname"_s, m_dir + u"/acme.vtr"_s);
    // The window on other.vtr is still open here, so its presence must not disturb the view read
    // for acme.
    MainWindow acme;
    QCOMPARE(child<QComboBox>(acme, "rangeCombo")->currentText(), u"This year"_s);
    QCOMPARE(child<QLabel>(acme, "summaryLabel")->text(), u"Campain: 'Winter'"_s);
}

void TestWindowState::eachDatabaseOpenedAgainShowsItsOwnView()
{
    const QString other = makeDatabase(u"other.vtr"_s);
    const QString acme = makeDatabase(u"acme.vtr"_s);
    MainWindow w;
    auto* tree = child<QTreeView>(w, "tree");
    auto* range = child<QComboBox>(w, "rangeCombo");
    auto* heading = child<QLabel>(w, "summaryLabel");
    // The file name is queued before the action runs, because the scripted dialog takes its answer
    // from there. The path check makes sure the switch has happened before the view is looked at.
    const auto open = [&w](const QString& file) {
        Dialogs::setNextFileName(file);
        trigger(w, "openAction");
        QCOMPARE(w.dbPath(), file);
    };
    // Nothing closes this window between the databases, so changing the database must itself store
    // the view being left.
    tree->setCurrentIndex(nodeIndex(*tree, {u"Winter"_s}));
    range->setCurrentIndex(int(RangePreset::ThisYear));

    open(other); // never shown before: the first view
    QCOMPARE(range->currentText(), u"Last week"_s);
    QCOMPARE(heading->text(), u"Campaign Summary"_s);
    tree->setCurrentIndex(nodeIndex(*tree, {u"Summer"_s}));
    child<QDateEdit>(w, "startEdit")->setDate(QDate(2007, 2, 1));
    child<QDateEdit>(w, "endEdit")->setDate(QDate(2007, 2, 28));

    // Acme's view has to come back whole, with range, heading and marked node, and without the
    // custom dates just typed for the other database.
    open(acme);
    QCOMPARE(range->currentText(), u"This year"_s);
    QCOMPARE(heading->text(), u"Campain: 'Winter'"_s);
    QCOMPARE(tree->currentIndex(), nodeIndex(*tree, {u"Winter"_s}));

    open(other);
    // Only dates were typed for this database, so Custom here shows both that typing changed the
    // range and that the change was kept.
    QCOMPARE(range->currentIndex(), int(RangePreset::Custom));
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 2, 1));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2007, 2, 28));
    QCOMPARE(heading->text(), u"Campain: 'Summer'"_s);

    // A new database starts from the first view.
    Dialogs::setNextFileName(m_dir + u"/fresh.vtr"_s);
    // Uses the same queued name as opening does. The range and heading still show the other
    // database's view at this moment, so the defaults below have to be set actively.
    trigger(w, "newAction");
    QCOMPARE(QFileInfo(w.dbPath()).fileName(), u"fresh.vtr"_s);
    QCOMPARE(range->currentText(), u"Last week"_s);
    QCOMPARE(heading->text(), u"Campaign Summary"_s);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestWindowState::keptNodeThatHasGoneGivesWayToTheRoot()
{
    const QString file = makeDatabase(u"acme.vtr"_s);
    {
        MainWindow w;
        auto* tree = child<QTreeView>(w, "tree");
        tree->setCurrentIndex(nodeIndex(*tree, {u"Winter"_s}));
        child<QComboBox>(w, "rangeCombo")->setCurrentIndex(int(RangePreset::ThisYear));
        w.close();
    }
    // The same file made anew, without the campaign.
    QVERIFY(QFile::remove(file));
    QVERIFY(createDatabaseFile(file).ok());
    // The path is unchanged, so the kept view still belongs to this file, but Winter, the node it
    // names, is not in it.
    insertCampaignDay(*openDatabaseFile(file).take(), u"Summer"_s, u"2007-03-06"_s, {});
    MainWindow again;
    QVERIFY(Dialogs::shown().isEmpty());
    // The parts of a view are restored separately: the lost node falls back to the root while the
    // range stays as kept.
    QCOMPARE(child<QComboBox>(again, "rangeCombo")->currentText(), u"This year"_s);
    QCOMPARE(child<QLabel>(again, "summaryLabel")->text(), u"Campaign Summary"_s);
    auto* tree = child<QTreeView>(again, "tree");
    QCOMPARE(tree->currentIndex(), tree->model()->index(0, 0));
}

void TestWindowState::geometryAndDividersSurviveARestart()
{
    QRect kept;
    QList<int> dividers;
    {
        MainWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Moves the window and makes it larger than its first size, so that a second window
        // opening with defaults could not pass by chance.
        w.setGeometry(QRect(QPoint(40, 60), w.size() + QSize(120, 90)));
        auto* chart = child<QSplitter>(w, "chartSplitter");
        const int total = chart->sizes()[0] + chart->sizes()[1];
        // The second size is the remainder, not total / 3, so the two add up exactly. With a total
        // of 400 they are 266 and 134.
        chart->setSizes({total * 2 / 3, total - total * 2 / 3});
        kept = w.geometry();
        QCOMPARE(kept.topLeft(), QPoint(40, 60));
        // Read back from the splitter, which may adjust the sizes asked for to fit the minimum
        // sizes of its parts.
        dividers = chart->sizes();
        w.close();
    }
    MainWindow again;
    again.show();
    QVERIFY(QTest::qWaitForWindowExposed(&again));
    QCOMPARE(again.geometry(), kept);
    QCOMPARE(child<QSplitter>(again, "chartSplitter")->sizes(), dividers);
}

void TestWindowState::maximisedWindowOpensMaximised()
{
    {
        MainWindow w;
        w.showMaximized();
        // The window system may maximise a window some time after the request, so the state is
        // awaited before closing stores it.
        QTRY_VERIFY(w.isMaximized());
        w.close();
    }
    MainWindow again;
    again.show();
    QTRY_VERIFY(again.isMaximized());
}

void TestWindowState::recentMenuAndTitleFollowTheDatabase()
{
    const QString acme = makeDatabase(u"acme.vtr"_s);
    const QString beta = makeDatabase(u"beta & co.vtr"_s);
    const QString elsewhere = m_dir + u"/old"_s;
    QDir().mkpath(elsewhere);
    // A copy under the same name in another folder gives the list two entries that differ only by
    // their path.
    QVERIFY(QFile::copy(acme, elsewhere + u"/acme.vtr"_s));
    // Making beta stored its path as the last database, so acme is put back before the window
    // starts.
    Settings::setKeyValue(u"dbfname"_s, acme);
    MainWindow w;
    QCOMPARE(w.windowTitle(), u"acme.vtr - Ventarel"_s);
    auto* recent = child<QMenu>(w, "recentMenu");
    // With one acme.vtr in the list no folder is shown. The "&" before the digit marks the key
    // that picks the entry.
    QCOMPARE(menuTexts(recent), (QStringList{u"&1 acme.vtr"_s, u"&Clear List"_s}));

    for (const QString& path : {beta, elsewhere + u"/acme.vtr"_s}) {
        Dialogs::setNextFileName(path);
        trigger(w, "openAction");
    }
    // The title shows the file name alone, so it reads as at the start although another file is
    // open; the path check tells them apart.
    QCOMPARE(w.windowTitle(), u"acme.vtr - Ventarel"_s);
    QCOMPARE(w.dbPath(), elsewhere + u"/acme.vtr"_s);
    // Two files of one name are told apart by their folders; "&" shows as itself.
    QCOMPARE(menuTexts(recent),
             (QStringList{u"&1 acme.vtr  (%1)"_s.arg(QDir::toNativeSeparators(elsewhere)),
                          u"&2 beta && co.vtr"_s,
                          u"&3 acme.vtr  (%1)"_s.arg(QDir::toNativeSeparators(m_dir)),
                          u"&Clear List"_s}));

    // Choosing an entry opens that database and moves it first.
    recent->actions()[1]->trigger();
    // The switch may happen after the trigger returns, so it is awaited. The title shows a single
    // "&", while the menu needs "&&" to show one.
    QTRY_COMPARE(w.dbPath(), beta);
    QCOMPARE(w.windowTitle(), u"beta & co.vtr - Ventarel"_s);
    QCOMPARE(menuTexts(recent).first(), u"&1 beta && co.vtr"_s);

    // A file that has gone is left out the next time the menu opens.
    QVERIFY(QFile::remove(elsewhere + u"/acme.vtr"_s));
    // With the copy gone just one acme.vtr is left, so its entry loses the folder and moves up to
    // 2.
    QCOMPARE(menuTexts(recent),
             (QStringList{u"&1 beta && co.vtr"_s, u"&2 acme.vtr"_s, u"&Clear List"_s}));
    child<QAction>(w, "clearRecentAction")->trigger();
    // The open database leaves the list as well, and the entry for clearing gives way to a line
    // saying the list is empty.
    QTRY_COMPARE(menuTexts(recent), (QStringList{u"No recent databases"_s}));
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestWindowState::recentEntryWhoseFileHasGoneLeavesTheList()
{
    const QString acme = makeDatabase(u"acme.vtr"_s);
    const QString gone = makeDatabase(u"gone.vtr"_s);
    MainWindow w; // on gone.vtr, the last made
    Dialogs::setNextFileName(acme);
    trigger(w, "openAction");
    auto* recent = child<QMenu>(w, "recentMenu");
    // Two databases and the clearing entry make 3. This call also fills the menu used below;
    // another call after the file is removed would drop the entry before it could be clicked.
    QCOMPARE(menuTexts(recent).size(), 3);
    QVERIFY(QFile::remove(gone));
    // Gone after the menu was opened: the click says so, and the entry leaves.
    recent->actions()[1]->trigger();
    QTRY_COMPARE(Dialogs::shown().size(), 1);
    QCOMPARE(Dialogs::shown().first().text,
             u"The database %1 is no longer there."_s.arg(QDir::toNativeSeparators(gone)));
    // The failed choice must leave the open database as it was.
    QCOMPARE(w.dbPath(), acme);
    QCOMPARE(menuTexts(recent), (QStringList{u"&1 acme.vtr"_s, u"&Clear List"_s}));
}

void TestWindowState::droppedFiles_data()
{
    QTest::addColumn<QStringList>("dropped"); // fixture names; "*.vtr" a database made here
    QTest::addColumn<QString>("database");    // the file open afterwards
    QTest::addColumn<int>("lines");           // its lines afterwards
    QTest::addColumn<QString>("summary");     // the summary's text, empty for none
    QTest::addColumn<int>("messages");        // the messages shown, the summary last
    const QString quotes = u"report-quotes-and-markup.xml"_s;
    const QString sameDay = u"report-search-and-content-same-day.xml"_s;
    // The start database holds 3 lines; the first report adds 1 and the second 4. The totals are
    // the sums of both files: 1 + 4 = 5 stored and 0 + 1 = 1 already stored.
    QTest::newRow("two reports, one summary")
        << QStringList{quotes, sameDay} << u"start.vtr"_s << 3 + 1 + 4
        << u"Imported 2 of 2 files: 5 lines stored, 1 already stored.\n\n"
           "report-quotes-and-markup.xml: 1 line stored, 0 already stored.\n\n"
           "report-search-and-content-same-day.xml: 4 lines stored, 1 already stored."_s
        << 1;
    QTest::newRow("a report twice: the second finds its lines stored")
        << QStringList{quotes, quotes} << u"start.vtr"_s << 3 + 1
        << u"Imported 2 of 2 files: 1 line stored, 1 already stored.\n\n"
           "report-quotes-and-markup.xml: 1 line stored, 0 already stored.\n\n"
           "report-quotes-and-markup.xml: 0 lines stored, 1 already stored."_s
        << 1;
    // The report comes first in the drop, yet the database has to be opened before it. The count
    // is 1, not 4, because dropped.vtr starts empty.
    QTest::newRow("a database opens, then the report goes into it")
        << QStringList{quotes, u"dropped.vtr"_s} << u"dropped.vtr"_s << 1
        << u"Imported 1 of 1 file: 1 line stored, 0 already stored.\n\n"
           "report-quotes-and-markup.xml: 1 line stored, 0 already stored."_s
        << 1;
    // An empty summary makes the test wait for the new path instead of a message.
    QTest::newRow("a database alone opens without a word")
        << QStringList{u"dropped.vtr"_s} << u"dropped.vtr"_s << 0 << QString() << 0;
    // Two messages are expected, one besides the summary. The report must not end up in start.vtr,
    // which stays open with its 3 lines, and the database is not counted among the files.
    QTest::newRow("a database that does not open keeps the reports out of the open one")
        << QStringList{quotes, u"broken.vtr"_s} << u"start.vtr"_s << 3
        << u"Imported 0 of 1 file: 0 lines stored, 0 already stored.\n\n"
           "report-quotes-and-markup.xml: not imported. The database dropped with it did not "
           "open."_s
        << 2;
    // Both files count in the total of 2, the text file too, although it is never read as a
    // report. The "*" leaves the wording of the parse error open.
    QTest::newRow("files of other kinds and broken reports are named with their reason")
        << QStringList{u"report-not-xml.xml"_s, u"notes.txt"_s} << u"start.vtr"_s << 3
        << u"Imported 0 of 2 files: 0 lines stored, 0 already stored.\n\n"
           "report-not-xml.xml: not imported. *\n\n"
           "notes.txt: neither a report (.xml, .csv) nor a Ventarel database (.vtr)."_s
        << 1;
}

void TestWindowState::droppedCsvWithoutCampaignAsks()
{
    makeDatabase(u"start.vtr"_s);
    MainWindow w;
    QVERIFY(dropFiles(w, {fixture("csv/csv-no-campaign-column.csv")}));
    // The drop's import starts after this; the question it asks is cancelled.
    bool asked = false;
    // The timer fires while the dialog runs its own event loop, which is the only time it can be
    // reached from here. With no such dialog open, asked stays false and the check below fails.
    QTimer::singleShot(0, [&asked] {
        if (auto* d = qobject_cast<ReportNamesDialog*>(QApplication::activeModalWidget())) {
            asked = true;
            d->reject();
        }
    });
    // This wait runs the event loop in which the import, the question and its cancelling take
    // place; the summary comes after them.
    QTRY_COMPARE(Dialogs::shown().size(), 1);
    QVERIFY(asked);
    QCOMPARE(Dialogs::shown().last().text,
             u"Imported 0 of 1 file: 0 lines stored, 0 already stored.\n\n"
             u"csv-no-campaign-column.csv: not imported. No campaign or ad group was named for "
             u"it."_s);
    QCOMPARE(lineCount(*w.database()), 3);
}

void TestWindowState::droppedFiles()
{
    QFETCH(QStringList, dropped);
    QFETCH(QString, database);
    QFETCH(int, lines);
    QFETCH(QString, summary);
    QFETCH(int, messages);
    makeDatabase(u"start.vtr"_s);
    MainWindow w;
    QStringList paths;
    for (const QString& name : dropped) {
        // These names are tested before the ".vtr" ending, since broken.vtr has it too and would
        // otherwise be made as a working database. The file is closed at the end of the block, so
        // its text is on disk before the drop.
        if (name == u"broken.vtr"_s || name == u"notes.txt"_s) {
            paths << m_dir + u'/' + name;
            QFile f(paths.last());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a database\n");
        } else if (name.endsWith(u".vtr"_s)) {
            paths << m_dir + u'/' + name;
            QVERIFY(createDatabaseFile(paths.last()).ok());
        } else {
            // The temporary byte array lives until the call has returned, so the pointer passed is
            // valid for as long as fixture uses it.
            paths << fixture(name.toLatin1().constData());
        }
    }
    QVERIFY(dropFiles(w, paths));
    if (summary.isEmpty()) {
        QTRY_COMPARE(w.dbPath(), m_dir + u'/' + database);
        // A message could still arrive after the database has changed, so the test waits a little
        // longer before it claims there was none.
        QTest::qWait(50);
        QVERIFY(Dialogs::shown().isEmpty());
    } else {
        QTRY_COMPARE(Dialogs::shown().size(), messages);
        const QString text = Dialogs::shown().last().text;
        // "*" stands for a reason the reader words; the rest comes in this order.
        qsizetype at = 0;
        // Each piece is looked for behind the end of the one before, so pieces in the wrong order
        // fail as well as missing ones.
        for (const QString& piece : summary.split(u'*')) {
            at = text.indexOf(piece, at);
            QVERIFY2(at >= 0, qPrintable(u"\"%1\" not in order in:\n%2"_s.arg(piece, text)));
            at += piece.size();
        }
        // The loop alone would let extra text between or after the pieces pass; without a "*" the
        // whole message has to match.
        QVERIFY(summary.contains(u'*') || text == summary);
        // The status bar repeats the first paragraph only, the line with the totals.
        QCOMPARE(w.statusBar()->currentMessage(), text.section(u"\n\n"_s, 0, 0));
    }
    QCOMPARE(w.dbPath(), m_dir + u'/' + database);
    QCOMPARE(lineCount(*w.database()), lines);
    // The tree shows what the database now holds, from its root.
    const auto* tree = child<QTreeView>(w, "tree");
    QCOMPARE(tree->currentIndex(), tree->model()->index(0, 0));
}

void TestWindowState::emptyRangeNotice_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("node");
    QTest::addColumn<int>("range");
    QTest::addColumn<bool>("emptyDatabase");
    QTest::addColumn<QString>("notice"); // empty when none shows
    QTest::addColumn<bool>("offersShowAll");
    // Built by the function the window's text is compared with, so these rows test when the note
    // shows and which days it names, not its wording.
    const QString heldDays = emptyRangeHint(DateSpan{QDate(2007, 2, 1), QDate(2007, 3, 6)});
    QTest::newRow("a year after the last line")
        << QDate(2008, 3, 12) << QStringList{} << int(RangePreset::LastWeek) << false << heldDays
        << true;
    QTest::newRow("a week with lines") << QDate(2007, 3, 14) << QStringList{}
                                       << int(RangePreset::LastWeek) << false << QString() << false;
    // The note names the days held by the whole database, not by the node: "Content" has no lines
    // at all and still gets the same text.
    QTest::newRow("a node without lines in the week")
        << QDate(2007, 3, 14) << QStringList{u"Summer"_s, u"g"_s, u"Content"_s}
        << int(RangePreset::LastWeek) << false << heldDays << true;
    // The range already covers every day, so a note offering more days would lead nowhere and none
    // is shown.
    QTest::newRow("a node without lines on any day")
        << QDate(2007, 3, 14) << QStringList{u"Summer"_s, u"g"_s, u"Content"_s}
        << int(RangePreset::All) << false << QString() << false;
    // With no lines there are no days to name, so the text is the one for an empty span, and the
    // button is not offered.
    QTest::newRow("an empty database")
        << QDate(2007, 3, 14) << QStringList{} << int(RangePreset::All) << true
        << emptyRangeHint(std::nullopt) << false;
}

void TestWindowState::emptyRangeNotice()
{
    QFETCH(QDate, today);
    QFETCH(QStringList, node);
    QFETCH(int, range);
    QFETCH(bool, emptyDatabase);
    QFETCH(QString, notice);
    QFETCH(bool, offersShowAll);
    // Has to come before the window is built, as the dates of its first range are worked out from
    // this day.
    Clock::setNow(QDateTime(today, QTime(9, 0)));
    const QString file = makeDatabase(u"acme.vtr"_s);
    // The lines are removed before the window opens the file, so it meets an empty database from
    // the start.
    if (emptyDatabase)
        QVERIFY(cleanDatabase(*openDatabaseFile(file).take()).ok());
    MainWindow w;
    // A child widget counts as visible only when its window is shown, so without this each
    // visibility check would give false.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* tree = child<QTreeView>(w, "tree");
    tree->setCurrentIndex(nodeIndex(*tree, node));
    child<QComboBox>(w, "rangeCombo")->setCurrentIndex(range);
    auto* shown = child<QWidget>(w, "emptyRangeNotice");
    QCOMPARE(shown->isVisible(), !notice.isEmpty());
    if (notice.isEmpty())
        return;
    QCOMPARE(child<QLabel>(w, "emptyRangeText")->text(), notice);
    QCOMPARE(child<QAbstractButton>(w, "showAllButton")->isVisible(), offersShowAll);
    // The note lies inside the grid, below its rows.
    auto* grid = child<QTableView>(w, "statsView");
    QVERIFY(grid->viewport()->rect().contains(shown->geometry()));
    const QAbstractItemModel* m = grid->model();
    // visualRect uses viewport coordinates. Without any rows it gives an empty rectangle whose
    // bottom is -1, and the check then asks only that the note does not start above the viewport.
    QVERIFY(shown->geometry().top() > grid->visualRect(m->index(m->rowCount() - 1, 0)).bottom());
}

void TestWindowState::showAllShowsEveryDay()
{
    Clock::setNow(QDateTime(QDate(2008, 3, 12), QTime(9, 0)));
    makeDatabase(u"acme.vtr"_s);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // A year after the lines, the default range of last week is empty, so the note is there
    // without anything being chosen.
    QVERIFY(child<QWidget>(w, "emptyRangeNotice")->isVisible());
    QTest::mouseClick(child<QAbstractButton>(w, "showAllButton"), Qt::LeftButton);
    QCOMPARE(child<QComboBox>(w, "rangeCombo")->currentText(), u"All"_s);
    // Showing all sets the dates to the first and last day that have lines.
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 2, 1));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2007, 3, 6));
    QVERIFY(!child<QWidget>(w, "emptyRangeNotice")->isVisible());
    const QAbstractItemModel* grid = child<QTableView>(w, "statsView")->model();
    QCOMPARE(grid->index(0, 0).data().toString(), u"Summer"_s);
    QCOMPARE(grid->index(0, 1).data().toString(), u"16"_s); // 6 + 10 clicks
}

void TestWindowState::treeSearchKeepsMatchesAndTheirAncestors()
{
    makeDatabase(u"acme.vtr"_s);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* tree = child<QTreeView>(w, "tree");
    auto* search = child<QLineEdit>(w, "treeSearch");
    // Only the root is open at first, so the campaigns show without their ad groups. The root's
    // text is the file name without its ending.
    const QStringList whole = shownTree(*tree);
    QCOMPARE(whole, (QStringList{u"acme"_s, u" Summer"_s, u" Winter"_s}));

    // Letter case is ignored; the matches show with their ancestors, opened up.
    QTest::keyClicks(search, u"TOWEL"_s);
    QCOMPARE(shownTree(*tree), (QStringList{u"acme"_s, u" Summer"_s, u"  g"_s,
                                            u"   Search keywords"_s, u"    beach towel"_s}));
    // The grid keeps the root it showed, and the root stays marked.
    QCOMPARE(child<QLabel>(w, "summaryLabel")->text(), u"Campaign Summary"_s);
    // Typing in the search must not count as choosing a node.
    QCOMPARE(tree->currentIndex(), tree->model()->index(0, 0));

    // A match clicked shows it; a search that hides it leaves the grid on it.
    tree->setCurrentIndex(
        nodeIndex(*tree, {u"Summer"_s, u"g"_s, u"Search keywords"_s, u"beach towel"_s}));
    const QString keyword = u"Campain: 'Summer' > Adgroup: 'g' > Search keywords > "
                            "Keyword: 'beach towel'"_s;
    QCOMPARE(child<QLabel>(w, "summaryLabel")->text(), keyword);
    // setText replaces the earlier search, where keyClicks would add to it.
    search->setText(u"ski"_s);
    QCOMPARE(shownTree(*tree), (QStringList{u"acme"_s, u" Winter"_s, u"  g"_s,
                                            u"   Search keywords"_s, u"    ski"_s}));
    QCOMPARE(child<QLabel>(w, "summaryLabel")->text(), keyword);
    // The shown keyword belongs to Summer, which this search hides, so the tree can mark nothing,
    // while the grid and heading stay on it.
    QVERIFY(!tree->currentIndex().isValid());
    // A range change refreshes the node shown, not a node the search left in view.
    child<QComboBox>(w, "rangeCombo")->setCurrentIndex(int(RangePreset::All));
    QCOMPARE(child<QLabel>(w, "summaryLabel")->text(), keyword);

    // Cleared, the whole tree is back and the node shown is marked in it again.
    search->clear();
    QCOMPARE(tree->currentIndex(),
             nodeIndex(*tree, {u"Summer"_s, u"g"_s, u"Search keywords"_s, u"beach towel"_s}));
    QVERIFY(shownTree(*tree).contains(u" Winter"_s));
    // The branch that the search opened below Winter has to be closed again, or "ski" would still
    // be in view.
    QVERIFY(!shownTree(*tree).contains(u"    ski"_s));

    // Ctrl+F goes to the search from the tree; Esc empties it.
    QApplication::setActiveWindow(&w);
    // focusWidget is null while no window is active, so the focus checks need this wait.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(QApplication::focusWidget(), tree); // the window opened with the keys in the tree
    QTest::keyClick(tree, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClicks(search, u"ski"_s);
    // The root, Winter, "g", "Search keywords" and "ski" make five.
    QCOMPARE(shownTree(*tree).size(), 5);
    QTest::keyClick(search, Qt::Key_Escape);
    QVERIFY(search->text().isEmpty());
    QVERIFY(shownTree(*tree).contains(u" Summer"_s));
}

void TestWindowState::dragWithoutFilesIsRefused()
{
    makeDatabase(u"acme.vtr"_s);
    MainWindow w;
    QMimeData text;
    text.setText(u"Summer"_s);
    // The data holds text but no file paths, so the window has to refuse at the first step, before
    // any drop could follow.
    QDragEnterEvent enter(w.rect().center(), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &enter);
    QVERIFY(!enter.isAccepted());
}

void TestWindowState::rangeListOffersTheNewerRangesAfterTheFirstSix()
{
    makeDatabase(u"acme.vtr"_s);
    MainWindow w;
    auto* list = child<QComboBox>(w, "rangeCombo");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i)
        entries << list->itemText(i);
    // The order matters beyond looks: tests pick entries by the number of their RangePreset, so an
    // entry moved or put in between would select another range.
    QCOMPARE(entries, (QStringList{u"This week"_s, u"Last week"_s, u"This month"_s, u"Last month"_s,
                                   u"All"_s, u"Custom"_s, u"Yesterday"_s, u"Last 7 days"_s,
                                   u"Last 30 days"_s, u"This year"_s, u"Last year"_s}));
    // A newer entry sets its dates and refreshes the grid like the first six.
    list->setCurrentIndex(int(RangePreset::Last30Days));
    // Today is 14 March and the range ends the day before: 17 days from 12 to 28 February and 13
    // in March make 30.
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2007, 2, 12));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2007, 3, 13));
    const QAbstractItemModel* grid = child<QTableView>(w, "statsView")->model();
    QCOMPARE(grid->index(0, 0).data().toString(), u"Summer"_s);
    QCOMPARE(grid->index(0, 1).data().toString(), u"6"_s); // 1 February lies before the range
}

VENTAREL_TEST_MAIN(TestWindowState, QApplication)
#include "tst_windowstate.moc"
