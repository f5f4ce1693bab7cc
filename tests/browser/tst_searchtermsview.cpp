/*
 * Drives the search terms tab of one StatsPane and compares what it shows, copies and exports with
 * figures worked by hand and with the output of the command line program run on the same database
 * file. The database and the pane are built once and shared by the tests; init puts the node,
 * days, switch, filter, sorting and selection back before each one, so a test may change them
 * freely. A test changes the shared state or the view's own widgets and then reads the rows back
 * through the table's model.
 */
#include "core/db/DatabaseFile.h"
#include "core/import/ReportFile.h"
#include "core/settings/Preferences.h"
#include "core/stats/BrowseState.h"
#include "gui/app/StatsPane.h"
#include "gui/browser/SearchTermModel.h"
#include "gui/browser/SearchTermsView.h"
#include "gui/ui/Dialogs.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <SQLiteCpp/Database.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

using namespace Qt::StringLiterals;

// The Search terms tab over the fixtures of tst_searchterms (figures by hand there), with the
// keyword report of the same campaigns so that the tree and the command line know the nodes.
class TestSearchTermsView : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void modelPassesTheTester();
    void tabShowsTheNodesTerms();
    void keywordNodeWithWastedSwitch();
    void sortKeepsSummaryLastAndCopiesTheBlock();
    void negativesOfTheSelection();
    void exportIsTheCommandLinesCsv_data();
    void exportIsTheCommandLinesCsv();
    void commandLinePrintsNegatives();
    void commandLineGivesJson();

private:
    // The view's lines: the cells of each shown row joined by "|".
    static QStringList shownLines(const SearchTermsView& view);
    QByteArray cli(const QStringList& args);

    // Members are destroyed in reverse order, so keep this one: the pane goes before the state and
    // preferences it was built on, the state before the database it holds by raw pointer, and the
    // database before the directory its file lies in.
    QTemporaryDir m_dir;
    QString m_path;
    DatabasePtr m_db;
    BrowseState m_state;
    Preferences m_preferences;
    std::unique_ptr<StatsPane> m_pane;
};

namespace {

const QDate kMay1(2026, 5, 1), kMay2(2026, 5, 2);

// The network level sits between ad group and keyword, so the path to a keyword has four steps. It
// is the search network, as the content side has no terms.
NodeFilter keywordNode(const QString& keyword)
{
    return NodeFilter::root()
        .child(1, u"Shoes"_s)
        .child(2, u"Group 1"_s)
        .child(3, networkValue(Network::Search))
        .child(4, keyword);
}

} // namespace

void TestSearchTermsView::initTestCase()
{
    Dialogs::setScripted(true);
    m_path = m_dir.filePath(u"view.vtr"_s);
    QVERIFY(createDatabaseFile(m_path).ok());
    m_db = openDatabaseFile(m_path).take();
    for (const char* name : {"two-keywords-other-per-group", "keywords-of-shoes-and-boots"}) {
        ReportFile report(QStringLiteral(VENTAREL_FIXTURES "/csv/csv-terms-") +
                          QLatin1StringView(name) + u".csv"_s);
        QVERIFY(report.open().ok());
        QVERIFY(report.importRows(*m_db).ok());
    }
    // The pane is built while the state has no database yet; its data arrives through the state
    // with the two calls below.
    m_pane = std::make_unique<StatsPane>(m_state, m_preferences, QList<QAction*>{});
    m_state.setDatabase(m_db.get(), m_path);
    QVERIFY(m_state.refresh().ok());
}

// Qt Test calls this before each test function and again before each data row.
void TestSearchTermsView::init()
{
    m_state.setNode(NodeFilter::root());
    m_state.setDays({kMay1, kMay2});
    SearchTermsView* view = m_pane->termsView();
    view->wastedSwitch()->setChecked(false);
    view->filterField()->clear();
    // Column -1 drops the sorting and brings back the table's own order, which
    // commandLineGivesJson compares with the program's rows.
    view->table()->sortByColumn(-1, Qt::AscendingOrder);
    view->table()->clearSelection();
    m_pane->tabs()->setCurrentWidget(view);
}

// Reads through the table's model, so the lines come sorted and filtered as shown, with the
// summary last. Empty cells keep their place between the bars.
QStringList TestSearchTermsView::shownLines(const SearchTermsView& view)
{
    QStringList lines;
    const QAbstractItemModel* m = view.table()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        lines << cells.join(u'|');
    }
    return lines;
}

