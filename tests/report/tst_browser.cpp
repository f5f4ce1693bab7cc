/*
 * Tests how a report's path is handed to the desktop, with lambdas in place of the handler check
 * and the opener so that no browser starts. Those two hooks and PATH are shared by the whole
 * process, and cleanup() resets them after every test function and data row. The last test
 * installs no hooks and steers the real check through PATH.
 */
#include "core/report/BrowserHandoff.h"
#include "support/TestMain.h"

#include <QFile>

using namespace Qt::StringLiterals;

class TestBrowser : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void pathReachesDesktopAsOneFile_data();
    void pathReachesDesktopAsOneFile();
    void noWayToOpenStartsNothing();
    void openerFailure();
    void desktopNeedsXdgOpenOutsideSandbox();

private:
    // Read when the object is created, before a test can change the variable.
    QByteArray m_path = qgetenv("PATH");
};

// Qt Test calls this after a failed test too. That matters because some of the lambdas refer to
// local variables that are gone once the test returns.
void TestBrowser::cleanup()
{
    Browser::setHandlerCheck({});
    Browser::setOpener({});
    qputenv("PATH", m_path);
}

void TestBrowser::pathReachesDesktopAsOneFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("blanks and quotes") << u"/tmp/My Reports/\"Q1\" it's.html"_s;
    QTest::newRow("shell characters") << u"/tmp/r; rm -rf x $(id) `id` & a.html"_s;
    // These characters have a meaning of their own in a URL, so the path survives only if they are
    // encoded.
    QTest::newRow("percent and hash") << u"/tmp/100% #1?.html"_s;
    QTest::newRow("non-ASCII") << u"/tmp/Übersicht März.html"_s;
}

void TestBrowser::pathReachesDesktopAsOneFile()
{
    QFETCH(QString, path);
    QList<QUrl> opened;
    Browser::setHandlerCheck([] { return true; });
    Browser::setOpener([&](const QUrl& url) {
        opened << url;
        return true;
    });
    QCOMPARE(Browser::openInBrowser(path), Browser::Handoff::Started);
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first().scheme(), u"file"_s);
    // Turning the URL back into a path must give the very same string, which shows that nothing
    // was split off or altered.
    QCOMPARE(opened.first().toLocalFile(), path);
}

void TestBrowser::noWayToOpenStartsNothing()
{
    bool opened = false;
    Browser::setHandlerCheck([] { return false; });
    // Records the call and reports success in one expression, so only the handler check can cause
    // the NoBrowser result.
    Browser::setOpener([&](const QUrl&) { return opened = true; });
    QCOMPARE(Browser::openInBrowser(u"/tmp/r.html"_s), Browser::Handoff::NoBrowser);
    QVERIFY(!opened);
}

void TestBrowser::openerFailure()
{
    // The check passes here, so the failure can come only from the opener.
    Browser::setHandlerCheck([] { return true; });
    Browser::setOpener([](const QUrl&) { return false; });
    QCOMPARE(Browser::openInBrowser(u"/tmp/r.html"_s), Browser::Handoff::Failed);
}

void TestBrowser::desktopNeedsXdgOpenOutsideSandbox()
{
    if (QFile::exists(u"/.flatpak-info"_s) || qEnvironmentVariableIsSet("SNAP"))
        QSKIP("inside a sandbox the portal opens files");
    const QString bin = qEnvironmentVariable("HOME") + u"/bin"_s;
    QVERIFY(QDir().mkpath(bin));
    // PATH now consists of this one folder, so an xdg-open installed on the system is not found.
    qputenv("PATH", bin.toUtf8());
    QVERIFY(!Browser::desktopCanOpen());
    // Without any way to open a file, the real desktop path says so before trying.
    QCOMPARE(Browser::openInBrowser(u"/tmp/r.html"_s), Browser::Handoff::NoBrowser);

    QFile tool(bin + u"/xdg-open"_s);
    QVERIFY(tool.open(QIODevice::WriteOnly));
    tool.write("#!/bin/sh\nexit 0\n");
    tool.close();
    // A search for programs accepts only executable files, so the script needs this bit to count.
    QVERIFY(tool.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // PATH is the same as in the first call and only the file is new, so an answer remembered from
    // then would fail here.
    QVERIFY(Browser::desktopCanOpen());
}

VENTAREL_TEST_MAIN(TestBrowser, QCoreApplication)
#include "tst_browser.moc"
