#pragma once

#include "core/db/Result.h"

#include <QDialog>

class QPrinter;
class QTextBrowser;

// The print preview: shows the report file in an HTML view and prints it.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrintPreviewDialog(QWidget* parent = nullptr);

    // The report to show; read each time the window is shown.
    void setReportFile(const QString& path) { m_reportFile = path; }
    const QString& reportFile() const { return m_reportFile; }

    // Prints what the view shows, fitted to the page's width; fails when nothing is shown or
    // the printer fails.
    Status printTo(QPrinter& printer);
    bool reportShown() const { return m_shown; }

    // The report's text as the view needs it: Qt's rich text ignores a style block whose
    // rules sit inside comment markers, so the markers go (the file keeps them).
    static QString htmlForView(const QString& html);

public slots:
    void print();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadReport();

    QString m_reportFile;
    QTextBrowser* m_view = nullptr;
    bool m_shown = false;
};