// Runs the program's terms command on the file this process also has open. A failed start, a
// timeout of 60 seconds or a nonzero exit only gives a warning; whatever was printed is returned,
// and the caller's comparison has to fail the test.
QByteArray TestSearchTermsView::cli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(VENTAREL_CLI), QStringList{u"terms"_s, u"--db"_s, m_path} + args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        qWarning("%s", p.readAllStandardError().constData());
    return p.readAllStandardOutput();
}

void TestSearchTermsView::modelPassesTheTester()
{
    SearchTermModel model;
    // Attached while the model is still empty, so the tester follows both the filling and the
    // later change to a shorter table.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setTable(SearchTermTable(m_state.searchTerms().take(), false));
    QCOMPARE(model.rowCount(), 7); // six terms and the summary
    model.setTable(SearchTermTable(m_state.searchTerms().take(), true));
    // Cheap shoes, red running shoes (Broad) and winter boots cost without converting; the summary
    // is the fourth row.
    QCOMPARE(model.rowCount(), 4);
}

void TestSearchTermsView::tabShowsTheNodesTerms()
{
    QCOMPARE(m_pane->tabs()->tabText(1), u"Search terms"_s);
    m_state.setNode(NodeFilter::root().child(1, u"Boots"_s));
    // Read straight after setNode, with no event loop in between, so the tab has to follow the
    // state at once. The summary's 7.5% is 3 / 40 from the summed figures, not the mean of 6.67%
    // and 10%.
    const QStringList lines = shownLines(*m_pane->termsView());
    // winter boots 2 clicks of 30 impressions for 1.20; the other terms 1, 10, 0.40.
    QCOMPARE(lines,
             (QStringList{u"winter boots|Phrase match|winter boots|None|2|30|6.67%|1.2|0|0|0"_s,
                          u"(other search terms)||||1|10|10%|0.4|0|0|0"_s,
                          u"Summary||||3|40|7.5%|1.6|0|0|0"_s}));
    QCOMPARE(
        m_pane->termsView()->table()->horizontalHeader()->model()->headerData(0, Qt::Horizontal),
        u"Search term"_s);
}

void TestSearchTermsView::keywordNodeWithWastedSwitch()
{
    m_state.setNode(keywordNode(u"running shoes"_s));
    SearchTermsView* view = m_pane->termsView();
    view->wastedSwitch()->setChecked(true);
    // Both terms of the keyword cost 2.00 without converting: all of its 4.00.
    QCOMPARE(shownLines(*view).size(), 3);
    auto* summary = child<QLabel>(*view, "wastedSummary");
    QCOMPARE(summary->text(),
             u"2 terms cost 4.00 without converting: 100% of the node's cost (4.00)."_s);
    // isHidden tells the label's own setting; isVisible would also be false while its window is
    // not shown.
    QVERIFY(!summary->isHidden());
    view->wastedSwitch()->setChecked(false);
    QVERIFY(summary->isHidden());
}

void TestSearchTermsView::sortKeepsSummaryLastAndCopiesTheBlock()
{
    SearchTermsView* view = m_pane->termsView();
    QTableView* table = view->table();
    // The bracket sorts before letters. By plain text Summary would come before winter boots, so
    // its last place shows that it is kept out of the sorting.
    table->sortByColumn(0, Qt::AscendingOrder); // by term
    QStringList lines = shownLines(*view);
    QVERIFY(lines.first().startsWith(u"(other search terms)|"_s));
    QVERIFY(lines.last().startsWith(u"Summary|"_s));
    // The summary's 32 clicks are the highest figure and would lead this order if it were sorted
    // with the terms.
    table->sortByColumn(4, Qt::DescendingOrder); // clicks, most first
    lines = shownLines(*view);
    QVERIFY(lines.first().startsWith(u"red running shoes|Exact match (close variant)|"_s));
    QVERIFY(lines.last().startsWith(u"Summary|"_s));
    // The first row's term and clicks, with the header, as tab-separated text.
    table->selectionModel()->select(table->model()->index(0, 0), QItemSelectionModel::Select);
    // Select adds this single cell to the first one; the columns between them stay out of the
    // copied text.
    table->selectionModel()->select(table->model()->index(0, 4), QItemSelectionModel::Select);
    table->setFocus();
    QTest::keySequence(table, QKeySequence::Copy);
    QCOMPARE(QGuiApplication::clipboard()->text(),
             u"Search term\tClicks\nred running shoes\t10\n"_s);
}

