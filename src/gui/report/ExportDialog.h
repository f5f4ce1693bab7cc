#pragma once

#include "core/report/ReportInput.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PrintPreviewDialog;

// What the export and print dialog needs of the window that opens it.
struct OutputContext
{
    std::function<ReportInput()> input; // read when Run is pressed
    bool colorExport = false;
    bool colorPrint = false;
    QString dataFolder;      // the print report goes below it
    QString documentsFolder; // where Browse starts
    PrintPreviewDialog* preview = nullptr;
    bool comparing = false; // the window compares two periods: "Insert Comparison" is offered
};

// The export and print dialog. Export writes the report to a chosen file and offers to open
// it in the browser; print writes it to a fixed file and shows it in the preview.
class ExportDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        Export,
        Print
    };

    ExportDialog(Mode mode, OutputContext context, QWidget* parent = nullptr);

    Mode mode() const { return m_mode; }
    ReportOptions options() const;

    // dataFolder/Ventarel/Report.html with this platform's separators.
    static QString printReportPath(const QString& dataFolder);

public slots:
    void run();
    void browse();

private:
    void runExport();
    void runPrint();
    // Writes the report; false (after telling the user) when the file could not be written.
    bool writeReport(const QString& path, bool doColor);

    Mode m_mode;
    OutputContext m_context;
    QLineEdit* m_fileEdit = nullptr;
    std::array<QCheckBox*, 4> m_optionBoxes{};
    QCheckBox* m_comparisonBox = nullptr;
};
