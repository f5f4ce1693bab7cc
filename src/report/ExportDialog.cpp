/*
 * Builds the export and print dialog and carries out its Run button. The dialog is built in export
 * mode; setPrintMode turns it into the print dialog, after which cmdRun_Click takes the print
 * path. Both paths go through writeReport, which fetches the report input, adds the check boxes as
 * options and tells the user of failures. Only after the report is written does the browser
 * question or the preview follow, and then the dialog is accepted.
 */
#include "report/ExportDialog.h"

#include "report/ReportFileName.h"
#include "report/ReportWriter.h"
#include "report/PrintPreviewDialog.h"
#include "report/saveJPEG.h"
#include "report/showHtml.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString kExportCaption = u"&Run Export"_s;
const QString kPrintCaption = u"&Print Preview"_s;

} // namespace

frmOutput::frmOutput(OutputContext context, QWidget* parent)
    : QDialog(parent), m_context(std::move(context))
{
    setObjectName(u"frmOutput"_s);
    setWindowTitle(u"Export the Report"_s);

    ui.lblFilename = new QLabel(u"Export to:"_s, this);
    ui.lblFilename->setGeometry(px(120), px(165), px(900), px(285));
    ui.txtFilename = new QLineEdit(this);
    ui.txtFilename->setGeometry(px(1080), px(120), px(3300), px(315));
    ui.lblFilename->setBuddy(ui.txtFilename);
    ui.comBrowse = new QPushButton(u"&Browse"_s, this);
    ui.comBrowse->setGeometry(px(4500), px(90), px(1095), px(375));
    // Browse and Close give up auto-default so that moving the focus to them does not take the
    // default role, and with it the Enter key, away from Run.
    ui.comBrowse->setAutoDefault(false);

    const QString captions[4] = {u"Insert Graph"_s, u"Insert Details"_s, u"Insert Date and Time"_s,
                                 u"Insert Footer"_s};
    // Boxes 0 and 1 stand in the left column, 2 and 3 in the right, with even indexes on the upper
    // row: box 3 lands at 2900, 990 twips.
    for (int i = 0; i < 4; ++i) {
        QCheckBox* box = new QCheckBox(captions[i], this);
        box->setObjectName(u"chkOpts%1"_s.arg(i));
        box->setChecked(true);
        box->setGeometry(px(i < 2 ? 120 : 2900), px(i % 2 == 0 ? 630 : 990), px(2700), px(315));
        ui.chkOpts[i] = box;
    }

    ui.cmdRun = new QPushButton(kExportCaption, this);
    ui.cmdRun->setGeometry(px(2700), px(1470), px(1400), px(375));
    ui.cmdRun->setDefault(true);
    ui.cmdClose = new QPushButton(u"&Close"_s, this);
    ui.cmdClose->setGeometry(px(4200), px(1470), px(1395), px(375));
    ui.cmdClose->setAutoDefault(false);

    ui.lblFilename->setObjectName(u"lblFilename"_s);
    ui.txtFilename->setObjectName(u"txtFilename"_s);
    ui.comBrowse->setObjectName(u"comBrowse"_s);
    ui.cmdRun->setObjectName(u"cmdRun"_s);
    ui.cmdClose->setObjectName(u"cmdClose"_s);
    setFixedSize(px(5715), px(2010));

    connect(ui.cmdRun, &QPushButton::clicked, this, &frmOutput::cmdRun_Click);
    connect(ui.comBrowse, &QPushButton::clicked, this, &frmOutput::comBrowse_Click);
    connect(ui.cmdClose, &QPushButton::clicked, this, &frmOutput::cmdClose_Click);
}

int frmOutput::px(double twips) const
{
    // There are 1440 twips to an inch, so at 96 dpi the dialog's width of 5715 twips becomes 381
    // pixels.
    return qRound(twips * logicalDpiY() / 1440.0);
}

