/*
 * Drives an import as a user would meet it, first with the waiting dialog frmWait alone, then
 * through frmMain::impRep with a file name set beforehand. When impRep returns the import is over,
 * so the tests then compare the recorded messages, the reportImported signal, the status bar and
 * the number of stored lines. What the waiting window shows has to be caught while impRep still
 * runs, by a timer started before it. Only tests that check exact totals empty the database first.
 */
#include "app/frmMain.h"
#include "import/frmWait.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "ui/Dialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(VENTAREL_FIXTURES "/") + QLatin1StringView(name);
}

// What the modal window showed while the import ran.
struct SeenWait
{
    QString className, title, label;
    // Keeps -1 when no waiting window was found, so the comparison with the expected maximum
    // fails.
    int maximum = -1;
};

// Call this before impRep, which blocks until the import is over. The zero timer can fire only
// once an event loop runs, and the modal window runs one, so the lambda finds that window open. It
// looks once, so later imports in the same test go unwatched, and seen must outlive the timer
// because it is held by reference.
void watchForWait(SeenWait& seen)
{
    QTimer::singleShot(0, [&seen] {
        QWidget* w = QApplication::activeModalWidget();
        if (auto* wait = qobject_cast<frmWait*>(w)) {
            seen.className = QString::fromLatin1(w->metaObject()->className());
            seen.title = w->windowTitle();
            seen.label = wait->Label1->text();
            seen.maximum = wait->pbWait->maximum();
        }
    });
}

} // namespace

class TestImpRep : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void waitWindowFillsAndClosesItself();
    void cancelledDialogChangesNothing();
    void parseErrorIsShown();
    void missingColumnsAreRefused();
    void importUnderWaitWindow();
    void csvDownloadsImport();
};

// Qt Test calls this before each test function, so no test sees settings saved by an earlier one.
void TestImpRep::init()
{
    Dialogs::setScripted(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
}

void TestImpRep::waitWindowFillsAndClosesItself()
{
    frmWait wait;
    QCOMPARE(wait.windowTitle(), QString());
    QCOMPARE(wait.Label1->text(), u"Please wait while the XML file is importing..."_s);
    QVERIFY(wait.findChildren<QAbstractButton*>().isEmpty());
    wait.init(0, 100);
    QCOMPARE(wait.pbWait->minimum(), 0);
    QCOMPARE(wait.pbWait->maximum(), 100);
    QCOMPARE(wait.pbWait->value(), 0);
    QList<int> barValues;
    bool visibleDuringJob = false;
    // The job runs inside exec, so visibility is read here; after exec the window has already
    // closed.
    wait.setJob([&] {
        visibleDuringJob = wait.isVisible();
        wait.reject(); // Escape does not stop an import
        for (int i = 0; i < 100; ++i) {
            wait.inc();
            // Read after each of the 100 steps, repainted or not, so index i holds what the bar
            // showed after step i + 1.
            barValues << wait.pbWait->value();
        }
    });
    QCOMPARE(wait.exec(), int(QDialog::Accepted));
    QVERIFY(visibleDuringJob);
    QVERIFY(!wait.isVisible());
    QCOMPARE(barValues.size(), 100);
    QCOMPARE(barValues.first(), 1); // the first line repaints
    QCOMPARE(barValues.at(2), 1);   // the third does not (k = 3)
    QCOMPARE(barValues.at(3), 4);
    // Repaints fall on steps 1, 4, 7 and so on. The 34th is step 1 + 33 * 3 = 100, so the bar ends
    // full.
    QCOMPARE(wait.pbWait->value(), 100);
    QCOMPARE(wait.progress().value(), 100);
}

void TestImpRep::cancelledDialogChangesNothing()
{
    frmMain w;
    QSignalSpy imported(&w, &frmMain::reportImported);
    Dialogs::setNextFileName(QString());
    w.impRep();
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(imported.count(), 0);
    QCOMPARE(w.ui.sbMain->currentMessage(), u"Done."_s);
}

void TestImpRep::parseErrorIsShown()
{
    frmMain w;
    // With this line the count before the import is at least 1, so a failed import that emptied
    // the table would be noticed.
    insertLine(*w.conn(), {{u"Campaign"_s, u"kept"_s}, {u"GoogleDate"_s, u"2007-01-01"_s}});
    const qint64 before = lineCount(*w.conn());
    QSignalSpy imported(&w, &frmMain::reportImported);
    Dialogs::setNextFileName(fixture("report-broken-attribute.xml"));
    w.impRep();
    QCOMPARE(Dialogs::shown().size(), 1);
    const Dialogs::Shown& m = Dialogs::shown().first();
    QCOMPARE(m.icon, Dialogs::Icon::Warning);
    QCOMPARE(m.title, u"Ventarel"_s);
    QVERIFY(m.text.startsWith(u"Your XML Document failed to loaddue the following error.\n"_s));
    QVERIFY(m.text.contains(u"\nLine #: 10\nLine Position: 28\n"_s));
    QVERIFY(m.text.endsWith(u"Document URL: "_s + fixture("report-broken-attribute.xml")));
    // A document that cannot be parsed gives no signal, unlike one with missing columns, which
    // gives one.
    QCOMPARE(imported.count(), 0);
    QCOMPARE(lineCount(*w.conn()), before);
}

void TestImpRep::missingColumnsAreRefused()
{
    frmMain w;
    QSignalSpy imported(&w, &frmMain::reportImported);
    const qint64 before = lineCount(*w.conn());
    Dialogs::setNextFileName(fixture("report-capitalised-column.xml"));
    w.impRep();
    QCOMPARE(Dialogs::shown().size(), 1);
    QCOMPARE(Dialogs::shown().first().title, u"Error"_s);
    QCOMPARE(Dialogs::shown().first().text,
             u"Cannot load the XML file due to missing some report columns."_s);
    QCOMPARE(imported.count(), 1); // the tree is rebuilt as after an import
    QCOMPARE(lineCount(*w.conn()), before);
}

void TestImpRep::importUnderWaitWindow()
{
    frmMain w;
    QVERIFY(cleanDatabase(*w.conn()).ok());
    QSignalSpy imported(&w, &frmMain::reportImported);
    SeenWait seen;
    watchForWait(seen);
    Dialogs::setNextFileName(fixture("report-refused-lines.xml"));
    w.impRep();
    QCOMPARE(seen.className, u"frmWait"_s);
    QCOMPARE(seen.title, QString());
    QCOMPARE(seen.label, u"Please wait while the XML file is importing..."_s);
    // The bar counts report lines here: 3 stored and 7 refused make 10.
    QCOMPARE(seen.maximum, 10);
    QCOMPARE(lineCount(*w.conn()), 3);
    QCOMPARE(imported.count(), 1);
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.startsWith(u"7 of the 10 lines of the report"_s));
    QVERIFY(Dialogs::shown().first().text.contains(u"\nLine 14: it has no \"campaign\" value."_s));
    QCOMPARE(w.ui.sbMain->currentMessage(),
             u"Imported report-refused-lines.xml: 3 lines stored, 0 already stored, 7 refused."_s);

    // Drops the refusal message, so the empty list checked next speaks for the second import
    // alone.
    Dialogs::clearShown();
    Dialogs::setNextFileName(fixture("report-quotes-and-markup.xml"));
    w.impRep();
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(w.ui.sbMain->currentMessage(),
             u"Imported report-quotes-and-markup.xml: 1 line stored, 0 already stored."_s);
    // The same file again finds its single line already stored, so the total stays at 3 + 1 = 4,
    // yet the signal still comes a third time.
    Dialogs::setNextFileName(fixture("report-quotes-and-markup.xml"));
    w.impRep();
    QCOMPARE(w.ui.sbMain->currentMessage(),
             u"Imported report-quotes-and-markup.xml: 0 lines stored, 1 already stored."_s);
    QCOMPARE(lineCount(*w.conn()), 4);
    QCOMPARE(imported.count(), 3);
}

