/*
 * Checks how a program start is understood and carried out: from arguments to a StartupRequest,
 * from a named file to its kind, and from there to the database the main window has open and the
 * message the user gets. Each test but the icon check runs once per row of its table. Before each
 * run, init clears the recorded dialogs and the settings and makes a folder for the test's files.
 * One test starts the real program as a child process; the others call the code directly.
 */
#include "core/db/CleanClose.h"
#include "core/db/DatabaseFile.h"
#include "core/settings/CommandLine.h"
#include "core/settings/Folders.h"
#include "core/settings/Preferences.h"
#include "core/settings/Settings.h"
#include "gui/app/AppIcon.h"
#include "gui/app/MainWindow.h"
#include "gui/app/StartupFile.h"
#include "gui/ui/Dialogs.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <SQLiteCpp/Database.h>

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>

using namespace Qt::StringLiterals;

using Action = StartupRequest::Action;
// Qt Test stores table cells as QVariant, so both enums must be known to the meta-type system
// before addColumn and QFETCH can carry them.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(StartupFileKind)

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every row of every test, and fills a test's table from the slot of
    // the same name ending in _data.
    void init();
    void parse_data();
    void parse();
    void fileKind_data();
    void fileKind();
    void programAnswersWithoutDisplay_data();
    void programAnswersWithoutDisplay();
    void startupFile_data();
    void startupFile();
    void startupDatabaseOpensAlone_data();
    void startupDatabaseOpensAlone();
    void iconHasDesktopSizes();

private:
    QString m_dir;
};

void TestCommandLine::init()
{
    Dialogs::setScripted(true);
    // startupFile expects exactly one dialog for a refused file, so those of an earlier row must
    // not linger in the list.
    Dialogs::clearShown();
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    // startupFile expects dbfname to be unset unless its row switches databases, so nothing an
    // earlier row stored may remain.
    s.clear();
    s.sync();
    // The test's name and the row's tag, with blanks turned into hyphens, keep the rows apart: the
    // row "missing file" of startupFile works in cmd-startupFile-missing-file. A test without a
    // table has no tag, and its folder name ends in the hyphen.
    m_dir = qEnvironmentVariable("HOME") + u"/cmd-"_s +
            QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
            QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
    QDir().mkpath(m_dir);
}

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("textHas");

    // The expected path is built from the current folder, so the row holds wherever the test is
    // started.
    const QString here = QDir::currentPath();
    QTest::newRow("nothing") << QStringList{} << Action::Run << QString() << QString();
    QTest::newRow("relative file made absolute")
        << QStringList{u"clients/acme.vtr"_s} << Action::Run << here + u"/clients/acme.vtr"_s
        << QString();
    QTest::newRow("absolute file")
        << QStringList{u"/data/june.xml"_s} << Action::Run << u"/data/june.xml"_s << QString();
    QTest::newRow("--help") << QStringList{u"--help"_s} << Action::ShowHelp << QString()
                            << u"Usage: ventarel [options] [FILE]"_s;
    // The file column is empty although a.vtr is given: asking for help drops the file, even when
    // it comes first.
    QTest::newRow("-h wins over a file")
        << QStringList{u"a.vtr"_s, u"-h"_s} << Action::ShowHelp << QString() << u"--version"_s;
    // Adjacent literals are joined before the suffix applies, so the version macro has to expand
    // to a string literal, not to a variable.
    QTest::newRow("--version") << QStringList{u"--version"_s} << Action::ShowVersion << QString()
                               << u"Ventarel " VENTAREL_VERSION "\n"_s;
    QTest::newRow("-v") << QStringList{u"-v"_s} << Action::ShowVersion << QString()
                        << u"Ventarel "_s;
    QTest::newRow("unknown option")
        << QStringList{u"--bogus"_s} << Action::Fail << QString() << u"Unknown option 'bogus'"_s;
    // The message has to quote the whole word. Read letter by letter, -hover would begin with -h
    // and show the help.
    QTest::newRow("a one-dash word is one option, not letters")
        << QStringList{u"-hover"_s} << Action::Fail << QString() << u"'hover'"_s;
    QTest::newRow("two files") << QStringList{u"a.vtr"_s, u"b.xml"_s} << Action::Fail << QString()
                               << u"one file at most"_s;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, args);
    QFETCH(Action, action);
    QFETCH(QString, file);
    QFETCH(QString, textHas);
    // The list begins with the program's path, as argv does. The row "nothing" expects no file, so
    // the parser must not take that first entry for one.
    const StartupRequest r = parseCommandLine(QStringList{u"/usr/bin/ventarel"_s} + args);
    QCOMPARE(r.action, action);
    QCOMPARE(r.file, file);
    // An empty cell is a demand, not a gap: a plain run must come back without text.
    if (textHas.isEmpty())
        QVERIFY(r.text.isEmpty());
    else
        QVERIFY2(r.text.contains(textHas), qPrintable(r.text));
}

