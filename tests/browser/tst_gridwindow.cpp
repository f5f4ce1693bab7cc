/*
 * Drives a real main window over a small database file and checks what its grid shows, sorts,
 * copies, exports and compares. The five lines of the fixture are written once by initTestCase();
 * init() then resets the recorded dialogs, the settings and the clock before each test and each
 * data row, so a window opens on the same week. Expected results come from figures worked out by
 * hand, from reference files or from the command-line program run on the same database. Dialogs
 * are answered ahead of time, so a file name or an answer must be set before the action that asks
 * for it is triggered.
 */
#include "core/chart/ChartPicture.h"
#include "core/chart/Clock.h"
#include "core/settings/Settings.h"
#include "core/stats/GridComparison.h"
#include "gui/app/MainWindow.h"
#include "gui/browser/StatDisplayModel.h"
#include "gui/browser/StatsView.h"
#include "gui/chart/ChartWidget.h"
#include "gui/ui/Dialogs.h"
#include "support/Reference.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"
#include "support/Workbook.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;

// The grid's commands in the main window: header-click sort, the name column kept in view,
// copying, the CSV export and the comparison with another period, with the chart's second
// series.
class TestGridWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void headerClickSorts_data();
    void headerClickSorts();
    void sortIsKeptAcrossNodes();
    void copiedText_data();
    void copiedText();
    void contextMenuCopiesWholeGrid();
    void exportEqualsCli_data();
    void exportEqualsCli();
    void exportFailureNamesTheFile();
    void workbookEqualsCli_data();
    void workbookEqualsCli();
    void comparisonAtTheRoot();
    void reportOffersTheComparison_data();
    void reportOffersTheComparison();
    void nameColumnStaysInView();

private:
    // Looks the view up by object name on each call, so no pointer outlives the window of one
    // test.
    static StatsView* view(const MainWindow& w) { return child<StatsView>(w, "statsView"); }
    // Column 0 from top to bottom in the view's current order, the blank row included.
    static QStringList names(const MainWindow& w);
    static void clickHeader(const MainWindow& w, int column);
    QByteArray cli(const QStringList& args) const;
    // Holds the database and the files the tests export; the directory goes when the test object
    // does.
    QTemporaryDir m_dir;
    // Set in initTestCase() and handed on by path: to the window through the settings, to the
    // command-line program as an argument.
    QString m_file;
};

namespace {

// Lower case first, so a case-sensitive sort would put it after "Gamma".
const QString kAwkward = u"big, \"Red\" sale\nspring"_s;

// Path of a reference file in the grid's fixture folder. In copiedText() a local variable has the
// same name, so the function is called there as ::reference().
QString reference(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES) + u"/grid/"_s + name;
}

// Counts the pixels of a cell that are plainly green or plainly red.
QPair<int, int> greenAndRed(QTableView* v, const QModelIndex& index)
{
    // Grabs the cell as it is painted, delegate included; the model alone would not tell the
    // colours.
    const QImage image = v->viewport()->grab(v->visualRect(index)).toImage();
    int green = 0, red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The comparisons add 0 or 1. Black, grey and white have equal channels and pass
            // neither test: a grey of 100 has too much red to count as green and too little to
            // count as red.
            green += c.green() > 90 && c.red() < 70 && c.blue() < 70;
            red += c.red() > 150 && c.green() < 70 && c.blue() < 70;
        }
    }
    return {green, red};
}

} // namespace

void TestGridWindow::initTestCase()
{
    // From here on the tests name the files and give the answers through Dialogs, and read there
    // what was shown; no dialog waits for a user.
    Dialogs::setScripted(true);
    m_file = m_dir.filePath(u"grid.vtr"_s);
    QVERIFY(createDatabaseFile(m_file).ok());
    auto db = openDatabaseFile(m_file).take();
    const struct
    {
        QString campaign;
        const char* day;
        int clicks, imps;
        // In millionths of the currency unit: 5'000'000 is shown as 5, and the week's three costs
        // add up to the 17 of the summary.
        long long cost;
        int conv;
        // ROI is value / cost - 1: Alpha's 20 for a cost of 5 gives 300%, and in the week before
        // 10 for 4 gives 150%. The awkward name's 0 for a cost of 2 gives -100%.
        double value;
    } lines[] = {
        // The week of Sunday 4 March 2007: clicks 10, 9 and 100, whose texts sort otherwise.
        {u"Alpha"_s, "2007-03-05", 10, 200, 5'000'000, 1, 20},
        {kAwkward, "2007-03-06", 9, 100, 2'000'000, 0, 0},
        {u"Gamma"_s, "2007-03-07", 100, 1000, 10'000'000, 4, 50},
        // The week before it.
        {u"Alpha"_s, "2007-02-27", 8, 100, 4'000'000, 2, 10},
        {u"Gamma"_s, "2007-03-02", 125, 2000, 10'000'000, 2, 40},
    };
    // One line for each campaign and week at most, so a campaign's figure for a week is that of
    // its single line. The awkward name has none in the earlier week, which gives the comparison a
    // zero to deal with.
    for (const auto& l : lines)
        insertCampaignDay(*db, l.campaign, QString::fromLatin1(l.day),
                          {{u"Clicks"_s, l.clicks},
                           {u"Impressions"_s, l.imps},
                           {u"cost"_s, l.cost},
                           {u"conv"_s, l.conv},
                           {u"ConvValue"_s, l.value}});
}

