/*
 * Drives the export and print dialogs, the print preview and the main window's actions the way a
 * user would, and checks the files, message boxes and browser calls that result. Message boxes and
 * file choices are scripted through Dialogs: a test sets the next answer before the call and reads
 * what was shown after it. Dialogs that run modally are handled by onNextModal(), which has to be
 * called before the action that opens them. Each test gets its own folder, preview window and
 * replaced browser from init(), and cleanup() takes the last two away again.
 */
#include "core/report/BrowserHandoff.h"
#include "core/report/PrintFit.h"
#include "core/report/ReportWriter.h"
#include "core/settings/Preferences.h"
#include "gui/app/MainWindow.h"
#include "gui/chart/ChartWidget.h"
#include "gui/report/ExportDialog.h"
#include "gui/report/PrintPreviewDialog.h"
#include "gui/ui/Dialogs.h"
#include "support/PdfPages.h"
#include "support/TestMain.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestOutput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void exportMode();
    void printModeDropsFileRow();
    void browseAppliesExtension_data();
    void browseAppliesExtension();
    void runExport_data();
    void runExport();
    void runWithoutNameDoesNothing();
    void unwritableTargetIsReported();
    void noBrowserStillLeavesReport();
    void relativeNameReachesBrowserWhole();
    void pictureFailureIsShownAndReportWritten();
    void printModeShowsPreview();
    void previewShowsPictureAndStyles();
    void previewPrintsToPdf_data();
    void previewPrintsToPdf();
    void printDialogPrintsToChosenFile_data();
    void printDialogPrintsToChosenFile();
    void printDisabledWithoutReport();
    void previewFollowsResizeRule();
    void previewShowsPagesOfTheKeptSetup();
    void pageSetupIsKept();
    void exportAsPdfWritesThePrintedPages_data();
    void exportAsPdfWritesThePrintedPages();
    void freshDialogEachTime();
    void reportInputIsWhatWindowShows();

private:
    OutputContext context();
    QString m_dir;
    // Files the browser was asked to open, in order; filled by the opener that init() installs.
    QStringList m_launched;
    // Owned by the test: made in init(), deleted in cleanup(). The dialogs get it through
    // context() and must not outlive it.
    PrintPreviewDialog* m_preview = nullptr;
};

namespace {

QLineEdit* fileEdit(const QDialog& dlg)
{
    return child<QLineEdit>(dlg, "fileEdit");
}

QPushButton* runButton(const QDialog& dlg)
{
    return child<QPushButton>(dlg, "runButton");
}

QCheckBox* optionBox(const QDialog& dlg, int i)
{
    // Held in a variable so that the characters behind constData() live until the search is done.
    // Boxes 0 to 3 are graph, details, date and time, and footer.
    const QByteArray name = "optionBox" + QByteArray::number(i);
    return child<QCheckBox>(dlg, name.constData());
}

QPrintPreviewWidget* pageView(const QDialog& preview)
{
    return child<QPrintPreviewWidget>(preview, "pageView");
}

ReportInput sampleInput()
{
    ReportInput in;
    in.node = NodeFilter::root().child(1, u"Spring"_s);
    in.start = QDate(2007, 3, 5);
    in.end = QDate(2007, 3, 11);
    in.metric = u"Clicks"_s;
    in.createdAt = QDateTime(QDate(2007, 3, 12), QTime(9, 0));
    in.grid.setText(0, 0, u"Adgroups"_s);
    in.grid.setText(1, 0, u"shoes"_s);
    in.grid.setText(1, 1, u"4711"_s);
    // The one coloured cell: tests find it as style Stil8 in the HTML and as red text in the
    // preview, or see that the colour is missing.
    in.grid.setCellColor(1, 1, kRgbRed);
    in.chart = QImage(120, 60, QImage::Format_RGB32);
    in.chart.fill(Qt::darkGreen);
    return in;
}

// Runs action on the next modal window once the event loop is entered.
void onNextModal(std::function<void(QWidget*)> action)
{
    // A timer of 0 ms waits for the next event loop, which is the one the dialog starts when it
    // runs. Calling this after the dialog was opened would be too late, as that call does not
    // return until the dialog closes. If no modal window is open, action gets a null pointer,
    // which the casts in the tests pass on to their checks.
    QTimer::singleShot(0, qApp, [action] {
        QWidget* w = QApplication::activeModalWidget();
        action(w);
        // A failed check inside action leaves just the lambda. Closing the window here still lets
        // the blocked call return, so the test goes on instead of hanging.
        if (w)
            w->close();
    });
}

} // namespace

