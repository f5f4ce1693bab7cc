/*
 * Drives a real MainWindow over database files on disk, from start-up through new, open, import
 * and clean to closing. The window picks its file while it is constructed, from the dbfname
 * setting or else the default path, so a case that needs a certain file stores the setting first.
 * Dialogs run scripted: a case presets the file name or answer, triggers an action by its object
 * name, then reads the messages recorded in Dialogs::shown(). Results are checked in the window,
 * in the settings and in the file itself.
 */
#include "core/db/CleanClose.h"
#include "core/db/Schema.h"
#include "core/settings/Folders.h"
#include "core/settings/Settings.h"
#include "gui/app/AboutDialog.h"
#include "gui/app/MainWindow.h"
#include "gui/ui/Dialogs.h"
#include "support/DamagedCopy.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// The whole content, for comparing a file before and after a step. A file that cannot be opened
// gives the same empty array as an empty file.
QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstStartCreatesDefaultDatabase();
    void menusAndToolbar();
    void unusableStoredDatabaseFallsBackToDefault();
    void newDatabase();
    void newDatabaseReplacesOpenFile();
    void openRefusesNonVentarelFiles_data();
    void openRefusesNonVentarelFiles();
    void openSwitchesDatabase();
    void accessFollowsTheFile_data();
    void accessFollowsTheFile();
    void importRefusesAFileDamagedSinceItsOpen();
    void cleanStandsBelowASeparator();
    void cleanAsksFirst_data();
    void cleanAsksFirst();
    void statusBarSaysWhatWasDone_data();
    void statusBarSaysWhatWasDone();
    void closeReleasesDatabase();
    void aboutBoxClosesWithOk();

private:
    QString makeDatabase(const QString& name, int lines);
    // Working folder of the running test function, set by init() before makeDatabase() can use it.
    QString m_dir;
};