void TestGridWindow::init()
{
    // Tests check that no message was shown, or exactly one, so those of the test before must be
    // gone.
    Dialogs::clearShown();
    // Empties the user's settings store, so that no sort order, range or comparison from an
    // earlier window changes how the next one opens. The database's path is written after that, as
    // the clearing takes everything in the store.
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    Settings::setKeyValue(u"dbfname"_s, m_file);
    // A Wednesday: "Last week" is 4 to 10 March 2007.
    Clock::setNow(QDateTime(QDate(2007, 3, 14), QTime(10, 30)));
}

void TestGridWindow::cleanupTestCase()
{
    // An invalid time takes the place of the fixed one, so the clock does not stay in March 2007.
    Clock::setNow(QDateTime());
}

// Asks the view's model, not the statistics behind it, so the names come in the order the rows
// have on screen. The blank row before the summary gives an empty string, which the expected lists
// spell as QString().
QStringList TestGridWindow::names(const MainWindow& w)
{
    const QAbstractItemModel* m = view(w)->model();
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data().toString();
    return out;
}

void TestGridWindow::clickHeader(const MainWindow& w, int column)
{
    QHeaderView* header = view(w)->horizontalHeader();
    // The middle of the section, clear of the edges where a press would resize the column. The
    // position is relative to the viewport and moves with sideways scrolling; column 0 uses the
    // same point on the frozen header, which fits as long as the grid is not scrolled.
    const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                    header->height() / 2);
    // The name column's header lies under the frozen column's own.
    QHeaderView* target = column == 0 ? view(w)->frozenColumn()->horizontalHeader() : header;
    // A header is a scroll area, so its mouse events go to the viewport.
    QTest::mouseClick(target->viewport(), Qt::LeftButton, {}, at);
}