void TestOutput::init()
{
    Dialogs::setScripted(true);
    // The data tag is part of the name, so rows of one test do not share files. A test without
    // data has no tag, and its folder name ends in the dash.
    m_dir = qEnvironmentVariable("HOME") + u"/w-"_s +
            QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
            QString::fromLatin1(QTest::currentDataTag());
    QDir(m_dir).removeRecursively();
    QVERIFY(QDir().mkpath(m_dir));
    m_launched.clear();
    Browser::setHandlerCheck([] { return true; });
    // Records the file and reports success, so no real browser starts during the tests.
    Browser::setOpener([this](const QUrl& url) {
        m_launched << url.toLocalFile();
        return true;
    });
    m_preview = new PrintPreviewDialog;
}

void TestOutput::cleanup()
{
    delete m_preview;
    m_preview = nullptr;
    // The opener holds a pointer to this object, so neither replacement may stay installed after
    // the test.
    Browser::setHandlerCheck({});
    Browser::setOpener({});
}

OutputContext TestOutput::context()
{
    OutputContext c;
    c.input = [] { return sampleInput(); };
    c.colorExport = true;
    // Print mode writes its report below this folder, while an export goes to the name typed in
    // the dialog. The folder does not exist yet when a test starts.
    c.dataFolder = m_dir + u"/data"_s;
    c.documentsFolder = m_dir;
    c.preview = m_preview;
    return c;
}

void TestOutput::exportMode()
{
    ExportDialog dlg(ExportDialog::Mode::Export, context());
    QCOMPARE(dlg.windowTitle(), u"Export the Report"_s);
    QCOMPARE(child<QLabel>(dlg, "fileLabel")->text(), u"Export to:"_s);
    QCOMPARE(child<QPushButton>(dlg, "browseButton")->text(), u"&Browse"_s);
    QCOMPARE(runButton(dlg)->text(), u"&Run Export"_s);
    QVERIFY(runButton(dlg)->isDefault());
    QCOMPARE(child<QPushButton>(dlg, "closeButton")->text(), u"&Close"_s);
    QVERIFY(fileEdit(dlg)->text().isEmpty());
    const QStringList captions = {u"Insert Graph"_s, u"Insert Details"_s, u"Insert Date and Time"_s,
                                  u"Insert Footer"_s};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(optionBox(dlg, i)->text(), captions[i]);
        QVERIFY(optionBox(dlg, i)->isChecked());
    }
    QCOMPARE(dlg.mode(), ExportDialog::Mode::Export);
}

// An export dialog is shown beside the print dialog to compare real positions, which are settled
// once both layouts have been applied.
void TestOutput::printModeDropsFileRow()
{
    ExportDialog exportDlg(ExportDialog::Mode::Export, context());
    ExportDialog dlg(ExportDialog::Mode::Print, context());
    exportDlg.show();
    dlg.show();
    QCOMPARE(dlg.windowTitle(), u"Print the Report"_s);
    QCOMPARE(runButton(dlg)->text(), u"&Print Preview"_s);
    QCOMPARE(dlg.mode(), ExportDialog::Mode::Print);
    // The widgets must not exist at all; hidden ones would be found here too.
    for (const char* name : {"fileLabel", "fileEdit", "browseButton"})
        QVERIFY2(!dlg.findChild<QWidget*>(QLatin1StringView(name)), name);
    // Without the file row the options and buttons move up and the dialog is shorter.
    QVERIFY(dlg.height() < exportDlg.height());
    QVERIFY(optionBox(dlg, 3)->y() < optionBox(exportDlg, 3)->y());
    // The options stand in two columns: 0 above 1, and 2 above 3.
    QCOMPARE(optionBox(dlg, 0)->y(), optionBox(dlg, 2)->y());
    QCOMPARE(optionBox(dlg, 1)->y(), optionBox(dlg, 3)->y());
}

