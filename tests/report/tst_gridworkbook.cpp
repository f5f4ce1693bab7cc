/*
 * Saves the grid as an Excel workbook, reads it back and checks what the cells hold. The data come
 * in once, through the command line program's import. After that shown() takes grid, comparison
 * and title from a browse state over that database, and written() saves them and returns the
 * sheet. The tests hold the sheet against the grid's own texts, against sums worked out by hand
 * and against the file the command line program writes for the same days.
 */
#include "core/db/DatabaseFile.h"
#include "core/report/GridWorkbook.h"
#include "core/stats/BrowseState.h"
#include "core/stats/FigureColumns.h"
#include "core/stats/GridCells.h"
#include "core/stats/NumberText.h"
#include "core/stats/StatGrid.h"
#include "support/TestMain.h"
#include "support/Workbook.h"

#include <SQLiteCpp/Database.h>

#include <QCoreApplication>
#include <QProcess>

using namespace Qt::StringLiterals;

// The grid's Excel workbook read back out of its zip: every cell against the grid's figure as
// a number, the formats, the bold and frozen rows, and the figures summed from the reports.
class TestGridWorkbook : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cellsAreTheGridsFigures_data();
    void cellsAreTheGridsFigures();
    void figuresSummedFromTheReports();
    void unknownFiguresStayDashes();
    void layoutOfTheSheet();
    void cliWritesTheWorkbook_data();
    void cliWritesTheWorkbook();
    void cliRefusesWithoutAFile();
    void failureNamesTheFile();

private:
    struct Shown
    {
        StatGrid grid;
        GridComparison comparison;
        GridWorkbook::Title title;
    };
    Shown shown(Comparison comparison);
    Sheet written(const Shown& s, Comparison comparison);
    int runCli(const QStringList& args, QByteArray* err = nullptr);

    // Declared before m_db and so destroyed after it: the database handle is gone before the
    // folder with its file is removed.
    QTemporaryDir m_dir;
    QString m_file;
    DatabasePtr m_db;
};

namespace {

// Counted from 0, below the title, the days and an empty row. Row r of a GridCells table stands in
// sheet row kHeaderRow + r.
constexpr int kHeaderRow = 3;
const DateSpan kMarch{QDate(2007, 3, 1), QDate(2007, 3, 31)};

QString fixture(const QString& name)
{
    return QStringLiteral(VENTAREL_FIXTURES) + u'/' + name;
}

// What a grid text is worth in a spreadsheet: a ratio in % as its fraction, a change in % of
// the other value as a fraction, a change in points as the points.
double expectedNumber(const QString& text, bool percent)
{
    QString digits = text;
    if (digits.endsWith(u" pt"_s))
        return digits.chopped(3).toDouble();
    if (digits.endsWith(u'%'))
        return digits.chopped(1).toDouble() / 100;
    // A ratio whose text has lost its % sign must not pass as a plain number: NaN equals nothing,
    // so the caller's comparison fails.
    return percent ? qQNaN() : digits.toDouble();
}

} // namespace

// The import runs in a separate process and has to finish with 0 before the file is opened here.
// If this function fails, Qt Test runs none of the tests, so they can rely on m_db.
void TestGridWorkbook::initTestCase()
{
    m_file = m_dir.filePath(u"two months.vtr"_s);
    QCOMPARE(runCli({u"import"_s, u"--db"_s, m_file,
                     fixture(u"report-february-and-march-thousands.xml"_s),
                     fixture(u"report-without-cost.xml"_s)}),
             0);
    m_db = openDatabaseFile(m_file).take();
}

TestGridWorkbook::Shown TestGridWorkbook::shown(Comparison comparison)
{
    BrowseState state;
    state.setDatabase(m_db.get(), m_file);
    state.setNode(NodeFilter::root());
    state.setDays(kMarch);
    state.setComparison(comparison);
    auto grid = state.grid();
    // The check macros return without a value, which a function with a result cannot do, so a
    // failed grid ends the program with its error.
    if (!grid)
        qFatal("%s", qPrintable(grid.error()));
    return {grid.value().table.grid(false), grid.value().comparison, GridWorkbook::titleOf(state)};
}

// The file name carries the comparison's number, so a repeated call writes the same file again.
// For Comparison::None a null pointer is passed, although s.comparison exists, and the sheet gets
// one column per figure.
Sheet TestGridWorkbook::written(const Shown& s, Comparison comparison)
{
    const QString path = m_dir.filePath(u"grid %1.xlsx"_s.arg(int(comparison)));
    const Status saved = GridWorkbook::save(
        path, s.grid, s.title, comparison == Comparison::None ? nullptr : &s.comparison);
    if (!saved)
        qWarning("%s", qPrintable(saved.error));
    return readSheet(path);
}