// Runs the command-line program's statistics as CSV on the fixture and returns its standard
// output. A failed run only prints a warning here; it is the caller's comparison with the output
// that fails the test.
QByteArray TestGridWindow::cli(const QStringList& args) const
{
    QProcess p;
    p.start(QStringLiteral(VENTAREL_CLI),
            QStringList{u"stats"_s, u"--db"_s, m_file, u"--format"_s, u"csv"_s} + args);
    // Waiting also fails when the program could not be started or takes longer than a minute.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

void TestGridWindow::headerClickSorts_data()
{
    QTest::addColumn<int>("column");
    // The number of times the header is clicked, not the statistic: one click sorts ascending, two
    // descending, and a third returns to the unsorted order.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QStringList>("expected");
    const QString summary = u"Summary"_s;
    // As texts the order would be 10, 100, 9 and put Alpha first. The blank row and the summary
    // stay at the end in each of these orders.
    QTest::newRow("clicks as numbers")
        << 1 << 1 << QStringList{kAwkward, u"Alpha"_s, u"Gamma"_s, QString(), summary};
    QTest::newRow("clicks again: descending")
        << 1 << 2 << QStringList{u"Gamma"_s, u"Alpha"_s, kAwkward, QString(), summary};
    QTest::newRow("a third time: the grid's order")
        << 1 << 3 << QStringList{u"Alpha"_s, kAwkward, u"Gamma"_s, QString(), summary};
    // With letter case counted, "big" would come after "Gamma" and so stand first in the
    // descending list.
    QTest::newRow("names descending, case-blind")
        << 0 << 2 << QStringList{u"Gamma"_s, kAwkward, u"Alpha"_s, QString(), summary};
    // ROI -100%, 300% and 400%.
    QTest::newRow("ROI, negative first")
        << 11 << 1 << QStringList{kAwkward, u"Alpha"_s, u"Gamma"_s, QString(), summary};
    // Conversions are 4, 1 and 0, column 6 of the grid.
    QTest::newRow("conversions descending")
        << 6 << 2 << QStringList{u"Gamma"_s, u"Alpha"_s, kAwkward, QString(), summary};
}

// Clicks one header a number of times and checks the order of the rows, then what must hold
// whatever the order: no selection, the summary last and bold, and columns wide enough for it.
void TestGridWindow::headerClickSorts()
{
    QFETCH(int, column);
    QFETCH(int, clicks);
    QFETCH(QStringList, expected);
    MainWindow w;
    w.show();
    // The header's sections have their final places only once the window is laid out, and the
    // clicks are aimed at those places.
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The starting point: by name, letter case ignored. Without it a row expecting this same order
    // could pass with no sorting at all.
    QCOMPARE(names(w), (QStringList{u"Alpha"_s, kAwkward, u"Gamma"_s, QString(), u"Summary"_s}));
    for (int i = 0; i < clicks; ++i)
        clickHeader(w, column);
    QCOMPARE(names(w), expected);
    // A header click sorts; it selects no column, so a copy still takes the whole grid.
    QVERIFY(!view(w)->selectionModel()->hasSelection());
    const QAbstractItemModel* m = view(w)->model();
    // The summary is bold, the data rows are not.
    QVERIFY(m->index(4, 5).data(Qt::FontRole).value<QFont>().bold());
    QVERIFY(!m->index(0, 5).data(Qt::FontRole).value<QFont>().bold());
    // Clicks of the week, 10 + 9 + 100. Row 4 is the summary after three campaigns and the blank
    // row, in any sort order.
    QCOMPARE(m->index(4, 1).data().toString(), u"119"_s);
    // Each column has room for the summary's bold text.
    QFont bold = view(w)->font();
    bold.setBold(true);
    // Bold text is wider than plain text of the same font, so a width measured from the data rows
    // alone could cut off the summary.
    for (int c = 0; c < 13; ++c) {
        const QString text = m->index(4, c).data().toString();
        QVERIFY2(view(w)->columnWidth(c) > QFontMetrics(bold).horizontalAdvance(text),
                 qPrintable(text));
    }
}

// Sorts at the root, goes down to a campaign and back, and expects the order, the header's arrow
// and a report's rows to agree afterwards.
void TestGridWindow::sortIsKeptAcrossNodes()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clickHeader(w, 1);
    clickHeader(w, 1);
    auto* tree = child<QTreeView>(w, "tree");
    const QModelIndex root = tree->model()->index(0, 0);
    tree->setCurrentIndex(tree->model()->index(2, 0, root)); // Gamma: one ad group
    // The fixture's lines all belong to an ad group "A". Even a single group is followed by the
    // blank row and the summary.
    QCOMPARE(names(w), (QStringList{u"A"_s, QString(), u"Summary"_s}));
    tree->setCurrentIndex(root);
    QCOMPARE(names(w), (QStringList{u"Gamma"_s, u"Alpha"_s, kAwkward, QString(), u"Summary"_s}));
    QCOMPARE(view(w)->horizontalHeader()->sortIndicatorSection(), 1);
    QCOMPARE(view(w)->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // A report shows the rows as sorted on screen.
    const StatGrid reported = w.reportInput().grid;
    // Row 0 of this grid is the header, so each row is one further down than in the view: Gamma 1,
    // Alpha 2, the awkward name 3, blank 4, summary 5.
    QCOMPARE(reported.text(1, 0), u"Gamma"_s);
    QCOMPARE(reported.text(3, 0), kAwkward);
    QCOMPARE(reported.text(5, 0), u"Summary"_s);
}

void TestGridWindow::copiedText_data()
{
    QTest::addColumn<bool>("select");
    // Index in the comparison box: 0 is none, 1 the previous period.
    QTest::addColumn<int>("comparison");
    // A row fills either this, the name of a reference file, or the expected text; an empty name
    // selects the text.
    QTest::addColumn<QString>("reference");
    // Cells are separated by tabs. One that holds a quote or a line break is put in quotes with
    // its own quotes doubled, so the awkward name stays one cell. With a comparison, the selected
    // Clicks column brings its other value and its change along: 10 against 8 is +25%, and 9
    // against 0 has no percentage and stays empty.
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing selected: the whole grid as sorted")
        << false << 0 << u"window-copy-sorted.tsv"_s << QString();
    // Two rows of the sorted grid by their names and clicks, the header above them.
    QTest::newRow("a selected block")
        << true << 0 << QString()
        << u"Campaigns\tClicks\nAlpha\t10\n\"big, \"\"Red\"\" sale\nspring\"\t9\n"_s;
    // Against the week before: 8 clicks and none.
    QTest::newRow("a selected block, compared")
        << true << 1 << QString()
        << u"Campaigns\tClicks\tClicks (other)\tClicks change\nAlpha\t10\t8\t+25%\n"
           "\"big, \"\"Red\"\" sale\nspring\"\t9\t0\t\n"_s;
}

// Copies with the keyboard, with or without a selection, from a grid sorted by clicks descending,
// and compares the clipboard's text.
void TestGridWindow::copiedText()
{
    QFETCH(bool, select);
    QFETCH(int, comparison);
    QFETCH(QString, reference);
    QFETCH(QString, expected);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    child<QComboBox>(w, "compareCombo")->setCurrentIndex(comparison);
    clickHeader(w, 1);
    clickHeader(w, 1); // clicks descending: Gamma, Alpha, the awkward name
    StatsView* v = view(w);
    if (select) {
        // Both corners belong to the block: rows 1 and 2, columns 0 and 1. The header line of the
        // copied text is not selected; copying adds it.
        v->selectionModel()->select(
            QItemSelection(v->model()->index(1, 0), v->model()->index(2, 1)),
            QItemSelectionModel::ClearAndSelect);
    }
    // Otherwise the text of the data row before could pass for this one's.
    QGuiApplication::clipboard()->clear();
    v->setFocus();
    QTest::keySequence(v, QKeySequence::Copy);
    const QString copied = QGuiApplication::clipboard()->text();
    // The fetched variable hides the helper of that name, hence the leading colons below.
    if (reference.isEmpty())
        QCOMPARE(copied, expected);
    else
        QVERIFY(matchesReference(copied.toUtf8(), ::reference(reference)));
}

void TestGridWindow::contextMenuCopiesWholeGrid()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clickHeader(w, 1);
    clickHeader(w, 1);
    StatsView* v = view(w);
    v->selectionModel()->select(v->model()->index(0, 1), QItemSelectionModel::ClearAndSelect);
    QStringList offered;
    // Queued before the menu opens, because sending the event returns only when the menu has
    // closed again; the timer fires inside the menu's own event loop. If no menu came up, the list
    // stays empty and the comparison below fails.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* a : menu->actions())
            offered << a->text();
        // Found by object name, as the texts carry mnemonics. A separator has an empty text, the
        // QString() in the expected list.
        for (QAction* a : menu->actions()) {
            if (a->objectName() == u"copyAllAction"_s)
                a->trigger();
        }
        // Ends the menu's event loop, without which the test would hang here.
        menu->close();
    });
    // A cell other than the selected one, as a right click need not hit the selection.
    const QPoint at = v->visualRect(v->model()->index(0, 3)).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, v->viewport()->mapToGlobal(at));
    QApplication::sendEvent(v->viewport(), &event);
    QCOMPARE(offered, (QStringList{u"&Copy"_s, u"Copy &Whole Grid"_s, QString(),
                                   u"Export &Grid as CSV..."_s, u"Export Grid as Exce&l..."_s}));
    // The selected cell does not narrow "Copy Whole Grid".
    QVERIFY(matchesReference(QGuiApplication::clipboard()->text().toUtf8(),
                             reference(u"window-copy-sorted.tsv"_s)));
}