void TestOutput::browseAppliesExtension_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");
    // The blanks around the name are cut and .html is added. A name that already ends in .htm
    // keeps it, in whatever case, and a null name stands for a cancelled file dialog.
    QTest::newRow("bare name") << u" /r/report "_s << u"/r/report.html"_s;
    QTest::newRow("htm kept") << u"/r/Summary.HTM"_s << u"/r/Summary.HTM"_s;
    QTest::newRow("cancel keeps text") << QString() << u"typed"_s;
}

void TestOutput::browseAppliesExtension()
{
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    ExportDialog dlg(ExportDialog::Mode::Export, context());
    fileEdit(dlg)->setText(u"typed"_s);
    Dialogs::setNextFileName(chosen);
    dlg.browse();
    QCOMPARE(fileEdit(dlg)->text(), shown);
}

void TestOutput::runExport_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("open it") << int(QMessageBox::Yes);
    QTest::newRow("do not open") << int(QMessageBox::No);
}

void TestOutput::runExport()
{
    QFETCH(int, answer);
    ExportDialog dlg(ExportDialog::Mode::Export, context());
    // Blanks around the name and no extension: run() has to clean the name as browse() does, and
    // show the result in the field.
    fileEdit(dlg)->setText(u"  "_s + m_dir + u"/my report  "_s);
    // Unticks the date and time, so "Created on:" must be missing from the report below.
    optionBox(dlg, 2)->setChecked(false);
    Dialogs::setNextAnswer(QMessageBox::StandardButton(answer));
    dlg.run();

    const QString file = m_dir + u"/my report.html"_s;
    QCOMPARE(fileEdit(dlg)->text(), file);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray html = f.readAll();
    QVERIFY(html.contains("<span class=\"Stil8\">4711</span>")); // the export colour is on
    QVERIFY(!html.contains("Created on:"));
    QVERIFY(QFile::exists(m_dir + u"/graph.jpg"_s));

    QCOMPARE(Dialogs::shown().size(), 1);
    const Dialogs::Shown& q = Dialogs::shown().first();
    QCOMPARE(q.icon, Dialogs::Icon::Question);
    QCOMPARE(q.title, u"Ventarel"_s);
    QCOMPARE(q.text, u"Report created!\nDo you want to open the report in your browser?"_s);
    QCOMPARE(q.buttons, QMessageBox::Yes | QMessageBox::No);
    // The report is written whatever the answer is; the answer decides just whether the browser
    // gets it.
    const QStringList expected = answer == QMessageBox::Yes ? QStringList{file} : QStringList{};
    QCOMPARE(m_launched, expected);
}

void TestOutput::runWithoutNameDoesNothing()
{
    ExportDialog dlg(ExportDialog::Mode::Export, context());
    dlg.show();
    fileEdit(dlg)->setText(u"   "_s);
    // Clicks the button instead of calling run(), so the connection between the two is tested as
    // well.
    QTest::mouseClick(runButton(dlg), Qt::LeftButton);
    QVERIFY(dlg.isVisible());
    QVERIFY(Dialogs::shown().isEmpty());
    QVERIFY(QDir(m_dir).isEmpty());
}

void TestOutput::unwritableTargetIsReported()
{
    ExportDialog dlg(ExportDialog::Mode::Export, context());
    // Shown first because the test asks afterwards whether the dialog is still visible, which it
    // could not be otherwise.
    dlg.show();
    const QString file = m_dir + u"/missing/r.html"_s;
    fileEdit(dlg)->setText(file);
    dlg.run();
    QCOMPARE(Dialogs::shown().size(), 1);
    QCOMPARE(Dialogs::shown().first().icon, Dialogs::Icon::Warning);
    QVERIFY(Dialogs::shown().first().text.contains(file));
    QVERIFY(dlg.isVisible()); // another name can be tried
    QVERIFY(m_launched.isEmpty());
}