void TestMainWindow::init()
{
    Dialogs::setScripted(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    s.sync();
    // The folder is named after the test function, so the rows of one function share it and find
    // the files that earlier rows left there.
    m_dir = qEnvironmentVariable("HOME") + u"/work-"_s +
            QString::fromLatin1(QTest::currentTestFunction());
    QDir().mkpath(m_dir);
}

// Makes a database in the case's folder and gives its path, or an empty string if it cannot be
// created. Each line gets its own campaign, c0, c1 and c2 for three, so that no two are alike. The
// connection ends with the method, before a window opens the file.
QString TestMainWindow::makeDatabase(const QString& name, int lines)
{
    const QString file = m_dir + u'/' + name;
    if (!createDatabaseFile(file).ok())
        return {};
    auto db = openDatabaseFile(file).take();
    for (int i = 0; i < lines; ++i)
        insertLine(*db, {{u"Campaign"_s, u"c%1"_s.arg(i)}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    return file;
}

void TestMainWindow::firstStartCreatesDefaultDatabase()
{
    const QString expected = Folders::defaultDbPath(Folders::initDataFolder());
    // An earlier case may have left the default database behind; without it the window has to
    // create one, and does so without a message.
    QFile::remove(expected);
    MainWindow w;
    QCOMPARE(w.windowTitle(), u"Ventarel.vtr - Ventarel"_s);
    QCOMPARE(w.dbPath(), expected);
    QCOMPARE(w.dbName(), u"Ventarel"_s);
    QVERIFY(QFile::exists(expected));
    QVERIFY(w.database() != nullptr);
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(w.statusBar()->currentMessage(), u"Done."_s);
    QCOMPARE(child<QLabel>(w, "summaryLabel")->text(), u"Campaign Summary"_s);
}

void TestMainWindow::menusAndToolbar()
{
    MainWindow w;
    QStringList menus;
    // Flattens the menu bar to one list: each menu's title, then its entries. A separator has no
    // text and appears as the empty string before Clean; an entry's own submenu is not entered.
    for (QAction* a : w.menuBar()->actions()) {
        menus << a->text();
        for (QAction* item : a->menu()->actions())
            menus << item->text();
    }
    QCOMPARE(menus,
             (QStringList{u"&File"_s, u"&New Database"_s, u"&Open Database"_s,
                          u"&Recent Databases"_s, u"&Print"_s, u"&Import Report"_s, u"&Export"_s,
                          u"Export as &PDF..."_s, u"Export &Grid as CSV..."_s, u"Export Grid as Exce&l..."_s, u"E&xit"_s,
                          u"&Tools"_s, u"&Options"_s, QString(), u"&Clean Database"_s, u"&Help"_s,
                          u"&User Guide"_s, u"&Keyboard Shortcuts"_s, u"About..."_s}));
    // The tool bar runs the menu's own report commands, under short captions.
    QStringList captions;
    const QList<QAction*> buttons = child<QToolBar>(w, "toolBar")->actions();
    for (QAction* a : buttons)
        captions << a->iconText();
    QCOMPARE(captions, (QStringList{u"Import  "_s, u"Export  "_s, u"Print    "_s}));
    // Compares pointers, not texts: the tool bar must hold the very actions the window has under
    // these names, so that disabling one affects its menu entry and its button alike.
    QCOMPARE(buttons,
             (QList<QAction*>{child<QAction>(w, "importAction"), child<QAction>(w, "exportAction"),
                              child<QAction>(w, "printAction")}));
    QCOMPARE(child<QAction>(w, "newAction")->shortcut(), QKeySequence(QKeySequence::New));
    QCOMPARE(child<QAction>(w, "openAction")->shortcut(), QKeySequence(QKeySequence::Open));
    QCOMPARE(child<QAction>(w, "printAction")->shortcut(), QKeySequence(QKeySequence::Print));
    for (const char* name : {"treePane", "statsPane", "chartPane", "tree", "statsView", "startEdit",
                             "endEdit", "rangeCombo", "chartView", "metricCombo", "groupCombo"})
        QVERIFY2(w.findChild<QWidget*>(QLatin1StringView(name)), name);
}

void TestMainWindow::unusableStoredDatabaseFallsBackToDefault()
{
    const QString missing = m_dir + u"/gone.vtr"_s;
    // The setting names a file that does not exist. The window must say so once, with the path,
    // and then open the default database rather than stay without one.
    Settings::setKeyValue(u"dbfname"_s, missing);
    MainWindow w;
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(missing));
    QCOMPARE(w.dbName(), u"Ventarel"_s);
    QCOMPARE(w.dbPath(), Folders::defaultDbPath(Folders::initDataFolder()));
    QVERIFY(w.database() != nullptr);
}

void TestMainWindow::newDatabase()
{
    MainWindow w;
    const QString before = w.dbPath();
    // An empty name stands for a cancelled dialog, which must leave the open database alone.
    Dialogs::setNextFileName(QString());
    trigger(w, "newAction");
    QCOMPARE(w.dbPath(), before);

    // Spaces around the name are dropped and the missing suffix is added: "fresh" between blanks
    // becomes fresh.vtr.
    Dialogs::setNextFileName(u"  "_s + m_dir + u"/fresh  "_s);
    trigger(w, "newAction");
    const QString created = m_dir + u"/fresh.vtr"_s;
    QCOMPARE(w.dbPath(), created);
    QCOMPARE(w.dbName(), u"fresh"_s);
    QCOMPARE(Settings::text(u"dbfname"_s), created);
    QVERIFY(QFile::exists(created));
    QCOMPARE(lineCount(*w.database()), 0);

    // An existing file, confirmed in the dialog, is replaced by an empty database.
    const QString existing = makeDatabase(u"full.vtr"_s, 3);
    Dialogs::setNextFileName(existing);
    trigger(w, "newAction");
    QCOMPARE(w.dbPath(), existing);
    QCOMPARE(lineCount(*w.database()), 0);

    // A folder that does not exist: a message, and the open database stays.
    Dialogs::setNextFileName(m_dir + u"/missing/x.vtr"_s);
    trigger(w, "newAction");
    QCOMPARE(w.dbPath(), existing);
    // The setting must change only once the new database is open; otherwise the next start would
    // look for a file that was not made.
    QCOMPARE(Settings::text(u"dbfname"_s), existing);
    QVERIFY(Dialogs::shown().last().text.contains(u"missing/x.vtr"_s));
    QVERIFY(w.database() != nullptr);
}

void TestMainWindow::newDatabaseReplacesOpenFile()
{
    const QString file = makeDatabase(u"current.vtr"_s, 2);
    Settings::setKeyValue(u"dbfname"_s, file);
    MainWindow w;
    QCOMPARE(lineCount(*w.database()), 2);
    // The chosen file is the one the window has open, so its own connection must not stand in the
    // way of the replacement. The count going from 2 to 0 under the same path shows that the file
    // was really replaced.
    Dialogs::setNextFileName(file);
    trigger(w, "newAction");
    QCOMPARE(w.dbPath(), file);
    QCOMPARE(lineCount(*w.database()), 0);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestMainWindow::openRefusesNonVentarelFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << u"text"_s;
    QTest::newRow("empty") << u"empty"_s;
    QTest::newRow("other sqlite") << u"sqlite"_s;
}

void TestMainWindow::openRefusesNonVentarelFiles()
{
    QFETCH(QString, kind);
    const QString current = makeDatabase(u"current.vtr"_s, 1);
    Settings::setKeyValue(u"dbfname"_s, current);
    MainWindow w;
    const QString bad = m_dir + u"/bad-"_s + kind + u".vtr"_s;
    // The three kinds fail for different reasons. Text is no SQLite file at all, the empty file is
    // one that SQLite itself would accept as a new database, and the third is a sound SQLite
    // database with a foreign table, which only a look at its schema can tell apart.
    if (kind == u"sqlite"_s) {
        SQLite::Database other(bad.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE t (x)");
    } else {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == u"text"_s)
            f.write("hello, this is not a database\n");
    }
    Dialogs::setNextFileName(bad);
    trigger(w, "openAction");
    // One message that names the file, and nothing else changes: path, name, setting and the
    // single stored line are those of the database open before.
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(bad));
    QCOMPARE(w.dbPath(), current);
    QCOMPARE(w.dbName(), u"current"_s);
    QCOMPARE(Settings::text(u"dbfname"_s), current);
    QCOMPARE(lineCount(*w.database()), 1);
}

void TestMainWindow::accessFollowsTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("warning"); // the start of the one message shown, or none
    QTest::newRow("left by Ventarel: used at once") << u"clean"_s << true << QString();
    QTest::newRow("written behind Ventarel's back: checked, then writable")
        << u"changed"_s << true << QString();
    QTest::newRow("a changed byte in the identity index: refused by the check, read-only")
        << u"index changed"_s << false << u"FILE is damaged: row 1 missing from index "_s;
    QTest::newRow("a read-only file: browsed, not written") << u"read-only"_s << false << QString();
}

