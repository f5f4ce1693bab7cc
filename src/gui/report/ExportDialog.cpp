/*
 * Asks for the report's options and writes the report, either to a file the user names or to the
 * fixed print file. The mode given to the constructor decides which widgets exist and which way
 * run() goes. Both ways meet in writeReport, which fetches the input and hands it to doExport with
 * the ticked options. The dialog closes only after a written report; after a failure it stays open
 * for another try.
 */
#include "gui/report/ExportDialog.h"

#include "core/report/ReportFileName.h"
#include "core/report/ReportWriter.h"
#include "core/report/saveJPEG.h"
#include "gui/report/PrintPreviewDialog.h"
#include "gui/report/showHtml.h"
#include "gui/ui/Dialogs.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

ExportDialog::ExportDialog(Mode mode, OutputContext context, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_context(std::move(context))
{
    const bool print = mode == Mode::Print;
    setObjectName(u"exportDialog"_s);
    setWindowTitle(print ? tr("Print the Report") : tr("Export the Report"));

    auto* layout = new QVBoxLayout(this);
    // m_fileEdit stays null in print mode, so browse() and runExport() may run only in export
    // mode.
    if (!print) {
        // Print writes to a fixed file, so only export has a file row.
        auto* fileRow = new QHBoxLayout;
        m_fileEdit = new QLineEdit;
        m_fileEdit->setObjectName(u"fileEdit"_s);
        m_fileEdit->setMinimumWidth(220);
        auto* label = new QLabel(tr("Export to:"));
        label->setObjectName(u"fileLabel"_s);
        label->setBuddy(m_fileEdit);
        auto* browseButton = new QPushButton(tr("&Browse"));
        browseButton->setObjectName(u"browseButton"_s);
        // Keeps Enter in the file field for the run button, which is the default one.
        browseButton->setAutoDefault(false);
        connect(browseButton, &QPushButton::clicked, this, &ExportDialog::browse);
        fileRow->addWidget(label);
        fileRow->addWidget(m_fileEdit, 1);
        fileRow->addWidget(browseButton);
        layout->addLayout(fileRow);
    }

    auto* optionGrid = new QGridLayout;
    const QString captions[4] = {tr("Insert Graph"), tr("Insert Details"),
                                 tr("Insert Date and Time"), tr("Insert Footer")};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(captions[i]);
        box->setObjectName(u"optionBox%1"_s.arg(i));
        box->setChecked(true);
        // Fills column by column: boxes 0 and 1 go to the left, 2 and 3 to the right. Row 2 below
        // stays free for the comparison.
        optionGrid->addWidget(box, i % 2, i / 2);
        m_optionBoxes[i] = box;
    }
    // Off by default: the report keeps its own form unless the comparison is asked for.
    m_comparisonBox = new QCheckBox(tr("Insert Comparison"), this);
    m_comparisonBox->setObjectName(u"comparisonBox"_s);
    if (m_context.comparing)
        optionGrid->addWidget(m_comparisonBox, 2, 0);
    else
        m_comparisonBox->hide();
    layout->addLayout(optionGrid);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* runButton = buttons->addButton(print ? tr("&Print Preview") : tr("&Run Export"),
                                                QDialogButtonBox::AcceptRole);
    runButton->setObjectName(u"runButton"_s);
    runButton->setDefault(true);
    QPushButton* closeButton = buttons->addButton(tr("&Close"), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(u"closeButton"_s);
    closeButton->setAutoDefault(false);
    connect(runButton, &QPushButton::clicked, this, &ExportDialog::run);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Ties the window to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ReportOptions ExportDialog::options() const
{
    // The order is that of the captions in the constructor and of the fields in ReportOptions; a
    // change to one must be made in all three. The comparison also needs a window that compares,
    // whatever the hidden box says.
    return {m_optionBoxes[0]->isChecked(), m_optionBoxes[1]->isChecked(),
            m_optionBoxes[2]->isChecked(), m_optionBoxes[3]->isChecked(),
            m_context.comparing && m_comparisonBox->isChecked()};
}

QString ExportDialog::printReportPath(const QString& dataFolder)
{
    return QDir::toNativeSeparators(dataFolder + u"/Ventarel/Report.html"_s);
}

void ExportDialog::browse()
{
    const QString chosen =
        Dialogs::saveFileName(this, tr("Create a new project"), m_context.documentsFolder,
                              tr("HTML file (*.html)"), u"html"_s);
    // An empty or blank answer leaves the name already typed.
    if (!chosen.trimmed().isEmpty())
        m_fileEdit->setText(withHtmlExtension(chosen));
}

void ExportDialog::run()
{
    if (m_mode == Mode::Print)
        runPrint();
    else
        runExport();
}

bool ExportDialog::writeReport(const QString& path, bool doColor)
{
    // Fetched anew at each run, so the report shows what the window holds now. Without a callback
    // the input is a default one.
    const ReportInput input = m_context.input ? m_context.input() : ReportInput{};
    const ExportResult r = doExport(path, doColor, input, options());
    if (!r.report) {
        Dialogs::warn(this, r.report.error);
        return false;
    }
    // A graph that could not be saved brings a warning only; the report itself is written, so the
    // result is still true.
    if (!r.graphSaved)
        Dialogs::message(this, Dialogs::Icon::Warning, tr("  Error Saving JPEG"),
                         jpegErrorBoxText(r.graphErrorNumber, r.graphErrorDescription));
    return true;
}

void ExportDialog::runExport()
{
    if (m_fileEdit->text().trimmed().isEmpty())
        return;
    // The completed name goes back into the field, so the user sees which file is written.
    m_fileEdit->setText(withHtmlExtension(m_fileEdit->text()));
    const QString path = m_fileEdit->text();
    if (!writeReport(path, m_context.colorExport))
        return; // the dialog stays, so another name can be tried
    const auto answer =
        Dialogs::message(this, Dialogs::Icon::Question, u"Ventarel"_s,
                         tr("Report created!\nDo you want to open the report in your browser?"),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        openReportInBrowser(this, path.trimmed());
    accept();
}

void ExportDialog::runPrint()
{
    const QString path = printReportPath(m_context.dataFolder);
    // The folder may not exist yet; mkpath also succeeds when it does.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeReport(path, m_context.colorPrint))
        return;
    if (m_context.preview) {
        // The file is set before exec(), because the preview loads it on being shown. Without a
        // preview the report is written and the dialog just closes.
        m_context.preview->setReportFile(path);
        m_context.preview->exec();
    }
    accept();
}