void TestOutput::noBrowserStillLeavesReport()
{
    // Replaces the check from init() for this test. The user says yes, so a second box follows the
    // question, and the export still counts as done.
    Browser::setHandlerCheck([] { return false; });
    ExportDialog dlg(ExportDialog::Mode::Export, context());
    fileEdit(dlg)->setText(m_dir + u"/r"_s);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    dlg.run();
    QCOMPARE(Dialogs::shown().size(), 2);
    QCOMPARE(Dialogs::shown().last().title, u"Browser Not Found"_s);
    QCOMPARE(Dialogs::shown().last().text, u"Could not find associated Browser"_s);
    QVERIFY(QFile::exists(m_dir + u"/r.html"_s));
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
}

void TestOutput::relativeNameReachesBrowserWhole()
{
    // The name is typed without a folder and so refers to the working directory. The browser has
    // to get the full path, with blank, apostrophe and quotation marks unchanged.
    QVERIFY(QDir::setCurrent(m_dir));
    ExportDialog dlg(ExportDialog::Mode::Export, context());
    fileEdit(dlg)->setText(u" it's \"mine\" "_s);
    Dialogs::setNextAnswer(QMessageBox::Yes);
    dlg.run();
    QCOMPARE(fileEdit(dlg)->text(), u"it's \"mine\".html"_s);
    QCOMPARE(m_launched, (QStringList{m_dir + u"/it's \"mine\".html"_s}));
    QVERIFY(QFile::exists(m_dir + u"/graph.jpg"_s));
}

void TestOutput::pictureFailureIsShownAndReportWritten()
{
    OutputContext c = context();
    c.input = [] {
        ReportInput in = sampleInput();
        // A null picture makes saveJPEG() fail with -1. That is shown first, as a warning, and the
        // question about the browser follows because the report itself was written.
        in.chart = QImage();
        return in;
    };
    ExportDialog dlg(ExportDialog::Mode::Export, c);
    fileEdit(dlg)->setText(m_dir + u"/r.html"_s);
    Dialogs::setNextAnswer(QMessageBox::No);
    dlg.run();
    QCOMPARE(Dialogs::shown().size(), 2);
    const Dialogs::Shown& box = Dialogs::shown().first();
    QCOMPARE(box.icon, Dialogs::Icon::Warning);
    QCOMPARE(box.title, u"  Error Saving JPEG"_s);
    QCOMPARE(box.text, u"The following error occured while trying to save the JPEG file:\n\n"
                       "Error Number = -1\nError Description = No picture loaded to save."_s);
    QCOMPARE(Dialogs::shown().last().icon, Dialogs::Icon::Question);
    QFile f(m_dir + u"/r.html"_s);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The tag stays in the report even though no picture was saved.
    QVERIFY(f.readAll().contains("<img src=\"graph.jpg\">"));
}

void TestOutput::printModeShowsPreview()
{
    ExportDialog dlg(ExportDialog::Mode::Print, context());
    QString shownFile, shownText;
    int shownPages = 0;
    // Runs while dlg.run() is blocked by the preview. The values are copied out here because the
    // checks after run() can end the test, while one in this lambda ends just the lambda.
    onNextModal([&](QWidget* w) {
        auto* prev = qobject_cast<PrintPreviewDialog*>(w);
        QVERIFY(prev);
        shownFile = prev->reportFile();
        QVERIFY(prev->report());
        shownText = prev->report()->toPlainText();
        shownPages = pageView(*prev)->pageCount();
    });
    dlg.run();
    const QString report = m_dir + u"/data/Ventarel/Report.html"_s;
    QCOMPARE(shownFile, report);
    QVERIFY(shownText.contains(u"Ventarel Report"_s));
    QCOMPARE(shownPages, 1); // the window shows the pages it prints
    QVERIFY(QFile::exists(report));
    QVERIFY(Dialogs::shown().isEmpty());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QFile f(report);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // context() sets colorExport and the sample has a red cell, so the missing style shows that
    // this setting does not reach the print report.
    QVERIFY(!f.readAll().contains("Stil8\">")); // the print colour is off
}