// Group and 12 figure columns make 13. A comparison adds the other period's value and the change
// beside each figure, 13 + 24 = 37, even if that period has no lines.
void TestGridWorkbook::cellsAreTheGridsFigures_data()
{
    QTest::addColumn<Comparison>("comparison");
    QTest::addColumn<int>("columns");
    QTest::newRow("March") << Comparison::None << 13;
    QTest::newRow("March against February") << Comparison::PreviousPeriod << 13 + 12 * 2;
    QTest::newRow("March against a year earlier, no lines then")
        << Comparison::YearEarlier << 13 + 12 * 2;
}

void TestGridWorkbook::cellsAreTheGridsFigures()
{
    QFETCH(Comparison, comparison);
    QFETCH(int, columns);
    const Shown s = shown(comparison);
    const Sheet sheet = written(s, comparison);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    const GridComparison* compared = comparison == Comparison::None ? nullptr : &s.comparison;
    const QList<int> rows = GridCells::figureRows(s.grid);
    const auto table = GridCells::table(s.grid, rows, GridCells::visibleColumns(s.grid), compared);
    QCOMPARE(table.constFirst().size(), columns);
    QCOMPARE(rows.size(), 4); // Gloves, Hats, Shoes and the summary

    // Each figure column, and with a comparison its other period's and change beside it.
    QList<int> gridColumnOf;
    // Maps a sheet column to its grid column. With a comparison, sheet columns 1, 2 and 3 lead to
    // the first figure and 4, 5 and 6 to the second; a column without a figure keeps one entry.
    for (int g : GridCells::visibleColumns(s.grid)) {
        gridColumnOf << g;
        if (compared && figureColumn(g))
            gridColumnOf << g << g;
    }
    QCOMPARE(gridColumnOf.size(), columns);
    int numbers = 0;
    for (int r = 0; r < table.size(); ++r) {
        for (int c = 0; c < table[r].size(); ++c) {
            const QString& text = table[r][c];
            const QString& header = table[0][c];
            const int gridColumn = gridColumnOf[c];
            const FigureColumn* f = figureColumn(gridColumn);
            const SheetCell* cell = sheet.at(kHeaderRow + r, c);
            const QString where =
                u"row %1 column %2 (%3): \"%4\""_s.arg(r).arg(c).arg(header, text);
            if (text.isEmpty()) {
                QVERIFY2(!cell, qPrintable(where));
                continue;
            }
            QVERIFY2(cell, qPrintable(where));
            if (r == 0 || !f || text == unknownFigureText()) {
                QVERIFY2(!cell->number, qPrintable(where));
                QCOMPARE(cell->text, text);
                continue;
            }
            QVERIFY2(cell->number, qPrintable(where));
            // The change of a ratio is in points and has no % sign, so the sign is demanded for
            // the ratio itself and the other period's ratio.
            const bool change = header.endsWith(u" change"_s);
            const double expected = expectedNumber(text, f->percent && !change);
            // qFuzzyCompare() is relative to the smaller value and does not work next to 0, so
            // both sides are raised by 1.
            QVERIFY2(qFuzzyCompare(*cell->number + 1, expected + 1),
                     qPrintable(where + u" holds %1"_s.arg(*cell->number, 0, 'g', 17)));
            ++numbers;
        }
    }
    // Guards against a loop that skips nearly everything. Without a comparison, 4 rows of 12
    // figures less the 8 dashes of Gloves leave at most 40 numbers, and more than 36 are asked
    // for.
    QVERIFY(numbers > 3 * 12);
}

