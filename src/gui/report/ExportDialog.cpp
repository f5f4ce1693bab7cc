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
    setWindowTitle(print ? u"Print the Report"_s : u"Export the Report"_s);

    auto* layout = new QVBoxLayout(this);
    if (!print) {
        // Print writes to a fixed file, so only export has a file row.
        auto* fileRow = new QHBoxLayout;
        m_fileEdit = new QLineEdit;
        m_fileEdit->setObjectName(u"fileEdit"_s);
        m_fileEdit->setMinimumWidth(220);
        auto* label = new QLabel(u"Export to:"_s);
        label->setObjectName(u"fileLabel"_s);
        label->setBuddy(m_fileEdit);
        auto* browseButton = new QPushButton(u"&Browse"_s);
        browseButton->setObjectName(u"browseButton"_s);
        browseButton->setAutoDefault(false);
        connect(browseButton, &QPushButton::clicked, this, &ExportDialog::browse);
        fileRow->addWidget(label);
        fileRow->addWidget(m_fileEdit, 1);
        fileRow->addWidget(browseButton);
        layout->addLayout(fileRow);
    }

    auto* optionGrid = new QGridLayout;
    const QString captions[4] = {u"Insert Graph"_s, u"Insert Details"_s, u"Insert Date and Time"_s,
                                 u"Insert Footer"_s};
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(captions[i]);
        box->setObjectName(u"optionBox%1"_s.arg(i));
        box->setChecked(true);
        optionGrid->addWidget(box, i % 2, i / 2);
        m_optionBoxes[i] = box;
    }
    // Off by default: the report keeps its own form unless the comparison is asked for.
    m_comparisonBox = new QCheckBox(u"Insert Comparison"_s, this);
    m_comparisonBox->setObjectName(u"comparisonBox"_s);
    if (m_context.comparing)
        optionGrid->addWidget(m_comparisonBox, 2, 0);
    else
        m_comparisonBox->hide();
    layout->addLayout(optionGrid);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* runButton = buttons->addButton(print ? u"&Print Preview"_s : u"&Run Export"_s,
                                                QDialogButtonBox::AcceptRole);
    runButton->setObjectName(u"runButton"_s);
    runButton->setDefault(true);
    QPushButton* closeButton = buttons->addButton(u"&Close"_s, QDialogButtonBox::RejectRole);
    closeButton->setObjectName(u"closeButton"_s);
    closeButton->setAutoDefault(false);
    connect(runButton, &QPushButton::clicked, this, &ExportDialog::run);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ReportOptions ExportDialog::options() const
{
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
        Dialogs::saveFileName(this, u"Create a new project"_s, m_context.documentsFolder,
                              u"HTML file (*.html)"_s, u"html"_s);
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
    const ReportInput input = m_context.input ? m_context.input() : ReportInput{};
    const ExportResult r = doExport(path, doColor, input, options());
    if (!r.report) {
        Dialogs::warn(this, r.report.error);
        return false;
    }
    if (!r.graphSaved)
        Dialogs::message(this, Dialogs::Icon::Warning, u"  Error Saving JPEG"_s,
                         jpegErrorBoxText(r.graphErrorNumber, r.graphErrorDescription));
    return true;
}

void ExportDialog::runExport()
{
    if (m_fileEdit->text().trimmed().isEmpty())
        return;
    m_fileEdit->setText(withHtmlExtension(m_fileEdit->text()));
    const QString path = m_fileEdit->text();
    if (!writeReport(path, m_context.colorExport))
        return; // the dialog stays, so another name can be tried
    const auto answer =
        Dialogs::message(this, Dialogs::Icon::Question, u"Ventarel"_s,
                         u"Report created!\nDo you want to open the report in your browser?"_s,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        openReportInBrowser(this, path.trimmed());
    accept();
}

void ExportDialog::runPrint()
{
    const QString path = printReportPath(m_context.dataFolder);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeReport(path, m_context.colorPrint))
        return;
    if (m_context.preview) {
        m_context.preview->setReportFile(path);
        m_context.preview->exec();
    }
    accept();
}