void TestOutput::previewShowsPictureAndStyles()
{
    const QString file = m_dir + u"/r.html"_s;
    QVERIFY(doExport(file, true, sampleInput(), {}).graphSaved);
    m_preview->setReportFile(file);
    m_preview->show();
    QVERIFY(m_preview->reportShown());
    // The type of the resource depends on whether the document has been laid out, so an image, a
    // pixmap and the file's plain bytes are all accepted.
    const QVariant picture =
        m_preview->report()->resource(QTextDocument::ImageResource, QUrl(u"graph.jpg"_s));
    // Read from the file, or kept as a picture once the document has laid it out.
    const QImage img = picture.typeId() == QMetaType::QImage ? picture.value<QImage>()
                       : picture.typeId() == QMetaType::QPixmap
                           ? picture.value<QPixmap>().toImage()
                           : QImage::fromData(picture.toByteArray());
    QCOMPARE(img.size(), QSize(120, 60));

    QColor redCell, title;
    // Walks through each run of equally formatted text in each block. If the cell is not found,
    // redCell stays an invalid colour and the comparison below fails.
    for (QTextBlock b = m_preview->report()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (it.fragment().text() == u"4711"_s)
                redCell = it.fragment().charFormat().foreground().color();
            // The title's font size in pixels is kept in the red part of a colour, which is why
            // title.red() is compared with 18.
            if (it.fragment().text() == u"Ventarel Report"_s)
                title.setRgb(it.fragment().charFormat().font().pixelSize(), 0, 0);
        }
    }
    QCOMPARE(redCell, QColor(0xFF, 0x33, 0x33));
    QCOMPARE(title.red(), 18);
}

void TestOutput::previewPrintsToPdf_data()
{
    QTest::addColumn<QPrinter::PrinterMode>("mode");
    // The modes differ in dots per inch, so a layout measured in screen pixels must be scaled to
    // come out the same on both.
    QTest::newRow("screen resolution, as the Print button makes it") << QPrinter::ScreenResolution;
    QTest::newRow("high resolution") << QPrinter::HighResolution;
}

void TestOutput::previewPrintsToPdf()
{
    QFETCH(QPrinter::PrinterMode, mode);
    const QString file = m_dir + u"/r.html"_s;
    // A picture three pages wide, its right end blue: the printout shows it across the text.
    ReportInput in = sampleInput();
    in.chart = QImage(2400, 300, QImage::Format_RGB32);
    in.chart.fill(Qt::white);
    // The painter is a temporary and finishes with this statement, so the picture is free to be
    // used by the export that follows.
    QPainter(&in.chart).fillRect(2200, 0, 200, 300, Qt::blue);
    QVERIFY(doExport(file, false, in, {}).report.ok());
    m_preview->setReportFile(file);
    m_preview->show();
    QPrinter printer(mode);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_dir + u"/out.pdf"_s);
    const Status s = m_preview->printTo(printer);
    QVERIFY2(s.ok(), qPrintable(s.error));
    QFile pdf(m_dir + u"/out.pdf"_s);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.size() > 1000);
    QVERIFY(pdf.read(5) == "%PDF-");
    const QList<QImage> pages = pdfPages(m_dir + u"/out.pdf"_s);
    // The wide picture must be made smaller to fit, not spread over more pages.
    QCOMPARE(pages.size(), 1);
    const QRect blue = pixelsWhere(
        pages[0], [](QColor c) { return c.blue() > 180 && c.red() < 80 && c.green() < 80; });
    QVERIFY(!blue.isEmpty());
    // The blue strip is the picture's right end. If the picture were cut off there would be no
    // blue, and if it were shrunk too much the blue would end left of three quarters of the page.
    // The 10 pixels at the edge show that a margin is left.
    QVERIFY2(blue.right() > pages[0].width() * 3 / 4 && blue.right() < pages[0].width() - 10,
             qPrintable(u"blue up to x %1 of %2"_s.arg(blue.right()).arg(pages[0].width())));

    printer.setOutputFileName(m_dir + u"/missing/out.pdf"_s);
    QVERIFY(!m_preview->printTo(printer).ok());
}