// Call this at most once per dialog: each call moves the controls up and shrinks the window by
// another file row, 34 pixels at 96 dpi.
void frmOutput::setPrintMode()
{
    setWindowTitle(u"Print the Report"_s);
    ui.cmdRun->setText(kPrintCaption);
    for (QWidget* w : {static_cast<QWidget*>(ui.lblFilename), static_cast<QWidget*>(ui.txtFilename),
                       static_cast<QWidget*>(ui.comBrowse)})
        w->hide();
    const int up = px(kFileRowTwips);
    for (QWidget* w : {static_cast<QWidget*>(ui.chkOpts[0]), static_cast<QWidget*>(ui.chkOpts[1]),
                       static_cast<QWidget*>(ui.chkOpts[2]), static_cast<QWidget*>(ui.chkOpts[3]),
                       static_cast<QWidget*>(ui.cmdRun), static_cast<QWidget*>(ui.cmdClose)})
        w->move(w->x(), w->y() - up);
    setFixedSize(width(), height() - up);
}

bool frmOutput::isPrintMode() const
{
    // The button's caption is the only record of the mode, so setting another text on cmdRun also
    // changes which path Run takes.
    return ui.cmdRun->text() == kPrintCaption;
}

ReportOptions frmOutput::options() const
{
    // The values fill ReportOptions by position, so the order of the captions in the constructor
    // has to match the order of its members.
    return {ui.chkOpts[0]->isChecked(), ui.chkOpts[1]->isChecked(), ui.chkOpts[2]->isChecked(),
            ui.chkOpts[3]->isChecked()};
}

QString frmOutput::printReportPath(const QString& dataFolder)
{
    return QDir::toNativeSeparators(dataFolder + u"/Ventarel/Report.html"_s);
}

void frmOutput::comBrowse_Click()
{
    const QString chosen =
        Dialogs::saveFileName(this, u"Create a new project"_s, m_context.documentsFolder,
                              u"HTML file (*.html)"_s, u"html"_s);
    if (!chosen.trimmed().isEmpty())
        ui.txtFilename->setText(withHtmlExtension(chosen));
}

void frmOutput::cmdRun_Click()
{
    if (isPrintMode())
        runPrint();
    else
        runExport();
}

bool frmOutput::writeReport(const QString& path, bool doColor)
{
    // Calling an empty std::function throws, so a context without an input source yields a default
    // ReportInput instead.
    const ReportInput input = m_context.input ? m_context.input() : ReportInput{};
    const ExportResult r = doExport(path, doColor, input, options());
    if (!r.report) {
        Dialogs::warn(this, r.report.error);
        return false;
    }
    // A graph that could not be saved only brings a warning; the report itself is written, so the
    // result is still true.
    if (!r.graphSaved)
        Dialogs::message(this, Dialogs::Icon::Warning, u"  Error Saving JPEG"_s,
                         jpegErrorBoxText(r.graphErrorNumber, r.graphErrorDescription));
    return true;
}

void frmOutput::runExport()
{
    if (ui.txtFilename->text().trimmed().isEmpty())
        return;
    // The completed name goes back into the field, so the user sees the name that is written. The
    // blank check comes first, or an empty field would be given an ending too.
    ui.txtFilename->setText(withHtmlExtension(ui.txtFilename->text()));
    const QString path = ui.txtFilename->text();
    if (!writeReport(path, m_context.colorExport))
        return; // the dialog stays, so another name can be tried
    const auto answer =
        Dialogs::message(this, Dialogs::Icon::Question, u"Ventarel"_s,
                         u"Report created!\nDo you want to open the report in your browser?"_s,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
    if (answer == QMessageBox::Yes)
        showHtml(this, path.trimmed());
    accept();
}

void frmOutput::runPrint()
{
    const QString path = printReportPath(m_context.dataFolder);
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeReport(path, m_context.colorPrint))
        return;
    if (m_context.preview) {
        // The preview needs its file name before it is shown. exec() returns only when the preview
        // is closed, so this dialog is accepted after that.
        m_context.preview->previewFile = path;
        m_context.preview->exec();
    }
    accept();
}

void frmOutput::cmdClose_Click()
{
    reject();
}