void TestGridWorkbook::figuresSummedFromTheReports()
{
    // March: Shoes 1234 clicks and 370.20 cost, Hats 5 and 2.50, Gloves 6 + 4 without cost;
    // February: Shoes 40 and 10.00, Hats 2 and 0.80.
    const Shown s = shown(Comparison::PreviousPeriod);
    const Sheet sheet = written(s, Comparison::PreviousPeriod);
    const int summary = kHeaderRow + 4;
    QCOMPARE(sheet.at(summary, 0)->text, u"Summary"_s);
    QCOMPARE(*sheet.at(summary, 1)->number, 1234.0 + 5 + 6 + 4);
    QCOMPARE(*sheet.at(summary, 2)->number, 40.0 + 2);
    // 1207 / 42 is 28.738095..., which the cell holds rounded to four decimals, 28.7381.
    QCOMPARE(*sheet.at(summary, 3)->number, NumberText::roundHalfEven((1249.0 - 42) / 42, 4));
    const int cost = 1 + 4 * 3; // five figure columns before it, three cells each with Group
    QCOMPARE(sheet.at(kHeaderRow, cost)->text, u"Cost"_s);
    // Gloves has no known cost and adds nothing, yet the summary still shows a number, 372.70.
    QCOMPARE(*sheet.at(summary, cost)->number, 370.2 + 2.5);
    QCOMPARE(*sheet.at(summary, cost + 1)->number, 10.0 + 0.8);
    const int ctr = 1 + 2 * 3;
    QCOMPARE(sheet.at(kHeaderRow, ctr)->text, u"CTR"_s);
    // 1080 impressions and 42 clicks in February: 3.89 %, a ratio whose change is in points.
    QCOMPARE(*sheet.at(summary, ctr + 1)->number, 0.0389);
    QCOMPARE(sheet.at(summary, ctr + 1)->numberFormat, u"0.00%"_s);
    QVERIFY(sheet.at(summary, ctr + 2)->numberFormat.contains(u"\" pt\""_s));
}

void TestGridWorkbook::unknownFiguresStayDashes()
{
    // Gloves came from a report without cost: its cost is unknown, not 0.
    const Sheet sheet = written(shown(Comparison::None), Comparison::None);
    const int gloves = kHeaderRow + 1;
    QCOMPARE(sheet.at(gloves, 0)->text, u"Gloves"_s);
    // Without a comparison figure i stands in column 1 + i, so 4 is Avg.CPC, 5 Cost, 9 Avg.Pos and
    // 12 Transactions.
    for (int c : {4, 5, 6, 7, 8, 9, 11, 12}) {
        const SheetCell* cell = sheet.at(gloves, c);
        QVERIFY2(cell && !cell->number && cell->text == unknownFigureText(),
                 qPrintable(sheet.at(kHeaderRow, c)->text));
    }
    QCOMPARE(*sheet.at(gloves, 1)->number, 10.0);
    QCOMPARE(*sheet.at(gloves, 10)->number, 5.0); // its conversion value was carried
}

void TestGridWorkbook::layoutOfTheSheet()
{
    const Sheet sheet = written(shown(Comparison::PreviousPeriod), Comparison::PreviousPeriod);
    QCOMPARE(sheet.at(0, 0)->text, u"Campaign Summary"_s);
    QVERIFY(sheet.at(0, 0)->bold);
    // The compared period is as long as March and ends the day before it: 28 days of February and
    // 3 of January make 31.
    QCOMPARE(sheet.at(1, 0)->text, u"2007-03-01 to 2007-03-31 (compared with 2007-01-29 to "
                                   "2007-02-28)"_s);
    QVERIFY(!sheet.at(2, 0));

    // The header and the summary bold, the data rows not.
    for (int c = 0; c < 37; ++c) {
        QVERIFY(sheet.at(kHeaderRow, c)->bold);
        QVERIFY(sheet.at(kHeaderRow + 4, c)->bold);
    }
    QVERIFY(!sheet.at(kHeaderRow + 3, 0)->bold);
    QVERIFY(!sheet.at(kHeaderRow + 3, 1)->bold);

    // Counts, money with two decimals, ratios in %, changes with their sign.
    const int shoes = kHeaderRow + 3;
    // With a comparison figure i starts at column 1 + 3 * i, so column 1 is the clicks and column
    // 3 their change.
    QCOMPARE(sheet.at(shoes, 1)->numberFormat, u"#,##0"_s);
    QCOMPARE(sheet.at(shoes, 1 + 3 * 3)->numberFormat, u"#,##0.00"_s); // Avg.CPC
    QCOMPARE(sheet.at(shoes, 1 + 2 * 3)->numberFormat, u"0.00%"_s);    // CTR
    QCOMPARE(sheet.at(shoes, 1 + 8 * 3)->numberFormat, u"0.0"_s);      // Avg.Pos
    QCOMPARE(sheet.at(shoes, 3)->numberFormat, u"+0.00%;-0.00%;0.00%"_s);

    // The header row and the name column stay in view.
    const QList<int> panes = sheet.xml.named(u"pane"_s);
    QCOMPARE(panes.size(), 1);
    const auto& pane = sheet.xml.elements[panes.first()].attributes;
    QCOMPARE(pane.value(u"state"_s), u"frozen"_s);
    QCOMPARE(pane.value(u"xSplit"_s), u"1"_s);
    // ySplit counts rows from the top, so the header's index 3 means four frozen rows.
    QCOMPARE(pane.value(u"ySplit"_s), QString::number(kHeaderRow + 1));

    // Every column has a width of its own, wider for the longer captions.
    QHash<int, double> widths;
    // min is the first column an element covers, counted from 1. An element spanning several
    // columns would give one entry, and the count would fall short of 37.
    for (int col : sheet.xml.named(u"col"_s))
        widths.insert(sheet.xml.elements[col].attributes.value(u"min"_s).toInt(),
                      sheet.xml.elements[col].attributes.value(u"width"_s).toDouble());
    QCOMPARE(widths.size(), 37);
    QVERIFY(widths.value(37) > widths.value(2)); // "Transactions change" against 1249
    QVERIFY(widths.value(37) >= QStringLiteral("Transactions change").size());
}