void TestOutput::printDialogPrintsToChosenFile_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("printed");
    QTest::newRow("pdf file") << u"out.pdf"_s << true;
    QTest::newRow("missing folder") << u"missing/out.pdf"_s << false;
}

void TestOutput::printDialogPrintsToChosenFile()
{
    QFETCH(QString, target);
    QFETCH(bool, printed);
    const QString file = m_dir + u"/r.html"_s;
    QVERIFY(doExport(file, false, sampleInput(), {}).report.ok());
    m_preview->setReportFile(file);
    m_preview->show();
    const QString pdf = m_dir + u'/' + target;
    bool sawDialog = false;
    onNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QPrintDialog*>(w);
        QVERIFY(dlg);
        sawDialog = true;
        // The dialog's last printer entry is a PDF file, whose name is the field "filename";
        // choosing it keeps the test away from any real printer.
        auto* printers = dlg->findChild<QComboBox*>(u"printers"_s);
        QVERIFY(printers);
        printers->setCurrentIndex(printers->count() - 1);
        QCOMPARE(printers->currentText(), u"Print to File (PDF)"_s);
        auto* name = dlg->findChild<QLineEdit*>(u"filename"_s);
        QVERIFY(name);
        // The row's target replaces the name the dialog proposes; for the second row its folder is
        // missing, so printing fails after the dialog was accepted.
        name->setText(pdf);
        dlg->accept();
    });
    m_preview->print();
    // If print() opened no dialog, the lambda would not have run and its checks would have said
    // nothing; the flag catches that.
    QVERIFY(sawDialog);
    // The size of a file that does not exist is 0, so one comparison serves both rows.
    QCOMPARE(QFileInfo(pdf).size() > 1000, printed);
    if (printed) {
        QVERIFY(Dialogs::shown().isEmpty());
    } else {
        QCOMPARE(Dialogs::shown().size(), 1);
        QCOMPARE(Dialogs::shown().first().text,
                 u"Print command Error: the file \"%1\" could not be written"_s.arg(pdf));
        QCOMPARE(Dialogs::shown().first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    }
    QVERIFY(m_preview->isVisible());
}

void TestOutput::printDisabledWithoutReport()
{
    // The file does not exist. The window still opens and names the file in a message in place of
    // the pages, and print() answers with a box instead of the print dialog.
    m_preview->setReportFile(m_dir + u"/none.html"_s);
    m_preview->show();
    QVERIFY(!m_preview->reportShown());
    QVERIFY(child<QLabel>(*m_preview, "messageLabel")->text().contains(m_preview->reportFile()));
    QVERIFY(!pageView(*m_preview)->isVisible());
    m_preview->print();
    QCOMPARE(Dialogs::shown().size(), 1);
    QCOMPARE(Dialogs::shown().first().title, u"Ventarel"_s);
    QCOMPARE(Dialogs::shown().first().text, u"The Print command is currently disabled."_s);
    QCOMPARE(Dialogs::shown().first().buttons, QMessageBox::Ok | QMessageBox::Cancel);
    QVERIFY(m_preview->isVisible());
}

