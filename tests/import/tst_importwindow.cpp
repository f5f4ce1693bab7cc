/*
 * Drives report imports through MainWindow and ImportProgressDialog, with the file choice and the
 * message boxes scripted through Dialogs. A typical test names the next file, triggers
 * importAction and then reads the boxes shown, the status bar, the line count and the
 * reportImported signal. The modal windows run inside that trigger call, so whatever has to look
 * at them or answer them is put on a timer beforehand. The first three tests use the progress
 * window alone: its job runs on a worker thread and waits on a semaphore while the window's own
 * thread takes a reading.
 */
#include "core/db/DatabaseFile.h"
#include "core/settings/Folders.h"
#include "gui/app/MainWindow.h"
#include "gui/app/ReportNamesDialog.h"
#include "gui/import/ImportProgressDialog.h"
#include "gui/ui/Dialogs.h"
#include "support/ReportGenerator.h"
#include "support/TableContents.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QThread>

#include <QStatusBar>
#include <QTimer>
#include <atomic>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/") + QLatin1StringView(name);
}

// What the modal window showed while the import ran.
struct SeenWait
{
    // The defaults match no real wait window, so a window that never came up fails the
    // comparisons.
    QString className, title, label;
    int maximum = -1;
};

// Call this before the import is triggered. The timer can fire only once an event loop runs, which
// is the one of the modal wait window. The caller's struct is held by reference and must outlive
// that moment.
void watchForWait(SeenWait& seen)
{
    // A single shot sees one import; a second import in the same test needs another call.
    QTimer::singleShot(0, [&seen] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* wait = qobject_cast<ImportProgressDialog*>(w)) {
            seen.className = QString::fromLatin1(w->metaObject()->className());
            seen.title = w->windowTitle();
            seen.label = child<QLabel>(*wait, "waitLabel")->text();
            seen.maximum = child<QProgressBar>(*wait, "progressBar")->maximum();
        }
    });
}

// What the names dialog offered, and the names it was then given.
struct SeenNames
{
    // Stays false when no names dialog was up as the timer fired, which tells "never asked" from
    // "asked with empty lists".
    bool shown = false;
    QString question;
    QStringList campaigns, adgroups; // the items listed
    QString suggestedCampaign, suggestedAdgroup;
    // Read before anything is typed, so it tells whether the suggested names alone are enough to
    // go on.
    bool okBeforeTyping = false;
};

QStringList items(const QComboBox& combo)
{
    QStringList all;
    for (int i = 0; i < combo.count(); ++i)
        all << combo.itemText(i);
    return all;
}

// Answers the names dialog when it shows: types the campaign and ad group, then OK; Cancel
// when campaign is empty.
void answerNames(SeenNames& seen, const QString& campaign, const QString& adgroup)
{
    // Queued before the import starts, because the dialog blocks the caller until it is answered.
    // The names are copied into the lambda, while seen is a reference and has to live until the
    // dialog has closed.
    QTimer::singleShot(0, [&seen, campaign, adgroup] {
        auto* dialog = qobject_cast<ReportNamesDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen.shown = true;
        seen.question = child<QLabel>(*dialog, "questionLabel")->text();
        auto* campaignCombo = child<QComboBox>(*dialog, "campaignCombo");
        // Only asked when the report has no Ad group column either.
        auto* adgroupCombo = dialog->findChild<QComboBox*>(u"adgroupCombo"_s);
        // The suggestions and the state of OK are recorded before the fields are filled in below,
        // since typing changes both.
        auto* ok = child<QDialogButtonBox>(*dialog, "buttons")->button(QDialogButtonBox::Ok);
        seen.campaigns = items(*campaignCombo);
        seen.suggestedCampaign = campaignCombo->currentText();
        if (adgroupCombo)
            seen.suggestedAdgroup = adgroupCombo->currentText();
        seen.okBeforeTyping = ok->isEnabled();
        // Rejecting comes after the recording, so a cancelled dialog still leaves its question and
        // suggestions in seen.
        if (campaign.isEmpty()) {
            dialog->reject();
            return;
        }
        // The campaign has to be set before the ad groups are read, because their list follows it:
        // with "Boots" chosen it holds "Group 1".
        campaignCombo->setCurrentText(campaign);
        if (adgroupCombo) {
            seen.adgroups = items(*adgroupCombo); // the ad groups of the campaign chosen
            adgroupCombo->setCurrentText(adgroup);
        }
        ok->click();
    });
}

} // namespace

