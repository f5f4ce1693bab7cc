#include "app/Folders.h"
#include "app/Settings.h"
#include "app/AboutDialog.h"
#include "app/MainWindow.h"
#include "db/Schema.h"
#include "support/TestDb.h"
#include "support/TestMain.h"
#include "ui/Dialogs.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

using namespace Qt::StringLiterals;

class TestFrmMain : public QObject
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
    void cleanAsksFirst_data();
    void cleanAsksFirst();
    void closeReleasesDatabase();
    void layoutKeepsMinimumSize();
    void aboutBoxClosesWithOk();

private:
    QString makeDatabase(const QString& name, int lines);
    QString m_dir;
};

void TestFrmMain::init()
{
    Dialogs::setScripted(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    s.sync();
    m_dir = qEnvironmentVariable("HOME") + u"/work-"_s +
            QString::fromLatin1(QTest::currentTestFunction());
    QDir().mkpath(m_dir);
}

QString TestFrmMain::makeDatabase(const QString& name, int lines)
{
    const QString file = m_dir + u'/' + name;
    if (!createDatabaseFile(file).ok())
        return {};
    auto db = openDatabaseFile(file).take();
    for (int i = 0; i < lines; ++i)
        insertLine(*db, {{u"Campaign"_s, u"c%1"_s.arg(i)}, {u"GoogleDate"_s, u"2007-03-05"_s}});
    return file;
}

void TestFrmMain::firstStartCreatesDefaultDatabase()
{
    const QString expected = Folders::defaultDbPath(Folders::initDataFolder());
    QFile::remove(expected);
    frmMain w;
    QCOMPARE(w.windowTitle(), u"Ventarel"_s);
    QCOMPARE(w.dbPath(), expected);
    QCOMPARE(w.dbName(), u"Ventarel"_s);
    QVERIFY(QFile::exists(expected));
    QVERIFY(w.conn() != nullptr);
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(w.ui.sbMain->currentMessage(), u"Done."_s);
    QCOMPARE(w.ui.lblSum->text(), u"Campaign Summary"_s);
}

void TestFrmMain::menusAndToolbar()
{
    frmMain w;
    QStringList menus;
    for (QAction* a : w.menuBar()->actions()) {
        menus << a->text();
        for (QAction* item : a->menu()->actions())
            menus << item->text();
    }
    QCOMPARE(menus, (QStringList{u"&File"_s, u"&New Database"_s, u"&Open Database"_s, u"&Print"_s,
                                 u"&Import Report"_s, u"&Export"_s, u"E&xit"_s, u"&Tools"_s,
                                 u"&Clean Database"_s, u"&Options"_s, u"&Help"_s, u"About..."_s}));
    QStringList captions, keys;
    for (QAction* a : w.ui.Toolbar1->actions()) {
        captions << a->text();
        keys << a->data().toString();
    }
    QCOMPARE(captions, (QStringList{u"Import  "_s, u"Export  "_s, u"Print    "_s}));
    QCOMPARE(keys, (QStringList{u"Imp"_s, u"Exp"_s, u"Prn"_s}));
    QCOMPARE(w.ui.mnuNew->shortcut(), QKeySequence(QKeySequence::New));
    for (const char* name : {"Frame1", "Frame2", "Frame3", "treeList", "flxStat", "dtpStart",
                             "dtpEnd", "cboRange", "mscMain", "cboLeft", "cboGroup", "picChart"})
        QVERIFY2(w.findChild<QWidget*>(QLatin1StringView(name)), name);
}

void TestFrmMain::unusableStoredDatabaseFallsBackToDefault()
{
    const QString missing = m_dir + u"/gone.vtr"_s;
    Settings::setKeyValue(u"dbfname"_s, missing);
    frmMain w;
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(missing));
    QCOMPARE(w.dbName(), u"Ventarel"_s);
    QCOMPARE(w.dbPath(), Folders::defaultDbPath(Folders::initDataFolder()));
    QVERIFY(w.conn() != nullptr);
}

void TestFrmMain::newDatabase()
{
    frmMain w;
    const QString before = w.dbPath();
    Dialogs::setNextFileName(QString());
    w.mnuNew_Click();
    QCOMPARE(w.dbPath(), before);

    Dialogs::setNextFileName(u"  "_s + m_dir + u"/fresh  "_s);
    w.mnuNew_Click();
    const QString created = m_dir + u"/fresh.vtr"_s;
    QCOMPARE(w.dbPath(), created);
    QCOMPARE(w.dbName(), u"fresh"_s);
    QCOMPARE(Settings::text(u"dbfname"_s), created);
    QVERIFY(QFile::exists(created));
    QCOMPARE(lineCount(*w.conn()), 0);

    // An existing file, confirmed in the dialog, is replaced by an empty database.
    const QString existing = makeDatabase(u"full.vtr"_s, 3);
    Dialogs::setNextFileName(existing);
    w.mnuNew_Click();
    QCOMPARE(w.dbPath(), existing);
    QCOMPARE(lineCount(*w.conn()), 0);

    // A folder that does not exist: a message, and the open database stays.
    Dialogs::setNextFileName(m_dir + u"/missing/x.vtr"_s);
    w.mnuNew_Click();
    QCOMPARE(w.dbPath(), existing);
    QCOMPARE(Settings::text(u"dbfname"_s), existing);
    QVERIFY(Dialogs::shown().last().text.contains(u"missing/x.vtr"_s));
    QVERIFY(w.conn() != nullptr);
}

