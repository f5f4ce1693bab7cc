/*
 * Previews a report file in a window whose widgets are placed by hand in twips, and prints it.
 * Showing the window first loads the file through Form_Load and then fits the view through
 * Form_Resize, which also runs on later size changes. m_shown tells whether the last load worked,
 * and printing is refused without it. A click on Print goes through the printer dialog to printTo,
 * which passes the view's document to PrintFit.
 */
#include "report/frmPrev.h"

#include "report/PreviewLayout.h"
#include "report/PrintFit.h"
#include "ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>

using namespace Qt::StringLiterals;

frmPrev::frmPrev(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmPrev"_s);
    setWindowTitle(u"Print Preview"_s);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    const double dpi = logicalDpiY();
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make one pixel: px(120) is 8, and the window
    // below opens at 840 by 600.
    auto px = [dpi](double twips) { return twipsToPixels(twips, dpi); };

    ui.cmdPrint = new QPushButton(u"&Print"_s, this);
    ui.cmdPrint->setObjectName(u"cmdPrint"_s);
    ui.cmdPrint->setGeometry(px(120), px(120), px(1215), px(375));
    ui.cmdClose = new QPushButton(u"&Close"_s, this);
    ui.cmdClose->setObjectName(u"cmdClose"_s);
    ui.cmdClose->setGeometry(px(1455), px(120), px(1215), px(375));
    ui.wbPP = new QTextBrowser(this);
    ui.wbPP->setObjectName(u"wbPP"_s);
    ui.wbPP->setOpenLinks(false);
    // Only the position is fixed here; the size comes from Form_Resize once the window is shown.
    ui.wbPP->move(px(120), px(615));
    resize(px(12600), px(9000));

    connect(ui.cmdPrint, &QPushButton::clicked, this, &frmPrev::cmdPrint_Click);
    connect(ui.cmdClose, &QPushButton::clicked, this, &frmPrev::cmdClose_Click);
}

QString frmPrev::htmlForView(const QString& html)
{
    // The three groups hold the opening tag, the rules and the closing tag, and putting back just
    // these drops the markers between them. A style block without markers does not match and stays
    // unchanged.
    static const QRegularExpression styleBlock(u"(<style[^>]*>)\\s*<!--(.*?)-->\\s*(</style>)"_s,
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
    return QString(html).replace(styleBlock, u"\\1\\2\\3"_s);
}

void frmPrev::Form_Load()
{
    // Set again only after the text is in the view, so the early return below leaves an error
    // message on view that cannot be printed as a report.
    m_shown = false;
    QFile f(previewFile);
    if (!f.open(QIODevice::ReadOnly)) {
        ui.wbPP->setPlainText(
            u"The report \"%1\" could not be read: %2"_s.arg(previewFile, f.errorString()));
        return;
    }
    // The picture is named relative to the report, so the view looks beside the file.
    const QString folder = QFileInfo(previewFile).absolutePath();
    ui.wbPP->setSearchPaths({folder});
    ui.wbPP->document()->setBaseUrl(QUrl::fromLocalFile(folder + u'/'));
    ui.wbPP->setHtml(htmlForView(QString::fromUtf8(f.readAll())));
    m_shown = true;
}

void frmPrev::Form_Resize()
{
    const double dpi = logicalDpiY();
    // The limits are in twips, so the size goes there and back: at 96 dpi, 840 by 600 pixels are
    // 12600 by 9000 twips, the view gets 12300 by 7800, and that is 820 by 520 pixels.
    const QSize twips(pixelsToTwips(width(), dpi), pixelsToTwips(height(), dpi));
    const QSize view = previewBrowserSize(twips);
    ui.wbPP->resize(twipsToPixels(view.width(), dpi), twipsToPixels(view.height(), dpi));
}

void frmPrev::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as when a minimized window is restored;
    // the report then stays as loaded and only the view's size is set again.
    if (!event->spontaneous())
        Form_Load();
    Form_Resize();
}

void frmPrev::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // A minimized window's size says nothing useful about the view, which keeps its size until the
    // window is back.
    if (!isMinimized())
        Form_Resize();
}

Status frmPrev::printTo(QPrinter& printer)
{
    if (!m_shown)
        return Status::failure(u"no report is shown"_s);
    if (!printer.isValid())
        return Status::failure(u"no printer is available"_s);
    // Prints the document held by the view, so changes made to the file since it was loaded do not
    // reach the paper.
    PrintFit::print(*ui.wbPP->document(), printer);
    const QString out = printer.outputFileName();
    // The state alone does not settle it for file output: the named file must also exist and hold
    // at least one byte.
    const bool failed =
        printer.printerState() == QPrinter::Error || (!out.isEmpty() && QFileInfo(out).size() <= 0);
    if (!failed)
        return Status::success();
    return Status::failure(out.isEmpty() ? u"the printer reported an error"_s
                                         : u"the file \"%1\" could not be written"_s.arg(out));
}

void frmPrev::cmdPrint_Click()
{
    // printTo makes the same check, but asking here tells the user before a printer dialog opens.
    if (!m_shown) {
        Dialogs::message(this, Dialogs::Icon::Warning, u"Ventarel"_s,
                         u"The Print command is currently disabled."_s,
                         QMessageBox::Ok | QMessageBox::Cancel);
        return;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (Status s = printTo(printer); !s)
        Dialogs::message(this, Dialogs::Icon::Warning, u"Ventarel"_s,
                         u"Print command Error: "_s + s.error,
                         QMessageBox::Ok | QMessageBox::Cancel);
}

void frmPrev::cmdClose_Click()
{
    close();
}