class TestImpRep : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void waitWindowFillsAndClosesItself();
    void storingAfterTheLastStepShowsBusy();
    void barMovesWhileTheLinesAreStored();
    void cancelTakesTheReportBack();
    void cancelledDialogChangesNothing();
    void csvImportNamesItsKind();
    void searchTermsReportSaysTermsStored();
    void parseErrorIsShown();
    void missingColumnsAreRefused();
    void importUnderWaitWindow();
    void importIntoDatabaseKeptInMemory();
    void csvDownloadsImport();
    void csvWithoutCampaignAsksForIt();
    void cancelledNamesImportNothing();
};

// Qt Test runs this before every test function, so no test starts with settings that an earlier
// one saved.
void TestImpRep::init()
{
    // With scripting on, the tests hand over the file name in advance and read the message boxes
    // back from a list, so nobody has to click.
    Dialogs::setScripted(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
}

// Runs a job of 100 steps and checks the whole life of the window: it opens for the job, refuses
// to be dismissed, follows the steps and closes itself as accepted.
void TestImpRep::waitWindowFillsAndClosesItself()
{
    ImportProgressDialog wait;
    auto* bar = child<QProgressBar>(wait, "progressBar");
    QCOMPARE(wait.windowTitle(), QString());
    QCOMPARE(child<QLabel>(wait, "waitLabel")->text(),
             u"Please wait while the XML file is importing..."_s);
    // Unless setCancellable was called the window offers no button at all.
    QVERIFY(wait.findChildren<QAbstractButton*>().isEmpty());
    wait.setRange(0, 100);
    QCOMPARE(bar->minimum(), 0);
    QCOMPARE(bar->maximum(), 100);
    QCOMPARE(bar->value(), 0);
    // Collects the values the bar really took, which are fewer than the steps reported.
    QList<int> barValues;
    connect(bar, &QProgressBar::valueChanged, this, [&](int v) { barValues << v; });
    // Written during the job and read after it on the window's thread; onWorker is set from the
    // worker itself, hence the atomics.
    std::atomic<bool> visibleDuringJob = false;
    std::atomic<bool> onWorker = false;
    QSemaphore escapeTried;
    // The job is given a function that takes the step reached, counted from the start and not as
    // an increment.
    wait.setJob([&](const std::function<void(int64_t)>& advanceTo) {
        onWorker = QThread::currentThread() != wait.thread();
        // Escape does not stop an import; the window's thread answers it while the job runs.
        QMetaObject::invokeMethod(&wait, [&] {
            visibleDuringJob = wait.isVisible();
            wait.reject();
            escapeTried.release();
        });
        // Holds the job until the window has handled the reject. Without the wait the job could
        // finish first, and the test would no longer show that a running import survives Escape.
        escapeTried.acquire();
        for (int i = 1; i <= 100; ++i)
            advanceTo(i);
    });
    QCOMPARE(wait.exec(), int(QDialog::Accepted));
    QVERIFY(onWorker);
    QVERIFY(visibleDuringJob);
    QVERIFY(!wait.isVisible());
    // The bar moves on the progress schedule: after the first line, then every third (k = 3).
    QCOMPARE(barValues.size(), 34);
    // The steps that repaint are 1, 4, 7 and so on up to 1 + 33 × 3 = 100. That makes 34 changes,
    // and the last one falls on the maximum.
    QCOMPARE(barValues.first(), 1); // the first line repaints
    QCOMPARE(barValues.at(1), 4);   // the second and third do not
    QCOMPARE(barValues.last(), 100);
    QCOMPARE(bar->value(), 100);
    QCOMPARE(wait.progress().value(), 100);
}

// After the last byte is read the import still stores the lines and their sums; the bar must not
// sit full as if nothing were happening.
void TestImpRep::storingAfterTheLastStepShowsBusy()
{
    ImportProgressDialog wait;
    auto* bar = child<QProgressBar>(wait, "progressBar");
    auto* note = child<QLabel>(wait, "finishingLabel");
    wait.setRange(0, 1000);
    wait.setFinishingText(u"Storing the lines"_s);
    // Two readings of the window, one in the middle of the range and one at its end. The -1 fails
    // the comparison if a reading was never taken.
    struct Seen
    {
        bool noteShown = false;
        int barMaximum = -1;
    } midway, atEnd;
    QSemaphore looked;
    // Called on the worker, but widgets may be read only on their own thread, so the reading is
    // posted there. The acquire keeps the job at this step until the reading is taken; otherwise
    // the job could move on and the reading would show a later state.
    const auto lookAt = [&](Seen& seen) {
        QMetaObject::invokeMethod(&wait, [&] {
            seen = {note->isVisible(), bar->maximum()};
            looked.release();
        });
        looked.acquire();
    };
    wait.setJob([&](const std::function<void(int64_t)>& advanceTo) {
        advanceTo(500);
        lookAt(midway);
        // 999 to 1000 is off the repaint schedule of a 1000-step range.
        advanceTo(999);
        // Reaching the maximum has to switch the bar by itself: with 1000 steps the last scheduled
        // repaint is at 991 and the next would be at 1024.
        advanceTo(1000);
        lookAt(atEnd);
    });
    QCOMPARE(wait.exec(), int(QDialog::Accepted));
    QVERIFY(!midway.noteShown);
    // Halfway through, the bar still has the range it was given and the note is hidden.
    QCOMPARE(midway.barMaximum, 1000);
    QVERIFY(atEnd.noteShown);
    QCOMPARE(note->text(), u"Storing the lines"_s);
    QCOMPARE(atEnd.barMaximum, 0); // busy
}

// A large report is mostly stored after its last line was read: the bar starts again for the
// lines stored, and turns busy only for the sums.
void TestImpRep::barMovesWhileTheLinesAreStored()
{
    ImportProgressDialog wait;
    wait.setCancellable();
    auto* bar = child<QProgressBar>(wait, "progressBar");
    auto* note = child<QLabel>(wait, "finishingLabel");
    wait.setRange(0, 1000);
    wait.setFinishingText(u"Storing the lines"_s);
    // Taken on the window's thread before the job starts; the job then reports the stored lines
    // through it from the worker.
    const ImportWatch watch = wait.watch();
    QList<std::pair<int, int>> seen; // the bar's value and maximum
    QSemaphore looked;
    // Waits for the window's thread after every report, so that seen gets one entry for each of
    // the three amounts, in order.
    const auto lookAt = [&] {
        QMetaObject::invokeMethod(&wait, [&] {
            seen.append({bar->value(), bar->maximum()});
            looked.release();
        });
        looked.acquire();
    };
    wait.setJob([&](const std::function<void(int64_t)>& advanceTo) {
        // Ends the reading part, so the amounts stored that follow must replace the range of 1000
        // with one of 10000.
        advanceTo(1000);
        // The first two amounts lie below the total and move the bar. The third equals it, and
        // that turns the bar busy.
        for (int64_t stored : {4096, 8192, 10000}) {
            watch.storing(stored, 10000);
            lookAt();
        }
    });
    QCOMPARE(wait.exec(), int(QDialog::Accepted));
    // Then busy: a bar of range 0 to 0 holds no value (-1).
    QCOMPARE(seen, (QList<std::pair<int, int>>{{4096, 10000}, {8192, 10000}, {-1, 0}}));
    QCOMPARE(note->text(), u"Storing the lines"_s);
    // Being cancellable is not yet being cancelled: without a click the request stays unset.
    QVERIFY(!wait.cancelRequested());
}

// Cancels an import and checks that the database is left exactly as it was, table by table, and
// can be written again.
void TestImpRep::cancelTakesTheReportBack()
{
    MainWindow w;
    // Three lines are imported first, so that taking back the second report can be told from
    // emptying the database.
    Dialogs::setNextFileName(fixture("report-refused-lines.xml"));
    trigger(w, "importAction");
    // The first import reported its refused lines in a box; dropping it lets the later check
    // demand that cancelling shows none.
    Dialogs::clearShown();
    const QString file = fileOf(*w.database());
    const auto before = tableContents(*w.database());
    // The text for a table starts with its number of rows, so this confirms that the 3 lines are
    // there before the comparison relies on them.
    QVERIFY(before.value(u"tblGoogleDays"_s).startsWith(u"3 "_s));
    ReportShape shape;
    shape.lines = 5000;
    const QString report = QFileInfo(file).absolutePath() + u"/many lines.xml"_s;
    QVERIFY(generateReport(report, shape).lines > 0);

    // Another connection holds the file's write lock, so the import waits at its start until
    // Cancel has been pressed.
    SQLite::Database holder(file.toStdString(), SQLite::OPEN_READWRITE);
    // In SQLite an immediate transaction takes the write lock at once, without waiting for a first
    // write.
    holder.exec("BEGIN IMMEDIATE");
    struct
    {
        bool buttonShown = false;
        QString noteAfterCancel;
    } seen;
    QTimer press;
    // Fires again and again while the import runs its event loop, since the wait window may not be
    // up at the first tick. Ticks that find no visible wait window do nothing.
    connect(&press, &QTimer::timeout, [&] {
        auto* wait = qobject_cast<ImportProgressDialog*>(QApplication::activeModalWidget());
        if (!wait || !wait->isVisible())
            return;
        // Stopped before the click, so the steps below run once; a second ROLLBACK would find no
        // transaction and throw.
        press.stop();
        auto* cancel = child<QPushButton>(*wait, "cancelButton");
        seen.buttonShown = cancel->isVisible() && cancel->isEnabled();
        cancel->click();
        // Read straight after the click, so the window must change its note at once and not when
        // the worker gets round to stopping.
        seen.noteAfterCancel = child<QLabel>(*wait, "finishingLabel")->text();
        // Releases the lock only after the click, so the import goes on with the cancel request
        // already made.
        holder.exec("ROLLBACK");
    });
    press.start(0);
    // Returns when the import is over; the timer above does its work inside this call.
    w.importReportFile(report);
    QVERIFY(seen.buttonShown);
    QCOMPARE(seen.noteAfterCancel, u"Cancelling: everything stored so far is taken back..."_s);
    QCOMPARE(w.statusBar()->currentMessage(), u"Nothing of many lines.xml was stored."_s);
    // Cancelling is the user's own choice and is told in the status bar alone, not in a box.
    QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shown().value(0).text));
    QCOMPARE(tableContents(*w.database()), before);
    QVERIFY(w.isWritable());
}