void TestOutput::previewFollowsResizeRule()
{
    const QString file = m_dir + u"/r.html"_s;
    QVERIFY(doExport(file, false, sampleInput(), {}).report.ok());
    m_preview->setReportFile(file);
    m_preview->show();
    QCOMPARE(m_preview->windowTitle(), u"Print Preview"_s);
    auto* print = child<QPushButton>(*m_preview, "printButton");
    QCOMPARE(print->text(), u"&Print"_s);
    QCOMPARE(child<QPushButton>(*m_preview, "closeButton")->text(), u"&Close"_s);
    // The pages fill the window below the buttons, as the window grows and shrinks.
    QVERIFY(pageView(*m_preview)->isVisible());
    // The top left corner is remembered, since resizing may move the right and bottom edges but
    // not this point.
    const QPoint at = pageView(*m_preview)->pos();
    QVERIFY(at.y() >= print->geometry().bottom());
    for (const QSize size : {QSize(600, 400), QSize(1200, 900)}) {
        m_preview->resize(size);
        // Lets the pending resize and layout events run, so the geometry read next belongs to the
        // new size.
        QCoreApplication::processEvents();
        const QRect view = pageView(*m_preview)->geometry();
        QCOMPARE(view.topLeft(), at);
        QVERIFY(m_preview->width() - view.right() < 30);
        QVERIFY(m_preview->height() - view.bottom() < 30);
    }
}

void TestOutput::previewShowsPagesOfTheKeptSetup()
{
    const QString file = m_dir + u"/r.html"_s;
    QVERIFY(doExport(file, false, sampleInput(), {}).report.ok());
    // Set before the window is shown, because showing it is what brings the stored setup to the
    // printer and the page view.
    Preferences().setPageSetup({PageSetup::Paper::Letter, PageSetup::Orientation::Landscape});
    m_preview->setReportFile(file);
    m_preview->show();
    const QPageLayout kept = m_preview->pagePrinter().pageLayout();
    QCOMPARE(kept.pageSize().id(), QPageSize::Letter);
    QCOMPARE(kept.orientation(), QPageLayout::Landscape);
    QCOMPARE(pageView(*m_preview)->orientation(), QPageLayout::Landscape);
    // The pages shown are the pages the report fits on.
    const QSizeF letterLying(11, 8.5);
    // Fits the report to the same paper, 11 by 8.5 inches, independently of the window and expects
    // the same number of pages.
    QCOMPARE(pageView(*m_preview)->pageCount(),
             PrintFit::fitToPage(*m_preview->report(), letterLying, PrintFit::screenDpi())
                 .document->pageCount());
    // Automatic: the short report stands on A4.
    Preferences().setPageSetup({});
    // The window is already visible, so it has to be hidden and shown again to take up the changed
    // setting.
    m_preview->hide();
    m_preview->show();
    QCOMPARE(m_preview->pagePrinter().pageLayout().pageSize().id(), QPageSize::A4);
    QCOMPARE(m_preview->pagePrinter().pageLayout().orientation(), QPageLayout::Portrait);
}

void TestOutput::pageSetupIsKept()
{
    const QString file = m_dir + u"/r.html"_s;
    QVERIFY(doExport(file, false, sampleInput(), {}).report.ok());
    m_preview->setReportFile(file);
    m_preview->show();
    bool sawDialog = false;
    onNextModal([&](QWidget* w) {
        auto* dlg = qobject_cast<QPageSetupDialog*>(w);
        QVERIFY(dlg);
        sawDialog = true;
        auto* landscape = dlg->findChild<QRadioButton*>(u"landscape"_s);
        QVERIFY(landscape);
        // click() sends the signals of a real click, which setChecked() would not do in full.
        landscape->click();
        dlg->accept();
    });
    m_preview->pageSetup();
    QVERIFY(sawDialog);
    // The choice must arrive in three places: the printer, the stored preferences and the pages on
    // view.
    QCOMPARE(m_preview->pagePrinter().pageLayout().orientation(), QPageLayout::Landscape);
    QCOMPARE(Preferences().pageSetup().orientation, PageSetup::Orientation::Landscape);
    QCOMPARE(pageView(*m_preview)->orientation(), QPageLayout::Landscape);
}

void TestOutput::exportAsPdfWritesThePrintedPages_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("written");
    QTest::newRow("pdf file") << u"out.pdf"_s << true;
    QTest::newRow("missing folder") << u"missing/out.pdf"_s << false;
}