void TestSearchTermsView::negativesOfTheSelection()
{
    SearchTermsView* view = m_pane->termsView();
    QTableView* table = view->table();
    // Seven rows are selected but three lines come out: one term has two rows, cheap shoes is
    // excluded, and the other terms and the summary are no terms.
    table->selectAll();
    child<QPushButton>(*view, "copyNegativesButton")->click();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             u"[red running shoes]\n[red shoes]\n[winter boots]\n"_s);
    view->filterField()->setText(u"cheap"_s);
    table->selectAll();
    QCOMPARE(view->negativesText(), QString()); // excluded already
}

void TestSearchTermsView::exportIsTheCommandLinesCsv_data()
{
    QTest::addColumn<QString>("keyword"); // empty: the root
    QTest::addColumn<bool>("wasted");
    QTest::newRow("root") << QString() << false;
    QTest::newRow("root, wasted") << QString() << true;
    QTest::newRow("keyword") << u"red shoes"_s << false;
}

void TestSearchTermsView::exportIsTheCommandLinesCsv()
{
    QFETCH(QString, keyword);
    QFETCH(bool, wasted);
    QStringList args{u"--from"_s,     u"2026-05-01"_s, u"--to"_s,
                     u"2026-05-02"_s, u"--format"_s,   u"csv"_s};
    if (!keyword.isEmpty()) {
        m_state.setNode(keywordNode(keyword));
        args << QStringList{u"--campaign"_s, u"Shoes"_s,  u"--adgroup"_s, u"Group 1"_s,
                            u"--network"_s,  u"search"_s, u"--keyword"_s, keyword};
    }
    if (wasted)
        args << u"--wasted"_s;
    SearchTermsView* view = m_pane->termsView();
    view->wastedSwitch()->setChecked(wasted);
    const QString file = m_dir.filePath(u"terms.csv"_s);
    // Each data row writes to the same file name, so an export has to replace the longer one
    // before it.
    QVERIFY(view->exportCsv(file).ok());
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // Header and line end are checked first, since two empty outputs would pass the comparison
    // below.
    QVERIFY(bytes.startsWith("Search term,Match type,Keyword,Added/Excluded,Clicks,"));
    QVERIFY(bytes.endsWith("\r\n"));
    QCOMPARE(cli(args), bytes);
}

void TestSearchTermsView::commandLinePrintsNegatives()
{
    // Red shoes converted and is left out. Red running shoes is printed although its Exact row
    // converted, because its Broad row cost 2.00 without a conversion.
    QCOMPARE(cli({u"--from"_s, u"2026-05-01"_s, u"--to"_s, u"2026-05-02"_s, u"--wasted"_s,
                  u"--negatives"_s}),
             QByteArray("[red running shoes]\n[winter boots]\n"));
}

void TestSearchTermsView::commandLineGivesJson()
{
    const QJsonDocument json = QJsonDocument::fromJson(
        cli({u"--from"_s, u"2026-05-01"_s, u"--to"_s, u"2026-05-02"_s, u"--format"_s, u"json"_s}));
    QVERIFY(json.isObject());
    const QJsonObject o = json.object();
    QCOMPARE(o.value(u"days"_s).toObject().value(u"first"_s).toString(), u"2026-05-01"_s);
    const QJsonArray columns = o.value(u"columns"_s).toArray();
    QCOMPARE(columns.first().toString(), u"Search term"_s);
    // Every term row of both fixtures and the two groups' other search terms, summed by hand:
    // clicks 10+4+3+6+1+2+5+1, impressions 100+50+40+60+20+30+70+10, cost
    // 5+2+1.5+3+0.5+1.2+2.5+0.4.
    const QJsonObject summary = o.value(u"summary"_s).toObject();
    // The summary is keyed by column title, so the titles are taken from the columns array by
    // position.
    QCOMPARE(summary.value(columns[4].toString()).toDouble(), 32.0);
    QCOMPARE(summary.value(columns[5].toString()).toDouble(), 380.0);
    // Cost is a sum of fractions and is compared in whole hundredths, 16.10 as 1610.
    QCOMPARE(qRound(summary.value(columns[7].toString()).toDouble() * 100), 1610);
    // The rows are the tab's, in its order, names as texts and figures as numbers.
    const QStringList shown = shownLines(*m_pane->termsView());
    const QJsonArray rows = o.value(u"rows"_s).toArray();
    // The tab's last line is the summary, which the JSON holds apart from its rows: 7 lines
    // against 6 rows.
    QCOMPARE(rows.size(), shown.size() - 1);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QJsonObject row = rows[r].toObject();
        QCOMPARE(row.value(u"Search term"_s).toString(), shown[r].section(u'|', 0, 0));
        QVERIFY(row.value(u"Clicks"_s).isDouble());
    }
}

VENTAREL_TEST_MAIN(TestSearchTermsView, QApplication)

#include "tst_searchtermsview.moc"
