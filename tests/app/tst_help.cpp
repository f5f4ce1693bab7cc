/*
 * Drives the guide browser, the shortcuts table and the about box, mostly through the main
 * window's own actions. Titles expected of the guide are read from its Markdown sources, so the
 * pages built into the program are compared with the files on disk. The two modal dialogs are read
 * from a zero timer that is started before the action is triggered, because the trigger returns
 * only after the dialog has closed. The stored settings are emptied before each case.
 */
#include "gui/app/AboutDialog.h"
#include "gui/app/HelpWindow.h"
#include "gui/app/MainWindow.h"
#include "gui/app/ShortcutList.h"
#include "gui/app/ShortcutsDialog.h"
#include "gui/ui/Dialogs.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The macro comes from the build and names the folder that holds the guide's .md sources.
const QString kGuide = QStringLiteral(VENTAREL_GUIDE);

// The title of a guide page, from its source file's first line ("# Title").
QString pageTitle(const QString& file)
{
    QFile f(kGuide + u'/' + file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // readLine() keeps the line's end, hence the trim: "# Grid\n" becomes "# Grid", and mid(2)
    // leaves "Grid". A first line without "# " gives an empty title, as does a file that cannot be
    // opened.
    const QString first = QString::fromUtf8(f.readLine()).trimmed();
    return first.startsWith(u"# "_s) ? first.mid(2) : QString();
}

// The first heading the browser shows, and whether it is a top heading.
QString shownTitle(const QTextBrowser& browser)
{
    const QTextBlock first = browser.document()->firstBlock();
    // The heading level is 0 for an ordinary paragraph, so a page shown as plain text gives an
    // empty title and fails the comparison with its source.
    return first.blockFormat().headingLevel() == 1 ? first.text() : QString();
}

// Where on the screen a link to a page is: the middle of its text.
QPoint linkPosition(const QTextBrowser& browser, const QString& target)
{
    // Goes through the text block by block and fragment by fragment. The target must equal the
    // link as the page writes it, such as grid.md, and the first match is taken.
    for (QTextBlock b = browser.document()->firstBlock(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().anchorHref() != target)
                continue;
            QTextCursor c(browser.document());
            c.setPosition(f.position() + f.length() / 2);
            // The rectangle is in the viewport's coordinates, so a click at this point has to go
            // to the viewport, not to the browser itself.
            return browser.cursorRect(c).center();
        }
    }
    // No link found; the caller tells this by the negative x.
    return {-1, -1};
}

// The holder owns the window, and the pointer returned is good only as long as the holder keeps
// it. Null means the window did not become active in time; F1 is a shortcut and needs an active
// window.
MainWindow* shownWindow(std::unique_ptr<MainWindow>& holder)
{
    holder = std::make_unique<MainWindow>();
    holder->show();
    holder->activateWindow();
    return QTest::qWaitForWindowActive(holder.get()) ? holder.get() : nullptr;
}

} // namespace

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void f1OpensTheGuidesFirstPage();
    void guideMenuOpensTheSameWindow();
    void contentsLinkEveryPage_data();
    void contentsLinkEveryPage();
    void readableCommand_data();
    void readableCommand();
    void shortcutsListEveryActionsKeys();
    void aboutNamesLicenceQtAndNotices();
};

void TestHelp::init()
{
    Dialogs::setScripted(true);
    QSettings s(QSettings::NativeFormat, QSettings::UserScope, u"Morrowell"_s, u"Ventarel"_s);
    s.clear();
    // Writes the emptied settings out at once, so that a window made next does not read values
    // left by an earlier case.
    s.sync();
}

void TestHelp::f1OpensTheGuidesFirstPage()
{
    std::unique_ptr<MainWindow> holder;
    MainWindow* w = shownWindow(holder);
    QVERIFY(w);
    // The help window is made on first demand, as a child of the main window, which is how
    // findChild() gets at it below.
    QVERIFY(!w->findChild<HelpWindow*>());
    QTest::keyClick(w, Qt::Key_F1);
    auto* help = w->findChild<HelpWindow*>();
    QVERIFY(help);
    QVERIFY(help->isVisible());
    QTextBrowser* browser = child<QTextBrowser>(*help, "guideBrowser");
    QCOMPARE(browser->source(), QUrl(u"qrc:/guide/index.md"_s));
    const QString title = pageTitle(u"index.md"_s);
    // Comparing with the literal keeps the next check from passing on two empty titles, which an
    // unreadable source and a page without a heading would give.
    QCOMPARE(title, u"Ventarel User Guide"_s);
    QCOMPARE(shownTitle(*browser), title);
}

void TestHelp::guideMenuOpensTheSameWindow()
{
    std::unique_ptr<MainWindow> holder;
    MainWindow* w = shownWindow(holder);
    QVERIFY(w);
    trigger(*w, "guideAction");
    auto* help = w->findChild<HelpWindow*>();
    QVERIFY(help && help->isVisible());
    QTextBrowser* browser = help->browser();
    // Moves the guide off its contents before closing, so that opening it again has something to
    // reset. Closing must only hide the window, as the same pointer is used afterwards.
    browser->setSource(QUrl(u"qrc:/guide/grid.md"_s), QTextDocument::MarkdownResource);
    help->close();
    // Opened again, the guide starts at its contents, in the one window it has.
    trigger(*w, "guideAction");
    QCOMPARE(w->findChildren<HelpWindow*>().size(), 1);
    QVERIFY(help->isVisible());
    QCOMPARE(shownTitle(*browser), pageTitle(u"index.md"_s));
}