void TestOutput::exportAsPdfWritesThePrintedPages()
{
    QFETCH(QString, target);
    QFETCH(bool, written);
    MainWindow w;
    const QString pdf = m_dir + u'/' + target;
    // Answers the file dialog that the action opens, so it has to be set before the trigger.
    Dialogs::setNextFileName(pdf);
    child<QAction>(w, "exportPdfAction")->trigger();
    QCOMPARE(QFileInfo(pdf).size() > 1000, written);
    if (!written) {
        QCOMPARE(Dialogs::shown().size(), 1);
        QVERIFY2(Dialogs::shown().first().text.startsWith(
                     u"The PDF file could not be written to \"%1\""_s.arg(pdf)),
                 qPrintable(Dialogs::shown().first().text));
        // Without a file there is no text to look at, so the row for the missing folder ends here.
        return;
    }
    QVERIFY(Dialogs::shown().isEmpty());
    QProcess text;
    // The dash sends the text to standard output. The pdftotext program has to be installed; if it
    // cannot be started, the wait below returns false and the test fails.
    text.start(u"pdftotext"_s, {pdf, u"-"_s});
    QVERIFY(text.waitForFinished(60000));
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    // Every section of the report, as the print dialog starts.
    for (const QString& part : {u"Ventarel Report"_s, u"Created on:"_s, u"Campaign"_s, u"Summary"_s,
                                u"Graph:"_s, u"Created with"_s})
        QVERIFY2(words.contains(part), qPrintable(part));
}

void TestOutput::freshDialogEachTime()
{
    MainWindow w;
    QStringList captions;
    bool allTicked = true, nameEmpty = true;
    // Looks at a dialog and then leaves traces in it, an unticked box and a typed name. If a later
    // dialog were the same object or took over its state, allTicked or nameEmpty would turn false
    // on the next visit.
    auto inspect = [&](QWidget* m) {
        auto* dlg = qobject_cast<ExportDialog*>(m);
        QVERIFY(dlg);
        captions << runButton(*dlg)->text();
        for (int i = 0; i < 4; ++i)
            allTicked = allTicked && optionBox(*dlg, i)->isChecked();
        optionBox(*dlg, 1)->setChecked(false);
        if (dlg->mode() == ExportDialog::Mode::Export) {
            nameEmpty = nameEmpty && fileEdit(*dlg)->text().isEmpty();
            fileEdit(*dlg)->setText(u"left over"_s);
        }
    };
    // Has to come before each trigger(), which does not return until the dialog is closed, and
    // serves one dialog.
    onNextModal(inspect);
    trigger(w, "exportAction");
    onNextModal(inspect);
    trigger(w, "printAction");
    onNextModal(inspect);
    trigger(w, "exportAction");
    // Three captions also prove that inspect ran three times; the two flags alone would stay true
    // if it had not run at all.
    QCOMPARE(captions, (QStringList{u"&Run Export"_s, u"&Print Preview"_s, u"&Run Export"_s}));
    QVERIFY(allTicked);
    QVERIFY(nameEmpty);
}

void TestOutput::reportInputIsWhatWindowShows()
{
    MainWindow w;
    w.show();
    child<QDateEdit>(w, "startEdit")->setDate(QDate(2007, 3, 5));
    child<QDateEdit>(w, "endEdit")->setDate(QDate(2007, 4, 1));
    child<QComboBox>(w, "metricCombo")->setCurrentIndex(3);
    const ReportInput in = w.reportInput();
    QCOMPARE(in.start, QDate(2007, 3, 5));
    QCOMPARE(in.end, QDate(2007, 4, 1));
    QCOMPARE(in.metric, u"Clicks"_s);
    QCOMPARE(in.node, w.currentNode());
    const auto* chart = child<ChartWidget>(w, "chartView");
    // The picture is taken in device pixels: at a ratio of 2, a chart of 400 by 200 gives an image
    // of 800 by 400.
    QCOMPARE(in.chart.size(), chart->size() * chart->devicePixelRatio());
    QVERIFY(!in.chart.isNull());
    QCOMPARE(in.footerUrl, u"https://www.ventarel.example/"_s);
}

// Widgets need a full QApplication, which must exist before init() creates the preview window.
VENTAREL_TEST_MAIN(TestOutput, QApplication)
#include "tst_output.moc"