void TestGridWindow::exportEqualsCli_data()
{
    // Index in the comparison box: 0 none, 1 the previous period, 2 the same period last year.
    QTest::addColumn<int>("comparison");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<bool>("all");
    QTest::addColumn<QStringList>("cliArgs");
    // The window takes this week from the clock fixed in init(). The command-line program is a
    // process of its own, which that clock does not reach, so its dates are written out.
    const QStringList lastWeek{u"--from"_s, u"2007-03-04"_s, u"--to"_s, u"2007-03-10"_s};
    QTest::newRow("the grid") << 0 << false << false << lastWeek;
    QTest::newRow("against the previous period")
        << 1 << false << false << lastWeek + QStringList{u"--compare"_s, u"previous"_s};
    // The fixture has no line from 2006, so each campaign is compared with nothing.
    QTest::newRow("against the same period last year")
        << 2 << false << false << lastWeek + QStringList{u"--compare"_s, u"year"_s};
    // "All" compares the days the table holds, 27 February to 7 March, with the 9 before.
    // Neither way of counting finds a line before the first day; the dates tell them apart.
    QTest::newRow("all against the previous period")
        << 1 << false << true << QStringList{u"--range"_s, u"all"_s, u"--compare"_s, u"previous"_s};
    // Sorted by clicks descending: the same lines, Gamma's first.
    QTest::newRow("sorted") << 0 << true << false << lastWeek;
}