void TestHelp::contentsLinkEveryPage_data()
{
    QTest::addColumn<QString>("page");
    // The rows come from the folder, so a new page is tested without a change here. The least
    // count, index.md included, catches a wrong folder, which would otherwise leave a table with
    // no rows.
    const QStringList pages = QDir(kGuide).entryList({u"*.md"_s}, QDir::Files);
    QVERIFY(pages.size() >= 6);
    for (const QString& page : pages) {
        if (page != u"index.md"_s)
            QTest::newRow(qPrintable(page)) << page;
    }
}

// Every page of the guide is built in, linked from the contents, and opens on a click.
void TestHelp::contentsLinkEveryPage()
{
    QFETCH(QString, page);
    QVERIFY2(QFile::exists(u":/guide/"_s + page), "listed in src/gui/app/CMakeLists.txt");
    HelpWindow help;
    help.show();
    QVERIFY(QTest::qWaitForWindowExposed(&help));
    QTextBrowser* browser = help.browser();
    // The window is fresh and still shows its contents page, where the link is looked for.
    const QPoint at = linkPosition(*browser, page);
    QVERIFY2(at.x() >= 0, "the contents link the page");
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, at);
    // The link is relative: grid.md, resolved against qrc:/guide/index.md, gives
    // qrc:/guide/grid.md.
    QCOMPARE(browser->source(), QUrl(u"qrc:/guide/"_s + page));
    const QString title = pageTitle(page);
    QVERIFY(!title.isEmpty());
    QCOMPARE(shownTitle(*browser), title);
    // Markdown was read as such: no "#" of its source is left in the text shown.
    QVERIFY(!browser->toPlainText().contains(u"# "_s + title));
}

void TestHelp::readableCommand_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readable");
    QTest::newRow("access key") << u"&Import Report"_s << u"Import Report"_s;
    QTest::newRow("access key inside") << u"E&xit"_s << u"Exit"_s;
    // A doubled ampersand stands for one real one, while a single one marks the access key and
    // goes: "Save && &Close" reads "Save & Close".
    QTest::newRow("a real ampersand") << u"Save && &Close"_s << u"Save & Close"_s;
    QTest::newRow("dialog dots") << u"Export &Grid as CSV..."_s << u"Export Grid as CSV"_s;
    QTest::newRow("plain") << u"Search the Tree"_s << u"Search the Tree"_s;
}

void TestHelp::readableCommand()
{
    QFETCH(QString, text);
    QFETCH(QString, readable);
    // The leading :: picks the free function; without it the name would mean this test method.
    QCOMPARE(::readableCommand(text), readable);
}

void TestHelp::shortcutsListEveryActionsKeys()
{
    MainWindow w;
    QList<std::pair<QString, QString>> rows;
    // Fires inside the dialog's own event loop. The rows are copied out while the table exists,
    // and reject() ends the loop; without it the trigger below would not return.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<ShortcutsDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QTableWidget* table = child<QTableWidget>(*dialog, "shortcutsTable");
        for (int r = 0; r < table->rowCount(); ++r)
            rows.append({table->item(r, 0)->text(), table->item(r, 1)->text()});
        dialog->reject();
    });
    trigger(w, "shortcutsAction");
    int withKeys = 0;
    // Each action with a key must have its row, and the equal counts afterwards show that the
    // table has no further rows.
    for (const QAction* a : w.findChildren<QAction*>()) {
        if (a->shortcut().isEmpty())
            continue;
        ++withKeys;
        const std::pair<QString, QString> row{QString(a->text()).remove(u'&'),
                                              a->shortcut().toString(QKeySequence::NativeText)};
        QVERIFY2(rows.contains(row), qPrintable(row.first + u' ' + row.second));
    }
    QCOMPARE(rows.size(), withKeys);
    // What a person looks for first, spelled out.
    for (const auto& expected :
         {std::pair{u"User Guide"_s, u"F1"_s}, std::pair{u"Import Report"_s, u"Ctrl+I"_s},
          std::pair{u"Copy"_s, u"Ctrl+C"_s}, std::pair{u"Search the Tree"_s, u"Ctrl+F"_s}})
        QVERIFY2(rows.contains(expected), qPrintable(expected.first));
}

void TestHelp::aboutNamesLicenceQtAndNotices()
{
    MainWindow w;
    QString labels;
    QString notices;
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        QVERIFY(about);
        // The text of all labels is joined, so the checks do not depend on which label holds which
        // phrase. It is copied here because the dialog may be gone once the trigger returns.
        for (const QLabel* label : about->findChildren<QLabel*>())
            labels += label->text() + u'\n';
        notices = child<QPlainTextEdit>(*about, "noticesView")->toPlainText();
        child<QPushButton>(*about, "okButton")->click();
    });
    trigger(w, "aboutAction");
    QVERIFY2(labels.contains(u"GNU General Public License"_s), qPrintable(labels));
    QVERIFY(labels.contains(u"GPL-3.0-or-later"_s));
    // The version literal is joined to its neighbours at compile time; the empty literal at the
    // end carries the _s suffix for the whole.
    QVERIFY(labels.contains(u"Version " VENTAREL_VERSION ""_s));
    // qVersion() gives the version of the Qt library loaded at run time, which can differ from the
    // one compiled against.
    QVERIFY2(labels.contains(u"running on Qt "_s + QString::fromLatin1(qVersion())),
             qPrintable(labels));
    for (const char* part : {"SQLiteCpp", "Sebastien Rombauts", "Qt 6", "SQLite", "Expat",
                             "libjpeg-turbo", "License: GPL-3+"})
        QVERIFY2(notices.contains(QLatin1StringView(part)), part);
}

VENTAREL_TEST_MAIN(TestHelp, QApplication)
#include "tst_help.moc"
