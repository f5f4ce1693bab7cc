#pragma once

#include "core/db/Result.h"

#include <QDialog>
#include <QPrinter>

#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QTextDocument;

// The print preview: shows the report file as the pages it prints on, with zoom and the page
// set-up, and prints them.
class PrintPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PrintPreviewDialog(QWidget* parent = nullptr);

    // The report to show; read each time the window is shown.
    void setReportFile(const QString& path) { m_reportFile = path; }
    const QString& reportFile() const { return m_reportFile; }

    // Prints the shown report on the printer's pages; fails when nothing is shown or the
    // printer fails.
    Status printTo(QPrinter& printer);
    bool reportShown() const { return m_report != nullptr; }
    // The report as read from its file, before it is fitted to the pages.
    const QTextDocument* report() const { return m_report.get(); }
    // The printer the pages are shown for: its paper and orientation.
    const QPrinter& pagePrinter() const { return m_printer; }

public slots:
    void print();
    // Asks for the paper and orientation and keeps them for later prints.
    void pageSetup();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadReport();
    void paintPages(QPrinter* printer);

    QString m_reportFile;
    std::shared_ptr<QTextDocument> m_report;
    QPrinter m_printer;
    QLabel* m_message = nullptr;
    QPrintPreviewWidget* m_pages = nullptr;
};