void TestGridWorkbook::cliWritesTheWorkbook_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Comparison>("comparison");
    QTest::newRow("grid") << QStringList{} << Comparison::None;
    QTest::newRow("previous period")
        << QStringList{u"--compare"_s, u"previous"_s} << Comparison::PreviousPeriod;
}

void TestGridWorkbook::cliWritesTheWorkbook()
{
    QFETCH(QStringList, args);
    QFETCH(Comparison, comparison);
    const QString path = m_dir.filePath(u"cli.xlsx"_s);
    QCOMPARE(
        runCli(QStringList{u"stats"_s, u"--db"_s, m_file, u"--from"_s, u"2007-03-01"_s, u"--to"_s,
                           u"2007-03-31"_s, u"--format"_s, u"xlsx"_s, u"--output"_s, path} +
               args),
        0);
    const Sheet fromCli = readSheet(path);
    const Sheet fromLibrary = written(shown(comparison), comparison);
    QVERIFY2(fromCli.error.isEmpty(), qPrintable(fromCli.error));
    // Equal counts, together with each library cell being found below, leave no room for extra
    // cells in the program's file.
    QCOMPARE(fromCli.cells.size(), fromLibrary.cells.size());
    for (auto it = fromLibrary.cells.cbegin(); it != fromLibrary.cells.cend(); ++it) {
        const auto found = fromCli.cells.constFind(it.key());
        QVERIFY2(found != fromCli.cells.constEnd(), qPrintable(it.key()));
        const SheetCell* cli = &found.value();
        QCOMPARE(cli->text, it->text);
        QCOMPARE(cli->number, it->number);
        QCOMPARE(cli->numberFormat, it->numberFormat);
    }
}

// The xlsx format without --output and --output without the xlsx format are both refused with 64,
// and the second must not create the file it names.
void TestGridWorkbook::cliRefusesWithoutAFile()
{
    QByteArray err;
    QCOMPARE(
        runCli({u"stats"_s, u"--db"_s, m_file, u"--range"_s, u"all"_s, u"--format"_s, u"xlsx"_s},
               &err),
        64);
    QVERIFY2(err.contains("--output FILE"), err.constData());
    QCOMPARE(runCli({u"stats"_s, u"--db"_s, m_file, u"--range"_s, u"all"_s, u"--output"_s,
                     m_dir.filePath(u"x.txt"_s)},
                    &err),
             64);
    QVERIFY(!QFile::exists(m_dir.filePath(u"x.txt"_s)));
}

void TestGridWorkbook::failureNamesTheFile()
{
    const Shown s = shown(Comparison::None);
    const QString missing = m_dir.filePath(u"no such folder/grid.xlsx"_s);
    const Status failed = GridWorkbook::save(missing, s.grid, s.title);
    QVERIFY(!failed);
    QVERIFY2(failed.error.contains(missing), qPrintable(failed.error));

    // Nothing is left behind by a failed write.
    QVERIFY(!QFileInfo::exists(m_dir.filePath(u"no such folder"_s)));
}

// Returns the exit code, or -1 if the program did not start or ran longer than 60 seconds. A
// caller that passes err examines the error text itself; otherwise it is logged when the code is
// not 0.
int TestGridWorkbook::runCli(const QStringList& args, QByteArray* err)
{
    QProcess p;
    p.start(QStringLiteral(VENTAREL_CLI), args);
    if (!p.waitForFinished(60000))
        return -1;
    const QByteArray stderrText = p.readAllStandardError();
    if (err)
        *err = stderrText;
    else if (p.exitCode() != 0)
        qWarning("%s", stderrText.constData());
    return p.exitCode();
}

VENTAREL_TEST_MAIN(TestGridWorkbook, QCoreApplication)
#include "tst_gridworkbook.moc"