void TestMainWindow::accessFollowsTheFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, writable);
    QFETCH(QString, warning);
    const QString current = makeDatabase(u"current.vtr"_s, 1);
    Settings::setKeyValue(u"dbfname"_s, current);
    MainWindow w;
    const QString file = m_dir + u"/shown.vtr"_s;
    QVERIFY(createDatabaseFile(file).ok());
    // Writing a line after the file was created makes its clean-close record out of date. The
    // clean row skips this and keeps a file without lines.
    if (kind != u"clean"_s) {
        auto db = openDatabaseFile(file).take();
        insertLine(*db, {{u"Campaign"_s, u"Boots"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    }
    // Changes the text in the index alone, so the table still says Boots and the two disagree. It
    // needs the line inserted above, which is the row 1 of the expected warning.
    if (kind == u"index changed"_s)
        QVERIFY(changeIndexText(file, "ixGoogleDaysIdentity", "Boots"));
    if (kind == u"read-only"_s)
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner));
    // Confirms the starting point: only the untouched file matches its record, so the others
    // cannot be taken as clean.
    QCOMPARE(CleanClose::matches(file), kind == u"clean"_s);
    const QByteArray before = bytesOf(file);
    Dialogs::clearShown();
    // What the window shows while a progress window checks the file.
    struct
    {
        // The strings stay empty unless the timer finds a modal window. The flag starts as true,
        // so that finding it false later proves it was read during the check.
        QString dialog, title;
        bool importEnabled = true;
    } during;
    // The lambda refers to locals of this method, so the timer must not outlive them; as a local
    // itself it is destroyed first.
    QTimer watch; // gone with this row, whether it fired or not
    watch.setSingleShot(true);
    connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget())
            during = {modal->objectName(), w.windowTitle(),
                      child<QAction>(w, "importAction")->isEnabled()};
    });
    watch.start(0);
    QVERIFY(w.switchTo(file));
    // The read-only file does not match its record either, yet no check is expected for it, as it
    // will not be written in any case.
    const bool checked = kind == u"changed"_s || kind == u"index changed"_s;
    QCOMPARE(during.dialog, checked ? u"checkProgressDialog"_s : QString());
    if (checked) {
        // During the check the window already bears the new file's name but treats it as
        // read-only, so no import can start before the result is known.
        QCOMPARE(during.title, u"shown.vtr (read-only) - Ventarel"_s);
        QVERIFY(!during.importEnabled);
    }

    QCOMPARE(w.dbPath(), file);
    QCOMPARE(w.isWritable(), writable);
    QCOMPARE(child<QAction>(w, "importAction")->isEnabled(), writable);
    QCOMPARE(child<QAction>(w, "cleanAction")->isEnabled(), writable);
    QCOMPARE(w.windowTitle(),
             writable ? u"shown.vtr - Ventarel"_s : u"shown.vtr (read-only) - Ventarel"_s);
    if (warning.isEmpty()) {
        QCOMPARE(Dialogs::shown().size(), 0);
    } else {
        QCOMPARE(Dialogs::shown().size(), 1);
        // FILE in the table stands for the path, which is known only at run time. Just the start
        // is compared, up to where the index is named.
        QVERIFY2(Dialogs::shown().first().text.startsWith(warning.replace(u"FILE"_s, file)),
                 qPrintable(Dialogs::shown().first().text));
    }
    // A file the check passed is recorded, so that its next open needs no check.
    QCOMPARE(CleanClose::matches(file), writable);
    if (kind != u"read-only"_s && kind != u"clean"_s)
        QCOMPARE(lineCount(*w.database()), 1);
    if (writable)
        return;
    // A report dropped on the window or named at start-up is refused as Import is.
    Dialogs::clearShown();
    w.importReportFile(QStringLiteral(VENTAREL_FIXTURES "/csv/csv-usd.csv"));
    QCOMPARE(Dialogs::shown().size(), 1);
    // The refusal must come before any write: the file is byte for byte what it was before it was
    // opened.
    QCOMPARE(bytesOf(file), before);
}

