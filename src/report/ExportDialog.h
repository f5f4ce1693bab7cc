#pragma once

#include "report/ReportInput.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class frmPrev;

// What the export and print dialog needs of the window that opens it.
struct OutputContext
{
    std::function<ReportInput()> input; // read when Run is pressed
    bool colorExport = false;
    bool colorPrint = false;
    QString dataFolder;      // the print report goes below it
    QString documentsFolder; // where Browse starts
    frmPrev* preview = nullptr;
};

// The export and print dialog: export mode as built, print mode after setPrintMode().
class frmOutput : public QDialog
{
    Q_OBJECT
public:
    explicit frmOutput(OutputContext context, QWidget* parent = nullptr);

    void setPrintMode();
    bool isPrintMode() const;
    ReportOptions options() const;

    // dataFolder/Ventarel/Report.html with this platform's separators.
    static QString printReportPath(const QString& dataFolder);

    struct Controls
    {
        QLabel* lblFilename = nullptr;
        QLineEdit* txtFilename = nullptr;
        QPushButton* comBrowse = nullptr;
        std::array<QCheckBox*, 4> chkOpts{};
        QPushButton* cmdRun = nullptr;
        QPushButton* cmdClose = nullptr;
    } ui;

    // The height of the file row that print mode removes.
    static constexpr int kFileRowTwips = 510;

public slots:
    void cmdRun_Click();
    void comBrowse_Click();
    void cmdClose_Click();

private:
    void runExport();
    void runPrint();
    // Writes the report; false (after telling the user) when the file could not be written.
    bool writeReport(const QString& path, bool doColor);
    int px(double twips) const;

    OutputContext m_context;
};