// An empty file name stands for a file dialog that was cancelled. No import starts, so there is no
// box and no signal.
void TestImpRep::cancelledDialogChangesNothing()
{
    MainWindow w;
    QSignalSpy imported(&w, &MainWindow::reportImported);
    Dialogs::setNextFileName(QString());
    trigger(w, "importAction");
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(imported.count(), 0);
    QCOMPARE(w.statusBar()->currentMessage(), u"Done."_s);
}

// A file that is not well-formed XML is refused as a whole: one warning gives the place of the
// error, and neither the line count nor the signal count moves.
void TestImpRep::parseErrorIsShown()
{
    MainWindow w;
    // Puts a line in the database, so that an import which wrongly cleared it would show in the
    // count.
    insertLine(*w.database(), {{u"Campaign"_s, u"kept"_s}, {u"GoogleDate"_s, u"2007-01-01"_s}});
    const qint64 before = lineCount(*w.database());
    QSignalSpy imported(&w, &MainWindow::reportImported);
    Dialogs::setNextFileName(fixture("report-broken-attribute.xml"));
    trigger(w, "importAction");
    QCOMPARE(Dialogs::shown().size(), 1);
    const Dialogs::Shown& m = Dialogs::shown().first();
    QCOMPARE(m.icon, Dialogs::Icon::Warning);
    QCOMPARE(m.title, u"Ventarel"_s);
    QVERIFY(m.text.startsWith(u"Your XML Document failed to loaddue the following error.\n"_s));
    QVERIFY(m.text.contains(u"\nLine #: 10\nLine Position: 28\n"_s));
    QVERIFY(m.text.endsWith(u"Document URL: "_s + fixture("report-broken-attribute.xml")));
    QCOMPARE(imported.count(), 0);
    QCOMPARE(lineCount(*w.database()), before);
}

