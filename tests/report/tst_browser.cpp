#include "report/BrowserHandoff.h"
#include "support/TestMain.h"

#include <QProcess>

using namespace Qt::StringLiterals;
using Browser::Command;

Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(std::optional<Command>)

class TestBrowser : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void desktopExecLine();
    void commandFromExecLine_data();
    void commandFromExecLine();
    void pathReachesLauncherAsOneArgument();
    void noAssociatedProgram();
    void desktopDefaultIsFound();
    void launcherFailure();
};

void TestBrowser::cleanup()
{
    Browser::setFinder({});
    Browser::setLauncher({});
}

void TestBrowser::desktopExecLine()
{
    const QString entry = u"[Desktop Action new-window]\nExec=wrong --new-window %u\n"
                          "[Desktop Entry]\nName=Web\nExecStart=no\nExec = /opt/web/bin/web %u\n"
                          "[Other]\nExec=also wrong\n"_s;
    QCOMPARE(Browser::desktopExec(entry), u"/opt/web/bin/web %u"_s);
    QCOMPARE(Browser::desktopExec(u"[Desktop Entry]\nName=x\n"_s), QString());
}

void TestBrowser::commandFromExecLine_data()
{
    QTest::addColumn<QString>("exec");
    QTest::addColumn<std::optional<Command>>("command");
    const QString f = u"/home/a b/it's \"q\".html"_s;
    QTest::newRow("file code") << u"web %f"_s << std::optional(Command{u"web"_s, {f}});
    QTest::newRow("url code with options")
        << u"web --new-window %U --x"_s
        << std::optional(Command{u"web"_s, {u"--new-window"_s, f, u"--x"_s}});
    QTest::newRow("no code appends") << u"web"_s << std::optional(Command{u"web"_s, {f}});
    QTest::newRow("quoted program")
        << u"\"/opt/My Web/web\" %i %c %u"_s << std::optional(Command{u"/opt/My Web/web"_s, {f}});
    QTest::newRow("escaped quote")
        << u"\"we\\\"b\" 100%% %f"_s << std::optional(Command{u"we\"b"_s, {u"100%"_s, f}});
    QTest::newRow("empty") << u"  "_s << std::optional<Command>();
    QTest::newRow("unbalanced quote") << u"\"web %f"_s << std::optional<Command>();
}

void TestBrowser::commandFromExecLine()
{
    QFETCH(QString, exec);
    QFETCH(std::optional<Command>, command);
    const auto got = Browser::commandFromExec(exec, u"/home/a b/it's \"q\".html"_s);
    QCOMPARE(got.has_value(), command.has_value());
    if (command) {
        QCOMPARE(got->program, command->program);
        QCOMPARE(got->arguments, command->arguments);
    }
}

void TestBrowser::pathReachesLauncherAsOneArgument()
{
    QStringList calls;
    Browser::setFinder([] { return u"/usr/bin/fakeweb --private %u"_s; });
    Browser::setLauncher([&](const QString& program, const QStringList& args) {
        calls << program << args;
        return true;
    });
    const QString path = u"/tmp/My Reports/\"Q1\" it's; rm -rf x.html"_s;
    QCOMPARE(Browser::openInBrowser(path), Browser::Handoff::Started);
    QCOMPARE(calls, (QStringList{u"/usr/bin/fakeweb"_s, u"--private"_s, path}));
}

void TestBrowser::noAssociatedProgram()
{
    bool launched = false;
    Browser::setFinder([] { return QString(); });
    Browser::setLauncher([&](const QString&, const QStringList&) { return launched = true; });
    QCOMPARE(Browser::openInBrowser(u"/tmp/r.html"_s), Browser::Handoff::NoBrowser);
    QVERIFY(!launched);
}

void TestBrowser::desktopDefaultIsFound()
{
    // A private desktop: one entry, made the HTML default the way a user's settings do it.
    const QString apps = qEnvironmentVariable("XDG_DATA_HOME") + u"/applications"_s;
    QVERIFY(QDir().mkpath(apps));
    QFile entry(apps + u"/fakeweb.desktop"_s);
    QVERIFY(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Fake Web\nMimeType=text/html;\n"
                "Exec=\"/opt/fake web/web\" --new %u\n");
    entry.close();
    QProcess setDefault;
    setDefault.start(u"xdg-mime"_s, {u"default"_s, u"fakeweb.desktop"_s, u"text/html"_s});
    QVERIFY(setDefault.waitForFinished());
    QCOMPARE(setDefault.exitCode(), 0);

    QCOMPARE(Browser::findHtmlHandler(), u"\"/opt/fake web/web\" --new %u"_s);
    QStringList calls;
    Browser::setLauncher([&](const QString& program, const QStringList& args) {
        calls << program << args;
        return true;
    });
    QCOMPARE(Browser::openInBrowser(u"/tmp/a b.html"_s), Browser::Handoff::Started);
    QCOMPARE(calls, (QStringList{u"/opt/fake web/web"_s, u"--new"_s, u"/tmp/a b.html"_s}));
}

void TestBrowser::launcherFailure()
{
    // The real launcher, on a program that does not exist.
    Browser::setFinder([] { return u"/nonexistent/web-browser %f"_s; });
    QCOMPARE(Browser::openInBrowser(u"/tmp/r.html"_s), Browser::Handoff::Failed);
}

VENTAREL_TEST_MAIN(TestBrowser, QCoreApplication)
#include "tst_browser.moc"