// Exports the grid from the window and expects, byte for byte, what the command-line program
// prints for the same period and comparison. For a sorted grid the program's lines are put in the
// window's order first.
void TestGridWindow::exportEqualsCli()
{
    QFETCH(int, comparison);
    QFETCH(bool, sorted);
    QFETCH(bool, all);
    QFETCH(QStringList, cliArgs);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Index 4 is "All", the days the table holds, in place of last week.
    if (all)
        child<QComboBox>(w, "rangeCombo")->setCurrentIndex(4);
    child<QComboBox>(w, "compareCombo")->setCurrentIndex(comparison);
    if (sorted) {
        clickHeader(w, 1);
        clickHeader(w, 1);
    }
    // Named after the data row, so that no row can read the file of another.
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".csv"_s);
    // Must come before the action, which takes this name instead of asking for one.
    Dialogs::setNextFileName(path);
    trigger(w, "exportGridAction");
    QVERIFY(Dialogs::shown().isEmpty());
    // Opened without text translation, so the CR LF line ends are compared as they were written.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    const QByteArray expected = cli(cliArgs);
    // Makes sure the program printed a grid; empty output from a failed run must not count as a
    // match.
    QVERIFY(expected.startsWith("Campaigns,Clicks,"));
    if (all) // the 9 days before the table's first, as the CLI takes them
        QCOMPARE(w.reportInput().otherStart, QDate(2007, 2, 18));
    if (!sorted) {
        QCOMPARE(written, expected);
        return;
    }
    // Records end in CR LF; the awkward name's own line break is a lone LF.
    QStringList lines = QString::fromUtf8(expected).split(u"\r\n"_s);
    // The blank row of the grid is not written, and the awkward name's LF does not split its
    // record. The last element is the empty text after the final CR LF.
    QCOMPARE(lines.size(), 6); // header, three groups, summary, and the last record's end
    lines.move(3, 1);          // Gamma before Alpha and the awkward name
    QCOMPARE(QString::fromUtf8(written), lines.join(u"\r\n"_s));
}

void TestGridWindow::workbookEqualsCli_data()
{
    QTest::addColumn<int>("comparison");
    QTest::addColumn<bool>("sorted");
    QTest::addColumn<QStringList>("cliArgs");
    // The name expected in the first data row of the workbook, which tells whether the sort order
    // reached the file.
    QTest::addColumn<QString>("firstGroup");
    const QStringList lastWeek{u"--from"_s, u"2007-03-04"_s, u"--to"_s, u"2007-03-10"_s};
    QTest::newRow("the grid") << 0 << false << lastWeek << u"Alpha"_s;
    QTest::newRow("against the previous period")
        << 1 << false << lastWeek + QStringList{u"--compare"_s, u"previous"_s} << u"Alpha"_s;
    // The workbook keeps the order shown: by clicks descending, Gamma's 100 first.
    QTest::newRow("sorted") << 0 << true << lastWeek << u"Gamma"_s;
}