// A readable report without the needed columns stores nothing either, yet it does emit
// reportImported once, unlike the broken file in parseErrorIsShown.
void TestImpRep::missingColumnsAreRefused()
{
    MainWindow w;
    QSignalSpy imported(&w, &MainWindow::reportImported);
    const qint64 before = lineCount(*w.database());
    Dialogs::setNextFileName(fixture("report-capitalised-column.xml"));
    trigger(w, "importAction");
    QCOMPARE(Dialogs::shown().size(), 1);
    QCOMPARE(Dialogs::shown().first().title, u"Error"_s);
    QCOMPARE(Dialogs::shown().first().text,
             u"Cannot load the XML file due to missing some report columns."_s);
    QCOMPARE(imported.count(), 1); // the tree is rebuilt as after an import
    QCOMPARE(lineCount(*w.database()), before);
}

// The wait window takes the file's kind into its text: the same action says CSV here and XML in
// importUnderWaitWindow.
void TestImpRep::csvImportNamesItsKind()
{
    MainWindow w;
    QVERIFY(cleanDatabase(*w.database()).ok());
    SeenWait seen;
    watchForWait(seen);
    Dialogs::setNextFileName(fixture("csv/csv-device-segments.csv"));
    trigger(w, "importAction");
    QCOMPARE(seen.label, u"Please wait while the CSV file is importing..."_s);
    QCOMPARE(lineCount(*w.database()), 3);
}

