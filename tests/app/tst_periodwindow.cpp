/*
 * Imports CSV fixtures through a MainWindow over a fresh database and checks how a report that
 * covers a period, without single days, is listed, counted and noted. init() stores the database
 * path in the settings before a window exists, and each test then constructs its window on that.
 * importFile() feeds the import action, and the results are read from the widgets, the status bar
 * and the period table. The clock stands at 10 June 2026, on which the proposed days depend.
 */
#include "core/chart/Clock.h"
#include "core/settings/Settings.h"
#include "gui/app/MainWindow.h"
#include "gui/app/ReportPeriodDialog.h"
#include "gui/ui/Dialogs.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

// Reports without days in the window: their period in the range list, the grid's figures of
// it, the notes beside the grid and the chart, and the days asked for an "All time" download.
class TestPeriodWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void reportPeriodInOneClick();
    void allTimeAsksItsDays();

private:
    static void importFile(MainWindow& w, const char* name);
    static QString summaryClicks(const MainWindow& w);

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/csv/") + QLatin1StringView(name);
}

// Counts the lines of the whole table, not of one report, so the expected numbers add up over the
// imports of a test.
long long periodLineCount(SQLite::Database& db)
{
    return db.execAndGet("SELECT count(*) FROM tblGooglePeriods").getInt64();
}

} // namespace

void TestPeriodWindow::init()
{
    Dialogs::setScripted(true);
    Dialogs::clearShown();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    const QString file = m_dir->filePath(u"periods.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    // Must come before a MainWindow is constructed, since the tests import into its database
    // without opening one themselves.
    Settings::setKeyValue(u"dbfname"_s, file);
    Clock::setNow(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
}

// The clock is set for the whole process, so the fixed time would otherwise outlast the test.
void TestPeriodWindow::cleanup()
{
    Clock::setNow(QDateTime());
}

// The file name has to be set before the trigger, because the import action takes it in place of a
// file dialog's answer.
void TestPeriodWindow::importFile(MainWindow& w, const char* name)
{
    Dialogs::setNextFileName(fixture(name));
    trigger(w, "importAction");
}

// Finds the row whose first column reads "Summary" and returns its second column. Without such a
// row the result is empty, which cannot be mistaken for a count of "0".
QString TestPeriodWindow::summaryClicks(const MainWindow& w)
{
    const QAbstractItemModel* m = child<QTableView>(w, "statsView")->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, 0).data().toString() == u"Summary"_s)
            return m->index(r, 1).data().toString();
    }
    return {};
}

void TestPeriodWindow::reportPeriodInOneClick()
{
    MainWindow w;
    w.show();
    importFile(w, "csv-period-may-1-8.csv");
    QCOMPARE(w.statusBar()->currentMessage(),
             u"Imported csv-period-may-1-8.csv: 3 lines stored, 0 already stored, as a report "
             u"without days (1 May – 8 May 2026)."_s);

    auto* range = child<QComboBox>(w, "rangeCombo");
    // findText() gives -1 for a missing entry, and setting that index would merely clear the
    // selection, so it is checked first.
    const int entry = range->findText(u"Report: 1 May – 8 May 2026"_s);
    QVERIFY(entry >= 0);
    range->setCurrentIndex(entry);
    QCOMPARE(child<QDateEdit>(w, "startEdit")->date(), QDate(2026, 5, 1));
    QCOMPARE(child<QDateEdit>(w, "endEdit")->date(), QDate(2026, 5, 8));
    // 50 + 20 + 9 clicks of the report's three keywords.
    QCOMPARE(summaryClicks(w), u"79"_s);
    auto* outside = child<QLabel>(w, "periodNote");
    auto* chartNote = child<QLabel>(w, "chartNote");
    // isHidden() asks for the label's own state, whereas isVisible() also depends on its parents
    // being shown.
    QVERIFY(outside->isHidden());
    QVERIFY(!chartNote->isHidden());
    QCOMPARE(chartNote->text(), u"Not on the chart: the figures of 1 report without days."_s);

    // A range from 2 May holds the report in part: nothing of it counts, and the note says so.
    child<QDateEdit>(w, "startEdit")->setDate(QDate(2026, 5, 2));
    // Editing a date moves the list from the report's entry to Custom.
    QCOMPARE(range->currentIndex(), 5); // Custom
    // The figures cannot be split by day: with 1 May outside the range, the 79 clicks drop to 0
    // and not to a share.
    QCOMPARE(summaryClicks(w), u"0"_s);
    QVERIFY(!outside->isHidden());
    QCOMPARE(outside->text(), u"1 report without days (1 May – 8 May 2026) lies partly outside "
                              u"this range and is not counted."_s);
    // Nothing of the report is counted now, so the chart lacks nothing the grid shows and its note
    // goes.
    QVERIFY(chartNote->isHidden());
}

void TestPeriodWindow::allTimeAsksItsDays()
{
    MainWindow w;
    importFile(w, "csv-period-may-1-8.csv");

    // Cancelled, the report is not stored and the status line says why.
    QTimer::singleShot(0, [] {
        // Runs inside the modal dialog the next import opens; without it that import would wait
        // for an answer.
        if (auto* d = qobject_cast<ReportPeriodDialog*>(QApplication::activeModalWidget()))
            d->reject();
    });
    importFile(w, "csv-period-all-time.csv");
    QCOMPARE(periodLineCount(*w.database()), 3);
    QCOMPARE(w.statusBar()->currentMessage(),
             u"csv-period-all-time.csv was not imported: no days were chosen for its \"All "
             u"time\" figures."_s);

    // Proposed: the first day the database holds to the import day.
    ReportPeriod proposed;
    // Capturing the local by reference works because importFile() returns only after the dialog
    // has closed, while the local still exists.
    QTimer::singleShot(0, [&proposed] {
        auto* d = qobject_cast<ReportPeriodDialog*>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Taken before the edit below, so it keeps what the dialog offered: from 1 May, the start
        // of the first report, to 10 June, the clock's day.
        proposed = d->period();
        child<QDateEdit>(*d, "periodFirstEdit")->setDate(QDate(2026, 1, 1));
        d->accept();
    });
    importFile(w, "csv-period-all-time.csv");
    QCOMPARE(proposed.first, QDate(2026, 5, 1));
    QCOMPARE(proposed.last, QDate(2026, 6, 10));
    // The 3 lines of the first report plus the 1 stored now; the cancelled import added none.
    QCOMPARE(periodLineCount(*w.database()), 4);
    QCOMPARE(w.statusBar()->currentMessage(),
             u"Imported csv-period-all-time.csv: 1 line stored, 0 already stored, as a report "
             u"without days (1 Jan – 10 Jun 2026)."_s);
    QVERIFY(child<QComboBox>(w, "rangeCombo")->findText(u"Report: 1 Jan – 10 Jun 2026"_s) >= 0);
}

VENTAREL_TEST_MAIN(TestPeriodWindow, QApplication)
#include "tst_periodwindow.moc"