void TestCommandLine::fileKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<StartupFileKind>("kind");

    // The length is given because the text holds a zero byte, where the constructor would
    // otherwise stop after 15 bytes. The 34 are 15 letters and blanks, the zero that ends SQLite's
    // file signature, and 18 more.
    const QByteArray sqlite("SQLite format 3\0rest of the header", 34);
    QTest::newRow("missing") << u"gone.vtr"_s << QByteArray() << StartupFileKind::Missing;
    QTest::newRow("folder") << u"folder.vtr"_s << QByteArray() << StartupFileKind::NotAFile;
    // The content is no database, so this row shows that the name ending alone decides; the next
    // one shows that its case does not matter and that an empty file will do.
    QTest::newRow("vtr name") << u"a.vtr"_s << QByteArray("text") << StartupFileKind::Database;
    QTest::newRow("VTR name") << u"A.VTR"_s << QByteArray() << StartupFileKind::Database;
    QTest::newRow("sqlite header, other name")
        << u"clients.db"_s << sqlite << StartupFileKind::Database;
    QTest::newRow("xml report") << u"june.xml"_s << QByteArray("<?xml version=\"1.0\"?>")
                                << StartupFileKind::Report;
    QTest::newRow("report without a name ending")
        << u"june"_s << QByteArray("<report/>") << StartupFileKind::Report;
}

void TestCommandLine::fileKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(StartupFileKind, kind);
    const QString path = m_dir + u'/' + name;
    // The folder also has a name ending in .vtr, so the check for a folder has to win over the one
    // for the name. A missing file is simply not created.
    if (kind == StartupFileKind::NotAFile) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind != StartupFileKind::Missing) {
        // The file is closed at the end of this block, which flushes the content before
        // startupFileKind reads it.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QCOMPARE(startupFileKind(path), kind);
}

void TestCommandLine::programAnswersWithoutDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("outStarts");
    QTest::addColumn<QString>("errHas");

    QTest::newRow("--help") << QStringList{u"--help"_s} << 0
                            << u"Usage: ventarel [options] [FILE]"_s << QString();
    QTest::newRow("--version") << QStringList{u"--version"_s} << 0
                               << u"Ventarel " VENTAREL_VERSION "\n"_s << QString();
    // This row names its platform plugin in the arguments, because the test removes
    // QT_QPA_PLATFORM from the child's environment.
    QTest::newRow("unknown option, offscreen")
        << QStringList{u"-platform"_s, u"offscreen"_s, u"--bogus"_s} << 64 << QString()
        << u"ventarel: Unknown option 'bogus'."_s;
}

// The real program: help and version must not need a window system (no display is set).
void TestCommandLine::programAnswersWithoutDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, outStarts);
    QFETCH(QString, errHas);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // If the test's own display or platform setting reached the child, the help and version rows
    // could pass even when the program needed a window system.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VENTAREL_GUI), args);
    // This is also false when the program could not be started at all, and it limits a hanging one
    // to 30 seconds.
    QVERIFY(p.waitForFinished(30000));
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // The exit code has a meaning only after a normal exit, so the status is compared first.
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), exitCode);
    // An empty outStarts requires standard output to be empty, so an error may appear on standard
    // error only. An empty errHas leaves standard error unchecked.
    if (outStarts.isEmpty())
        QVERIFY(out.isEmpty());
    else
        QVERIFY2(out.startsWith(outStarts), qPrintable(out));
    if (!errHas.isEmpty())
        QVERIFY2(err.contains(errHas), qPrintable(err));
}

void TestCommandLine::startupFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("switches");  // the given database is open afterwards
    QTest::addColumn<int>("linesAdded"); // to the database open at start
    QTest::addColumn<QString>("messageHas");

    QTest::newRow("ventarel database") << u"database"_s << true << 0 << QString();
    QTest::newRow("report") << u"report"_s << false << 1 << QString();
    QTest::newRow("missing file") << u"missing"_s << false << 0 << u"there is no such file"_s;
    QTest::newRow("folder") << u"folder"_s << false << 0 << u"a folder, not a file"_s;
    QTest::newRow("other sqlite file")
        << u"other-sqlite"_s << false << 0 << u"is not a Ventarel database"_s;
    QTest::newRow("broken report") << u"broken-report"_s << false << 0 << u"failed to load"_s;
}