// Search terms are counted as terms in the status bar and do not show up in lineCount, which stays
// 0 although 8 were stored.
void TestImpRep::searchTermsReportSaysTermsStored()
{
    MainWindow w;
    QVERIFY(cleanDatabase(*w.database()).ok());
    Dialogs::setNextFileName(fixture("csv/csv-terms-two-keywords-other-per-group.csv"));
    trigger(w, "importAction");
    QCOMPARE(w.statusBar()->currentMessage(),
             u"Imported csv-terms-two-keywords-other-per-group.csv: search terms report: 8 terms "
             u"stored, in USD."_s);
    QCOMPARE(lineCount(*w.database()), 0); // no keyword line
    QVERIFY(Dialogs::shown().isEmpty());
}

// Three imports in one window: a report with refused lines, a clean one, and the clean one again.
void TestImpRep::importUnderWaitWindow()
{
    MainWindow w;
    // The counts below are absolute, so they need an empty database to start from.
    QVERIFY(cleanDatabase(*w.database()).ok());
    QSignalSpy imported(&w, &MainWindow::reportImported);
    SeenWait seen;
    watchForWait(seen);
    Dialogs::setNextFileName(fixture("report-refused-lines.xml"));
    trigger(w, "importAction");
    QCOMPARE(seen.className, u"ImportProgressDialog"_s);
    QCOMPARE(seen.title, QString());
    QCOMPARE(seen.label, u"Please wait while the XML file is importing..."_s);
    // The bar runs over the report's bytes.
    QCOMPARE(seen.maximum, QFileInfo(fixture("report-refused-lines.xml")).size());
    QCOMPARE(lineCount(*w.database()), 3);
    QCOMPARE(imported.count(), 1);
    // All refusals of a report share one box: 7 of its 10 lines were refused and the other 3
    // stored.
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.startsWith(u"7 of the 10 lines of the report"_s));
    QVERIFY(Dialogs::shown().first().text.contains(u"\nLine 14: it has no \"campaign\" value."_s));
    QCOMPARE(w.statusBar()->currentMessage(),
             u"Imported report-refused-lines.xml: 3 lines stored, 0 already stored, 7 refused."_s);

    Dialogs::clearShown();
    Dialogs::setNextFileName(fixture("report-quotes-and-markup.xml"));
    trigger(w, "importAction");
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(w.statusBar()->currentMessage(),
             u"Imported report-quotes-and-markup.xml: 1 line stored, 0 already stored."_s);
    // The same file again stores no second copy; its line is counted as already stored.
    Dialogs::setNextFileName(fixture("report-quotes-and-markup.xml"));
    trigger(w, "importAction");
    QCOMPARE(w.statusBar()->currentMessage(),
             u"Imported report-quotes-and-markup.xml: 0 lines stored, 1 already stored."_s);
    // 3 + 1 + 0 lines. The signal came three times, so it is sent even when an import adds nothing
    // new.
    QCOMPARE(lineCount(*w.database()), 4);
    QCOMPARE(imported.count(), 3);
}