void TestMainWindow::importRefusesAFileDamagedSinceItsOpen()
{
    const QString file = m_dir + u"/shown.vtr"_s;
    QVERIFY(createDatabaseFile(file).ok());
    {
        auto db = openDatabaseFile(file).take();
        insertLine(*db, {{u"Campaign"_s, u"Boots"_s},
                         {u"GoogleDate"_s, u"2026-04-01"_s},
                         {u"AdwordsTyp"_s, u"Search Only"_s}});
    }
    // Done after the block above has closed its connection. The record now matches the file, so
    // the window opens it as writable without a check, and the damage that follows can be found
    // only by the import.
    CleanClose::take(file); // as an import would have left it
    Settings::setKeyValue(u"dbfname"_s, file);
    MainWindow w;
    QVERIFY(w.isWritable());
    // Another program changes the index while the window has the file open.
    QVERIFY(changeIndexText(file, "ixGoogleDaysIdentity", "Boots"));
    // Taken after the damage, so that the comparison below shows what the import did to the file
    // and not what the change to the index did.
    const QByteArray before = bytesOf(file);
    Dialogs::clearShown();
    w.importReportFile(QStringLiteral(VENTAREL_FIXTURES "/csv/csv-usd.csv"));
    QVERIFY(!Dialogs::shown().isEmpty());
    QVERIFY2(Dialogs::shown().first().text.startsWith(file + u" is damaged: "_s),
             qPrintable(Dialogs::shown().first().text));
    QCOMPARE(bytesOf(file), before);
    // Finding the damage takes away write access for the rest of the session with this file, so a
    // second import cannot be started from the menu.
    QVERIFY(!w.isWritable());
    QVERIFY(!child<QAction>(w, "importAction")->isEnabled());
}

void TestMainWindow::openSwitchesDatabase()
{
    MainWindow w;
    const QString other = makeDatabase(u"other.vtr"_s, 4);
    // Cancelled first, then given a path with a blank on each side, which is trimmed before the
    // file is opened.
    Dialogs::setNextFileName(QString());
    trigger(w, "openAction");
    QCOMPARE(w.dbName(), u"Ventarel"_s);
    Dialogs::setNextFileName(u" "_s + other + u" "_s);
    trigger(w, "openAction");
    QCOMPARE(w.dbPath(), other);
    QCOMPARE(w.dbName(), u"other"_s);
    QCOMPARE(Settings::text(u"dbfname"_s), other);
    QCOMPARE(lineCount(*w.database()), 4);
    // The next start opens it again.
    MainWindow again;
    // The second window gets the path from the setting alone, which shows that opening a file
    // stores it at once.
    QCOMPARE(again.dbPath(), other);
}

void TestMainWindow::cleanStandsBelowASeparator()
{
    MainWindow w;
    const QList<QAction*> tools = child<QMenu>(w, "toolsMenu")->actions();
    QCOMPARE(tools.size(), 3);
    QCOMPARE(tools[0]->objectName(), u"optionsAction"_s);
    QVERIFY(tools[1]->isSeparator());
    QCOMPARE(tools[2]->objectName(), u"cleanAction"_s);
}

void TestMainWindow::cleanAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("linesLeft");
    // Only Yes erases, taking the three lines to none; No and Cancel both leave all three. The
    // buttons travel through the table as int and are cast back where the answer is preset.
    QTest::newRow("yes") << int(QMessageBox::Yes) << 0;
    QTest::newRow("no") << int(QMessageBox::No) << 3;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << 3;
}