// The same check as for the CSV, on the cells read back from both workbooks and not on the files'
// bytes.
void TestGridWindow::workbookEqualsCli()
{
    QFETCH(int, comparison);
    QFETCH(bool, sorted);
    QFETCH(QStringList, cliArgs);
    QFETCH(QString, firstGroup);
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    child<QComboBox>(w, "compareCombo")->setCurrentIndex(comparison);
    if (sorted) {
        clickHeader(w, 1);
        clickHeader(w, 1);
    }
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".xlsx"_s);
    Dialogs::setNextFileName(path);
    trigger(w, "exportWorkbookAction");
    QVERIFY(Dialogs::shown().isEmpty());
    const Sheet written = readSheet(path);
    QVERIFY2(written.error.isEmpty(), qPrintable(written.error));
    // Row 4 of the sheet is the first campaign; the sorted case below relies on the same row for
    // its clicks.
    QCOMPARE(written.at(4, 0)->text, firstGroup);

    const QString fromCli = m_dir.filePath(u"cli.xlsx"_s);
    QProcess p;
    p.start(QStringLiteral(VENTAREL_CLI), QStringList{u"stats"_s, u"--db"_s, m_file, u"--format"_s,
                                                      u"xlsx"_s, u"--output"_s, fromCli} +
                                              cliArgs);
    QVERIFY(p.waitForFinished(60000) && p.exitCode() == 0);
    const Sheet expected = readSheet(fromCli);
    // With equal counts, and each cell of the program's sheet found in the window's, neither sheet
    // can have a cell the other lacks.
    QCOMPARE(written.cells.size(), expected.cells.size());
    if (sorted) { // whole rows moved: Gamma's 100 clicks where the CLI has Alpha's 10
        QCOMPARE(*written.at(4, 1)->number, 100.0);
        QCOMPARE(*expected.at(4, 1)->number, 10.0);
        return;
    }
    for (auto it = expected.cells.cbegin(); it != expected.cells.cend(); ++it) {
        const auto found = written.cells.constFind(it.key());
        QVERIFY2(found != written.cells.constEnd(), qPrintable(it.key()));
        QCOMPARE(found->text, it->text);
        QCOMPARE(found->number, it->number);
        QCOMPARE(found->numberFormat, it->numberFormat);
        QCOMPARE(found->bold, it->bold);
    }
}

// The target's folder does not exist, so the file cannot be created. Exactly one message must
// appear, with the full path in it; the window need not be shown for that.
void TestGridWindow::exportFailureNamesTheFile()
{
    MainWindow w;
    const QString path = m_dir.filePath(u"no such folder/grid.csv"_s);
    Dialogs::setNextFileName(path);
    trigger(w, "exportGridAction");
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY2(Dialogs::shown().first().text.contains(path),
             qPrintable(Dialogs::shown().first().text));
}