void TestImpRep::importIntoDatabaseKeptInMemory()
{
    // A file where the data folder should be: the window runs on a database in memory, which
    // the import's worker cannot open a second time and so writes through the window's own.
    const QString blocker = Folders::initDataFolder() + u"/Ventarel"_s;
    // A folder left by earlier tests has to go before a file can take its name; removeRecursively
    // also returns true when there is no such folder.
    QVERIFY(QDir(blocker).removeRecursively());
    QVERIFY(QDir().mkpath(Folders::initDataFolder()));
    QFile file(blocker);
    // Opening for writing creates the file, and being there is all it has to do.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    {
        // The window lives in its own block, so it is gone before the blocking file is removed.
        MainWindow w;
        QVERIFY(!Dialogs::shown().isEmpty());
        QVERIFY(Dialogs::shown().last().text.contains(u"in memory only"_s));
        QCOMPARE(lineCount(*w.database()), 0);
        // No file to name in the title.
        QCOMPARE(w.windowTitle(), u"Ventarel"_s);
        // Drops the notice about the database in memory, which was shown as the window opened.
        Dialogs::clearShown();
        Dialogs::setNextFileName(fixture("report-refused-lines.xml"));
        trigger(w, "importAction");
        QCOMPARE(lineCount(*w.database()), 3);
        // The message is the same as for a database on disk, so the user sees no difference
        // between the two ways of writing.
        QCOMPARE(
            w.statusBar()->currentMessage(),
            u"Imported report-refused-lines.xml: 3 lines stored, 0 already stored, 7 refused."_s);
    }
    // Frees the name, so that a later window can have its data folder again.
    QVERIFY(QFile::remove(blocker));
}

// Imports CSV downloads one after another into the same database; the later checks build on the
// lines and the currency left by the earlier ones.
void TestImpRep::csvDownloadsImport()
{
    MainWindow w;
    QVERIFY(cleanDatabase(*w.database()).ok());
    QSignalSpy imported(&w, &MainWindow::reportImported);
    Dialogs::setNextFileName(fixture("csv/csv-utf16le-tab.csv"));
    trigger(w, "importAction");
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(w.statusBar()->currentMessage(),
             u"Imported csv-utf16le-tab.csv: 2 lines stored, 0 already stored, in EUR."_s);
    Dialogs::setNextFileName(fixture("csv/csv-device-segments.csv"));
    trigger(w, "importAction");
    QCOMPARE(w.statusBar()->currentMessage(),
             u"Imported csv-device-segments.csv: 3 lines stored, 0 already stored, 5 added to a "
             u"line of the same report."_s);
    // 2 + 3 lines. The 5 that were added to a line of the same report make no lines of their own.
    QCOMPARE(lineCount(*w.database()), 5);

    // A second currency in the same database is worth a warning.
    Dialogs::setNextFileName(fixture("csv/csv-usd.csv"));
    trigger(w, "importAction");
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY2(Dialogs::shown().first().text.contains(u"several currencies (EUR, USD)"_s),
             qPrintable(Dialogs::shown().first().text));

    // A refused download names its reason and stores nothing.
    Dialogs::clearShown();
    Dialogs::setNextFileName(fixture("csv/csv-no-day-no-period.csv"));
    trigger(w, "importAction");
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(
        u"has no Day column and names its days neither in a date line, nor in its title"_s));
    // The USD report added one line to the 5, and the refused download none. The signal count of 3
    // leaves the refused one out as well.
    QCOMPARE(lineCount(*w.database()), 6);
    QCOMPARE(imported.count(), 3);
}