void TestCommandLine::startupFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, switches);
    QFETCH(int, linesAdded);
    QFETCH(QString, messageHas);

    // For the kind "missing" none of the branches below applies, so the path stays without a file.
    QString path = m_dir + u'/' + kind;
    if (kind == u"database"_s) {
        path += u".vtr"_s;
        QVERIFY(createDatabaseFile(path).ok());
    } else if (kind == u"report"_s) {
        path = QStringLiteral(VENTAREL_FIXTURES "/report-quotes-and-markup.xml");
    } else if (kind == u"folder"_s) {
        QVERIFY(QDir().mkpath(path));
    } else if (kind == u"other-sqlite"_s) {
        path += u".vtr"_s;
        // The file has the right ending and is a real SQLite database, so only its tables can give
        // it away. Creating a table matters: SQLite writes nothing to a new file until the first
        // change.
        SQLite::Database other(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE t (x)");
    } else if (kind == u"broken-report"_s) {
        path = QStringLiteral(VENTAREL_FIXTURES "/report-broken-attribute.xml");
    }

    const QString defaultDb = Folders::defaultDbPath(Folders::initDataFolder());
    MainWindow w;
    QCOMPARE(w.dbPath(), defaultDb);
    // Growth is measured against this count, so lines already in the default database do not
    // disturb the result.
    const long long before = lineCount(*w.database());
    openStartupFile(w, path);

    if (messageHas.isEmpty()) {
        QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shown().value(0).text));
    } else {
        QCOMPARE(Dialogs::shown().size(), 1);
        const QString text = Dialogs::shown().first().text;
        QVERIFY2(text.contains(messageHas), qPrintable(text));
        QVERIFY2(text.contains(path), qPrintable(text));
    }
    QString stored;
    Settings::queryValue(u"dbfname"_s, stored);
    if (switches) {
        QCOMPARE(w.dbPath(), path);
        QCOMPARE(stored, path); // opened as File > Open Database does: the next start opens it
        QCOMPARE(w.statusBar()->currentMessage(), u"Opened %1."_s.arg(QFileInfo(path).fileName()));
        return;
    }
    // An imported report adds to the database that is already open, and a refused file changes
    // nothing; in both cases the default stays open and no database is remembered.
    QCOMPARE(w.dbPath(), defaultDb);
    QVERIFY(stored.isEmpty());
    QCOMPARE(lineCount(*w.database()), before + linesAdded);
    if (linesAdded > 0)
        QVERIFY(w.statusBar()->currentMessage().startsWith(
            u"Imported report-quotes-and-markup.xml: 1 line stored"_s));
}

void TestCommandLine::startupDatabaseOpensAlone_data()
{
    QTest::addColumn<bool>("startClean"); // Ventarel left the named file as it is
    QTest::newRow("closed cleanly: opened without a check") << true;
    QTest::newRow("written behind Ventarel's back: checked once") << false;
}

void TestCommandLine::startupDatabaseOpensAlone()
{
    QFETCH(bool, startClean);
    // Both files were written by another program, so each would be checked when opened.
    const QString remembered = m_dir + u"/remembered.vtr"_s;
    const QString named = m_dir + u"/named.vtr"_s;
    for (const QString& file : {remembered, named}) {
        QVERIFY(createDatabaseFile(file).ok());
        auto db = openDatabaseFile(file).take();
        // One line in each file lets the last comparison show that the named database was opened
        // with its content.
        insertLine(*db, {{u"Campaign"_s, u"Boots"_s}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    }
    // Only the named file is ever marked as cleanly closed; the remembered one stays unmarked, so
    // a later match would show that the program had opened and closed it.
    if (startClean)
        CleanClose::take(named);
    Settings::setKeyValue(u"dbfname"_s, remembered);
    // Without this check beforehand, the same check after the start would prove nothing about what
    // the start did.
    QVERIFY(!CleanClose::matches(remembered));

    // Every check runs under its own progress window: count them and the files they are for.
    QStringList checked;
    // The timer fires many times while one progress window is up; remembering that window counts
    // it once.
    QWidget* lastSeen = nullptr;
    QTimer watch;
    connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal != lastSeen && modal->objectName() == u"checkProgressDialog"_s) {
            lastSeen = modal;
            checked << modal->parentWidget()->windowTitle();
        }
    });
    // A timer of zero fires on each pass of an event loop. The check runs inside the window's
    // constructor, so its progress window can only be seen from events handled there, and the
    // timer must be running before w is built.
    watch.start(0);
    MainWindow w(named);
    watch.stop();

    QCOMPARE(w.dbPath(), named);
    // The title is read during the check, when the window still says read-only; isWritable below
    // shows that this ends once the check has passed.
    QCOMPARE(checked,
             startClean ? QStringList() : QStringList{u"named.vtr (read-only) - Ventarel"_s});
    QVERIFY(w.isWritable());
    QVERIFY2(Dialogs::shown().isEmpty(), qPrintable(Dialogs::shown().value(0).text));
    // The remembered file was never opened: not checked, not listed as opened.
    QVERIFY(!CleanClose::matches(remembered));
    QCOMPARE(Preferences().recentDatabases(), QStringList{named});
    QCOMPARE(lineCount(*w.database()), 1);
}

void TestCommandLine::iconHasDesktopSizes()
{
    const QList<QSize> sizes = applicationIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(48, 48)));
    QVERIFY(sizes.contains(QSize(256, 256)));
    // A listed size does not prove that the picture can be produced, so one is rendered as well.
    QVERIFY(!applicationIcon().pixmap(QSize(48, 48)).isNull());
}

// The Q_OBJECT class is defined in this source file rather than a header, so its moc output has to
// be included here, after the class.
VENTAREL_TEST_MAIN(TestCommandLine, QApplication)
#include "tst_commandline.moc"