// Follows one comparison through the places that show it: the figures, changes, tones and tooltips
// of the grid, the colours painted, the chart's second set of bars and the report. Then it is
// switched off again.
void TestGridWindow::comparisonAtTheRoot()
{
    MainWindow w;
    // A given size, so the cells and bars whose pixels are read do not depend on the default one.
    w.resize(1400, 800);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The chart's bars below are checked as numbers of clicks.
    child<QComboBox>(w, "metricCombo")->setCurrentText(u"Clicks"_s);
    QCOMPARE(child<QComboBox>(w, "compareCombo")->currentText(), u"None"_s);
    QVERIFY(view(w)->comparison().isEmpty());
    child<QComboBox>(w, "compareCombo")->setCurrentIndex(1); // the week before: 25 Feb to 3 Mar
    QVERIFY(Dialogs::shown().isEmpty());
    // Kept until the end of the test, so the view must hold on to this model while the comparison
    // is switched on and off.
    const QAbstractItemModel* m = view(w)->model();
    QCOMPARE(names(w), (QStringList{u"Alpha"_s, kAwkward, u"Gamma"_s, QString(), u"Summary"_s}));

    // Column, row, figure, change, tone, other value; by hand from the fixture. Summary: clicks
    // 119 against 133, cost 17 against 14, conversions 5 against 4, value 70 against 50, ROI
    // 70/17 - 1 = 311.76% against 50/14 - 1 = 257.14%.
    const int good = int(ChangeTone::Good), bad = int(ChangeTone::Bad),
              neutral = int(ChangeTone::Neutral);
    const struct
    {
        int row, col;
        // The change is relative, 10 / 8 - 1 = +25%, except for a rate such as ROI, where it is
        // the difference in points: 300% - 150% = +150 pt. It is empty where the other value is 0.
        const char *figure, *change;
        // A rise is good for clicks, conversions, value and ROI, and neutral for cost. The first
        // clicks after none count as good although they have no percentage.
        int tone;
        const char* other;
    } cells[] = {
        {0, 1, "10", "+25%", good, "8"},          {0, 6, "1", "-50%", bad, "2"},
        {0, 11, "300%", "+150 pt", good, "150%"}, {1, 1, "9", "", good, "0"},
        {2, 1, "100", "-20%", bad, "125"},        {4, 1, "119", "-10.53%", bad, "133"},
        {4, 5, "17", "+21.43%", neutral, "14"},   {4, 6, "5", "+25%", good, "4"},
        {4, 10, "70", "+40%", good, "50"},        {4, 11, "311.76%", "+54.62 pt", good, "257.14%"},
    };
    // Formatted with the locale the test runs under, as the tooltip's dates are, so the test does
    // not depend on one language.
    const QString caption = u"Previous period, %1 – %2: "_s.arg(
        QLocale().toString(QDate(2007, 2, 25), QLocale::ShortFormat),
        QLocale().toString(QDate(2007, 3, 3), QLocale::ShortFormat));
    for (const auto& c : cells) {
        const QModelIndex i = m->index(c.row, c.col);
        // Row and column, the message that tells which entry of the table failed.
        const QByteArray where = QByteArray::number(c.row) + ',' + QByteArray::number(c.col);
        QVERIFY2(i.data().toString() == QLatin1StringView(c.figure), where);
        QVERIFY2(i.data(StatDisplayModel::ChangeRole).toString() == QLatin1StringView(c.change),
                 where);
        QVERIFY2(i.data(StatDisplayModel::ToneRole).toInt() == c.tone, where);
        QVERIFY2(i.data(Qt::ToolTipRole).toString() == caption + QLatin1StringView(c.other), where);
    }
    QVERIFY(!m->index(3, 1).data(Qt::ToolTipRole).isValid()); // the blank row
    // The name column has nothing to compare, even in a row that has changes.
    QVERIFY(!m->index(0, 0).data(StatDisplayModel::ChangeRole).isValid());

    // The changes show in their colours beside the figures.
    const auto [alphaGreen, alphaRed] = greenAndRed(view(w), m->index(0, 1));
    // Only whether a colour occurs is checked; how many pixels it takes depends on the font.
    QVERIFY(alphaGreen > 0 && alphaRed == 0);
    const auto [gammaGreen, gammaRed] = greenAndRed(view(w), m->index(2, 1));
    QVERIFY(gammaRed > 0 && gammaGreen == 0);

    // The chart's clicks by day, the week before as a second, lighter set beside them.
    auto* chart = child<ChartWidget>(w, "chartView");
    const TrendChart::OtherPeriod& other = chart->otherPeriod();
    QList<double> otherValues, shownValues;
    // Pairs the two weeks by position, first day with first day. A day without a bar in the other
    // week counts as 0.
    for (size_t i = 0; i < chart->chartData().bars.size(); ++i) {
        otherValues << (i < other.bars.size() && other.bars[i] ? other.bars[i]->value : 0);
        shownValues << chart->chartData().bars[i].value;
    }
    // From Sunday 4 March, so Monday's 10 clicks are at index 1 and Wednesday's 100 at index 3.
    QCOMPARE(shownValues, (QList<double>{0, 10, 9, 100, 0, 0, 0}));
    // From Sunday 25 February: Alpha's 8 on the 27th are at index 2, Gamma's 125 on 2 March at
    // index 5.
    QCOMPARE(otherValues, (QList<double>{0, 0, 8, 0, 0, 125, 0}));
    QVERIFY(other.caption.startsWith(u"Previous period, "_s));
    // On screen the week before stands, lighter, beside the day it is compared with.
    const ChartPicture layout(chart->chartData(), other, chart->size(), chart->font());
    // The layout above is computed from the widget's own data, size and font, so its rectangles
    // tell where the bars are in this picture.
    const QImage shownChart = chart->grab().toImage();
    QCOMPARE(shownChart.pixelColor(layout.barRect(3).center().toPoint()), ChartPicture::kBar);
    // Index 5 has a bar only in the week before, so no bar of the shown week stands there beside
    // it.
    QCOMPARE(shownChart.pixelColor(layout.otherBarRect(5)->center().toPoint()),
             ChartPicture::kOtherBar);
    // A report written now carries the same comparison.
    const ReportInput report = w.reportInput();
    QCOMPARE(report.otherStart, QDate(2007, 2, 25));
    QCOMPARE(report.otherEnd, QDate(2007, 3, 3));
    // Entry 1 is the Clicks column; 133 is 8 + 125.
    QCOMPARE(report.comparison.summary()[1].other, u"133"_s);

    // Back to none: the grid and the chart as before.
    child<QComboBox>(w, "compareCombo")->setCurrentIndex(0);
    QVERIFY(!m->index(0, 1).data(StatDisplayModel::ChangeRole).isValid());
    QVERIFY(child<ChartWidget>(w, "chartView")->otherPeriod().isEmpty());
}