// A report downloaded from inside an ad group names neither campaign nor ad group, so the user is
// asked. The second import of the same file checks that the answer is remembered and that its
// lines are recognised.
void TestImpRep::csvWithoutCampaignAsksForIt()
{
    MainWindow w;
    QVERIFY(cleanDatabase(*w.database()).ok());
    // These two reports supply the campaigns that the dialog can offer later: 1 + 2 lines under
    // two campaign names.
    for (const char* f : {"csv/csv-usd.csv", "csv/csv-utf16le-tab.csv"}) {
        Dialogs::setNextFileName(fixture(f));
        trigger(w, "importAction");
    }
    QCOMPARE(lineCount(*w.database()), 3);
    // The two reports have different currencies and so raised a warning that is not the subject
    // here.
    Dialogs::clearShown();

    SeenNames seen;
    // "Boots" is a campaign already stored, while "Roses" is a new ad group, so a name outside the
    // list must be accepted too.
    answerNames(seen, u"Boots"_s, u"Roses"_s);
    Dialogs::setNextFileName(fixture("csv/csv-title-date-2016.csv"));
    trigger(w, "importAction");
    QVERIFY(seen.shown);
    QCOMPARE(seen.question, u"The report \"csv-title-date-2016.csv\" has no Campaign and Ad group "
                            u"columns: it was downloaded from inside one ad group. Which campaign "
                            u"and ad group do its keywords belong to?"_s);
    QCOMPARE(seen.campaigns, (QStringList{u"Boots"_s, u"Straße & Café"_s}));
    QCOMPARE(seen.adgroups, QStringList{u"Group 1"_s});
    QVERIFY(!seen.okBeforeTyping); // nothing to suggest yet
    QCOMPARE(w.statusBar()->currentMessage(),
             u"Imported csv-title-date-2016.csv: 2 lines stored, 0 already stored."_s);
    // The report's figures, under the names given: 6 + 9 impressions, 2 + 1 clicks.
    SQLite::Statement q(*w.database(), "SELECT sum(Impressions), sum(Clicks), sum(cost) FROM "
                                       "tblGoogleDays WHERE Campaign = 'Boots' AND "
                                       "Adgroup = 'Roses'");
    // A sum without grouping always gives one row, so the values have to be compared as well:
    // lines stored under other names would leave NULL sums, read as 0.
    QVERIFY(q.executeStep());
    QCOMPARE(q.getColumn(0).getInt64(), 15);
    QCOMPARE(q.getColumn(1).getInt64(), 3);
    QCOMPARE(q.getColumn(2).getInt64(), 1720000);
    // The statement was stepped to its row but not to its end. Resetting it ends its read before
    // the next import writes.
    q.reset();

    // The same file again: the names given last time are suggested.
    SeenNames again;
    // The same names are given again; other names would make these different lines, and they would
    // not count as already stored.
    answerNames(again, u"Boots"_s, u"Roses"_s);
    Dialogs::setNextFileName(fixture("csv/csv-title-date-2016.csv"));
    trigger(w, "importAction");
    QCOMPARE(again.suggestedCampaign, u"Boots"_s);
    QCOMPARE(again.suggestedAdgroup, u"Roses"_s);
    QVERIFY(again.okBeforeTyping);
    // "Roses" is in the list now because the first import stored lines under it.
    QCOMPARE(again.adgroups, (QStringList{u"Group 1"_s, u"Roses"_s}));
    QCOMPARE(w.statusBar()->currentMessage(),
             u"Imported csv-title-date-2016.csv: 0 lines stored, 2 already stored."_s);
    // 3 lines from the first two reports and 2 from this one, unchanged by the repeat.
    QCOMPARE(lineCount(*w.database()), 5);
    // Nothing was refused; the two currencies of the first reports are all there is to say.
    for (const Dialogs::Shown& m : Dialogs::shown())
        QVERIFY2(m.text.contains(u"several currencies"_s), qPrintable(m.text));
}

// Cancelling the question ends the import before anything is stored: no lines, no signal and no
// box.
void TestImpRep::cancelledNamesImportNothing()
{
    MainWindow w;
    QVERIFY(cleanDatabase(*w.database()).ok());
    QSignalSpy imported(&w, &MainWindow::reportImported);
    SeenNames seen;
    // An empty campaign makes answerNames press Cancel.
    answerNames(seen, QString(), QString());
    Dialogs::setNextFileName(fixture("csv/csv-no-campaign-column.csv"));
    trigger(w, "importAction");
    QVERIFY(seen.shown);
    // The report has its Ad group column: only the campaign is asked.
    QVERIFY(seen.question.endsWith(u"Which campaign do its keywords belong to?"_s));
    QCOMPARE(lineCount(*w.database()), 0);
    QCOMPARE(imported.count(), 0);
    QVERIFY(Dialogs::shown().isEmpty());
}

// Needs a QApplication because the tests create widgets.
VENTAREL_TEST_MAIN(TestImpRep, QApplication)
#include "tst_importwindow.moc"
