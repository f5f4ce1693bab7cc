#pragma once

#include "db/Result.h"

#include <QDialog>

class QPrinter;
class QPushButton;
class QTextBrowser;

// The print preview: shows the report file in an HTML view and prints it.
class frmPrev : public QDialog
{
    Q_OBJECT
public:
    explicit frmPrev(QWidget* parent = nullptr);

    QString previewFile; // the report to show, set before the window is shown

    struct Controls
    {
        QPushButton* cmdPrint = nullptr;
        QPushButton* cmdClose = nullptr;
        QTextBrowser* wbPP = nullptr;
    } ui;

    // Prints what the view shows, fitted to the page's width; fails when nothing is shown or
    // the printer fails.
    Status printTo(QPrinter& printer);
    bool reportShown() const { return m_shown; }

    // The report's text as the view needs it: Qt's rich text ignores a style block whose
    // rules sit inside comment markers, so the markers go (the file keeps them).
    static QString htmlForView(const QString& html);

public slots:
    void cmdPrint_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    bool m_shown = false;
};
