#pragma once

#include <QWidget>

class QTextBrowser;

// The user guide, one page per task, shown from the copy built into the program.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The guide's first page, the contents.
    static QUrl contentsPage();

    QTextBrowser* browser() const { return m_browser; }
    // Shows the contents page again and brings the window to the front.
    void showContents();

private:
    QTextBrowser* m_browser = nullptr;
};