void TestImpRep::csvDownloadsImport()
{
    frmMain w;
    QVERIFY(cleanDatabase(*w.conn()).ok());
    QSignalSpy imported(&w, &frmMain::reportImported);
    Dialogs::setNextFileName(fixture("csv/csv-utf16le-tab.csv"));
    w.impRep();
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(w.ui.sbMain->currentMessage(),
             u"Imported csv-utf16le-tab.csv: 2 lines stored, 0 already stored, in EUR."_s);
    Dialogs::setNextFileName(fixture("csv/csv-device-segments.csv"));
    w.impRep();
    QCOMPARE(w.ui.sbMain->currentMessage(),
             u"Imported csv-device-segments.csv: 3 lines stored, 0 already stored, 5 added to a "
             u"line of the same report."_s);
    QCOMPARE(lineCount(*w.conn()), 5);

    // A second currency in the same database is worth a warning.
    Dialogs::setNextFileName(fixture("csv/csv-usd.csv"));
    w.impRep();
    // The list was last seen empty after the first import, so a size of 1 also shows that the
    // second raised no message.
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY2(Dialogs::shown().first().text.contains(u"several currencies (EUR, USD)"_s),
             qPrintable(Dialogs::shown().first().text));

    // A refused download names its reason and stores nothing.
    Dialogs::clearShown();
    Dialogs::setNextFileName(fixture("csv/csv-no-day-several-days.csv"));
    w.impRep();
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.startsWith(
        u"This report covers several days but has no Day column"_s));
    // The USD file added one line to the 5, and the refused file none.
    QCOMPARE(lineCount(*w.conn()), 6);
    QCOMPARE(imported.count(), 3);
}

VENTAREL_TEST_MAIN(TestImpRep, QApplication)
#include "tst_impRep.moc"