void TestMainWindow::cleanAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, linesLeft);
    const QString file = makeDatabase(u"clean.vtr"_s, 3);
    Settings::setKeyValue(u"dbfname"_s, file);
    MainWindow w;
    Dialogs::setNextAnswer(static_cast<Dialogs::Button>(answer));
    trigger(w, "cleanAction");
    QCOMPARE(Dialogs::shown().size(), 1);
    const Dialogs::Shown& asked = Dialogs::shown().first();
    QCOMPARE(asked.title, u"Delete all the data"_s);
    QCOMPARE(asked.text, u"Are you sure you want to erase all of the database contents?\n\n"
                         u"Every line stored in %1 is deleted; this cannot be undone."_s.arg(
                             QDir::toNativeSeparators(file)));
    QCOMPARE(asked.icon, Dialogs::Icon::Critical);
    // With No as the default, pressing Enter without reading erases nothing.
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(lineCount(*w.database()), linesLeft);
    // Cleaning deletes the lines, not the file.
    QVERIFY(QFile::exists(file));
}

void TestMainWindow::statusBarSaysWhatWasDone_data()
{
    // Kept as bytes because trigger() takes the action's name as a plain C string.
    QTest::addColumn<QByteArray>("action");
    QTest::addColumn<QString>("file"); // the file chosen in the dialog
    QTest::addColumn<QString>("message");
    QTest::newRow("new") << "newAction"_ba << u"fresh.vtr"_s << u"Created fresh.vtr."_s;
    QTest::newRow("open") << "openAction"_ba << u"other.vtr"_s << u"Opened other.vtr."_s;
    QTest::newRow("clean") << "cleanAction"_ba << QString()
                           << u"Erased every line of current.vtr."_s;
}

void TestMainWindow::statusBarSaysWhatWasDone()
{
    QFETCH(QByteArray, action);
    QFETCH(QString, file);
    QFETCH(QString, message);
    Settings::setKeyValue(u"dbfname"_s, makeDatabase(u"current.vtr"_s, 2));
    makeDatabase(u"other.vtr"_s, 1);
    MainWindow w;
    // What an import said before is no longer true afterwards.
    w.statusBar()->showMessage(u"Imported r.xml: 2 lines stored, 0 already stored."_s);
    if (!file.isEmpty())
        Dialogs::setNextFileName(m_dir + u'/' + file);
    // Needed by the clean row, whose question would otherwise not be answered with Yes.
    Dialogs::setNextAnswer(QMessageBox::Yes);
    trigger(w, action.constData());
    QCOMPARE(w.statusBar()->currentMessage(), message);
    // Passing over a menu's entries leaves the message standing.
    QStatusTipEvent overAMenu{QString()};
    // Qt sends a status tip event with an empty text when the pointer reaches a menu entry without
    // a tip. QMainWindow would show that text by default and so wipe the message.
    QApplication::sendEvent(&w, &overAMenu);
    QCOMPARE(w.statusBar()->currentMessage(), message);
    QVERIFY(Dialogs::shown().size() <= 1); // Clean's question only
}

void TestMainWindow::closeReleasesDatabase()
{
    MainWindow w;
    w.show();
    QVERIFY(w.database() != nullptr);
    trigger(w, "exitAction");
    // The window object outlives its closing here, so the database must be let go by the close
    // itself and not by the destructor. Closing without the Exit action, as the second window
    // does, has to give the same result.
    QVERIFY(w.database() == nullptr);
    QVERIFY(!w.isVisible());

    MainWindow other;
    other.show();
    other.close();
    QVERIFY(other.database() == nullptr);
}

void TestMainWindow::aboutBoxClosesWithOk()
{
    MainWindow w;
    // Set inside the timer's lambda. The check at the end fails if the box never came up, in which
    // case none of the checks in the lambda would have run.
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        QVERIFY(about);
        seen = true;
        QCOMPARE(about->windowTitle(), u"About Ventarel"_s);
        QCOMPARE(child<QLabel>(*about, "nameLabel")->text(), u"Ventarel"_s);
        QVERIFY(child<QLabel>(*about, "nameLabel")->font().bold());
        auto* ok = child<QPushButton>(*about, "okButton");
        QCOMPARE(ok->text(), u"&OK"_s);
        QVERIFY(ok->isDefault());
        // The click has to close the box, as the trigger below returns only then.
        ok->click();
    });
    trigger(w, "aboutAction");
    QVERIFY(seen);
}

VENTAREL_TEST_MAIN(TestMainWindow, QApplication)
#include "tst_mainwindow.moc"
