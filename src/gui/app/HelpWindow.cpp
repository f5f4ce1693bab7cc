/*
 * Puts a text browser showing Markdown pages from Qt's resources into a window of its own, under a
 * tool bar that walks through the browsing history. The constructor loads the contents page at
 * once; showContents loads it again only when the reader has moved to another page, then brings
 * the window forward.
 */
#include "gui/app/HelpWindow.h"

#include <QAction>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(u"helpWindow"_s);
    setWindowTitle(tr("Ventarel User Guide"));

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(u"guideBrowser"_s);
    // Addresses outside the guide belong to the desktop's browser.
    m_browser->setOpenExternalLinks(true);

    auto* bar = new QToolBar(this);
    QAction* back = bar->addAction(tr("Back"), m_browser, &QTextBrowser::backward);
    QAction* forward = bar->addAction(tr("Forward"), m_browser, &QTextBrowser::forward);
    bar->addAction(tr("Contents"), this, &HelpWindow::showContents);
    // The history starts empty, so both actions begin disabled and follow the browser's signals
    // from then on.
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_browser);
    resize(760, 620);

    // A page loaded anew gets a fresh layout; keep the text off the window's edges.
    connect(m_browser, &QTextBrowser::sourceChanged, this,
            [this] { m_browser->document()->setDocumentMargin(12); });
    // Loaded after the connection above, so that the first page gets its margin too.
    m_browser->setSource(contentsPage(), QTextDocument::MarkdownResource);
}

QUrl HelpWindow::contentsPage()
{
    return QUrl(u"qrc:/guide/index.md"_s);
}

void HelpWindow::showContents()
{
    if (m_browser->source() != contentsPage())
        m_browser->setSource(contentsPage(), QTextDocument::MarkdownResource);
    // Centred over the parent only while hidden: an open guide stays where the user put it.
    if (!isVisible() && parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}