void TestFrmMain::newDatabaseReplacesOpenFile()
{
    const QString file = makeDatabase(u"current.vtr"_s, 2);
    Settings::setKeyValue(u"dbfname"_s, file);
    frmMain w;
    QCOMPARE(lineCount(*w.conn()), 2);
    Dialogs::setNextFileName(file);
    w.mnuNew_Click();
    QCOMPARE(w.dbPath(), file);
    QCOMPARE(lineCount(*w.conn()), 0);
    QVERIFY(Dialogs::shown().isEmpty());
}

void TestFrmMain::openRefusesNonVentarelFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("text") << u"text"_s;
    QTest::newRow("empty") << u"empty"_s;
    QTest::newRow("other sqlite") << u"sqlite"_s;
    QTest::newRow("read-only") << u"readonly"_s;
}

void TestFrmMain::openRefusesNonVentarelFiles()
{
    QFETCH(QString, kind);
    const QString current = makeDatabase(u"current.vtr"_s, 1);
    Settings::setKeyValue(u"dbfname"_s, current);
    frmMain w;
    const QString bad = m_dir + u"/bad-"_s + kind + u".vtr"_s;
    if (kind == u"sqlite"_s) {
        SQLite::Database other(bad.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        other.exec("CREATE TABLE t (x)");
    } else if (kind == u"readonly"_s) {
        QVERIFY(createDatabaseFile(bad).ok());
        QFile::setPermissions(bad, QFile::ReadOwner);
    } else {
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (kind == u"text"_s)
            f.write("hello, this is not a database\n");
    }
    Dialogs::setNextFileName(bad);
    w.mnuOpen_Click();
    QCOMPARE(Dialogs::shown().size(), 1);
    QVERIFY(Dialogs::shown().first().text.contains(bad));
    QCOMPARE(w.dbPath(), current);
    QCOMPARE(w.dbName(), u"current"_s);
    QCOMPARE(Settings::text(u"dbfname"_s), current);
    QCOMPARE(lineCount(*w.conn()), 1);
}

void TestFrmMain::openSwitchesDatabase()
{
    frmMain w;
    const QString other = makeDatabase(u"other.vtr"_s, 4);
    Dialogs::setNextFileName(QString());
    w.mnuOpen_Click();
    QCOMPARE(w.dbName(), u"Ventarel"_s);
    Dialogs::setNextFileName(u" "_s + other + u" "_s);
    w.mnuOpen_Click();
    QCOMPARE(w.dbPath(), other);
    QCOMPARE(w.dbName(), u"other"_s);
    QCOMPARE(Settings::text(u"dbfname"_s), other);
    QCOMPARE(lineCount(*w.conn()), 4);
    // The next start opens it again.
    frmMain again;
    QCOMPARE(again.dbPath(), other);
}

void TestFrmMain::cleanAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("linesLeft");
    QTest::newRow("yes") << int(QMessageBox::Yes) << 0;
    QTest::newRow("no") << int(QMessageBox::No) << 3;
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << 3;
}

void TestFrmMain::cleanAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, linesLeft);
    const QString file = makeDatabase(u"clean.vtr"_s, 3);
    Settings::setKeyValue(u"dbfname"_s, file);
    frmMain w;
    Dialogs::setNextAnswer(static_cast<Dialogs::Button>(answer));
    w.mnuClean_Click();
    QCOMPARE(Dialogs::shown().size(), 1);
    const Dialogs::Shown& asked = Dialogs::shown().first();
    QCOMPARE(asked.title, u"Delete all the data"_s);
    QCOMPARE(asked.text, u"Are you sure you want to erase all of the database contents?"_s);
    QCOMPARE(asked.icon, Dialogs::Icon::Critical);
    QCOMPARE(asked.defaultButton, QMessageBox::No);
    QCOMPARE(asked.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    QCOMPARE(lineCount(*w.conn()), linesLeft);
    QVERIFY(QFile::exists(file));
}

void TestFrmMain::closeReleasesDatabase()
{
    frmMain w;
    w.show();
    quitApp = false;
    QVERIFY(w.conn() != nullptr);
    w.ui.mnuExit->trigger();
    QVERIFY(w.conn() == nullptr);
    QVERIFY(quitApp);

    frmMain other;
    other.show();
    quitApp = false;
    other.close();
    QVERIFY(other.conn() == nullptr);
    QVERIFY(quitApp);
}

void TestFrmMain::layoutKeepsMinimumSize()
{
    frmMain w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.resize(200, 100);
    QCoreApplication::processEvents();
    const double dpi = w.logicalDpiX();
    auto px = [dpi](double twips) { return qRound(twips * dpi / 1440); };
    QVERIFY(w.width() >= px(11000 - 120));
    // At the minimum the frames follow the formulas for 11000 by 6500 twips.
    QCOMPARE(w.ui.Frame3->width(), px(11000 - 230));
    QCOMPARE(w.ui.Frame1->height(), px((6500 - 345 - 1000) / 2.0));
    QCOMPARE(w.ui.Frame1->y(), 0);
    // The grid's bottom stays 30 twips above its frame's bottom.
    const auto* frame2 = w.ui.Frame2;
    QCOMPARE(frame2->height() - (w.ui.flxStat->y() + w.ui.flxStat->height()),
             qRound(30 * dpi / 1440));
    QVERIFY(w.ui.treeList->width() > 0);
}

void TestFrmMain::aboutBoxClosesWithOk()
{
    frmMain w;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
        QVERIFY(about);
        seen = true;
        QCOMPARE(about->windowTitle(), u"About Ventarel"_s);
        QCOMPARE(about->lblName->text(), u"Ventarel"_s);
        QVERIFY(about->lblName->font().bold());
        QVERIFY(about->cmdOK->isDefault());
        about->cmdOK->click();
    });
    w.mnuAbout_Click();
    QVERIFY(seen);
}

VENTAREL_TEST_MAIN(TestFrmMain, QApplication)
#include "tst_mainwindow.moc"