void TestGridWindow::reportOffersTheComparison_data()
{
    QTest::addColumn<int>("comparison");
    // What the test does with the box; "written" is whether the report must then hold the
    // comparison.
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("written");
    QTest::newRow("no comparison: not offered") << 0 << false << false;
    QTest::newRow("offered, left off") << 1 << false << false;
    QTest::newRow("ticked") << 1 << true << true;
}

// Runs the report dialog from a timer and looks into the HTML file it wrote. The box must be
// offered only with a comparison chosen, and must start unticked.
void TestGridWindow::reportOffersTheComparison()
{
    QFETCH(int, comparison);
    QFETCH(bool, tick);
    QFETCH(bool, written);
    MainWindow w;
    child<QComboBox>(w, "compareCombo")->setCurrentIndex(comparison);
    const QString path = m_dir.filePath(u"report-%1.html"_s.arg(QTest::currentDataTag()));
    // Starts as true, so the check below also fails if the dialog never came up.
    bool offered = false, ticked = true;
    // Queued first, because triggering the action returns only after the modal dialog has closed.
    QTimer::singleShot(0, this, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        auto* box = child<QCheckBox>(*dialog, "comparisonBox");
        // Asks whether the box would show within the dialog, so the answer does not hang on the
        // dialog's own visibility.
        offered = box->isVisibleTo(dialog);
        ticked = box->isChecked();
        box->setChecked(tick);
        child<QLineEdit>(*dialog, "fileEdit")->setText(path);
        Dialogs::setNextAnswer(QMessageBox::No); // "Report created!": not opened in a browser
        child<QAbstractButton>(*dialog, "runButton")->click();
        dialog->close();
    });
    trigger(w, "exportAction");
    QCOMPARE(offered, comparison != 0);
    QVERIFY(!ticked);
    QFile html(path);
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QByteArray text = html.readAll();
    QCOMPARE(text.contains("Compared with: "), written);
    QCOMPARE(text.contains("Clicks (other)"), written);
}

// Scrolls the grid fully to the right and checks that the frozen column covers the left edge with
// its rows level with the grid's, then that choosing a name does not undo the sideways scrolling.
void TestGridWindow::nameColumnStaysInView()
{
    MainWindow w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    StatsView* v = view(w);
    QScrollBar* bar = v->horizontalScrollBar();
    // The rest proves nothing in a grid that cannot scroll sideways.
    QVERIFY2(bar->maximum() > 0, "the grid is wider than its view at the default window size");
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    const QModelIndex alpha = v->model()->index(0, 0);
    QVERIFY(v->visualRect(alpha).right() < 0); // scrolled away under the frozen column ...
    QTableView* frozen = v->frozenColumn();
    QVERIFY(frozen->isVisible());
    QCOMPARE(frozen->width(), v->columnWidth(0));
    // Just inside the view's frame, where column 0 would be if the grid were not scrolled.
    QCOMPARE(frozen->mapTo(v, QPoint(0, 0)).x(), v->frameWidth());
    // ... which still shows every name in the grid's rows, at the rows' heights.
    QCOMPARE(frozen->visualRect(alpha).left(), 0);
    QCOMPARE(frozen->visualRect(alpha).top(), v->visualRect(alpha).top());
    // The height is taken from the grid and looked up in the frozen column, so rows out of step
    // would give another name or none.
    QCOMPARE(frozen->indexAt(QPoint(5, v->visualRect(alpha).center().y())).data().toString(),
             u"Alpha"_s);

    // In a grid too low for its rows, going to the summary's name scrolls down, not sideways.
    w.resize(w.minimumSize());
    QCoreApplication::processEvents();
    const int sideways = bar->value();
    QVERIFY(v->verticalScrollBar()->maximum() > 0);
    // From the top, so that any value above 0 afterwards comes from choosing the summary.
    v->verticalScrollBar()->setValue(0);
    // A table view scrolls both ways to show its current cell. Column 0 lies off to the left, so
    // without special care this would jump back to the first column.
    v->setCurrentIndex(v->model()->index(4, 0));
    QVERIFY(v->verticalScrollBar()->value() > 0);
    QCOMPARE(bar->value(), sideways);
}

// The tests create widgets, so they need a QApplication.
VENTAREL_TEST_MAIN(TestGridWindow, QApplication)
#include "tst_gridwindow.moc"
