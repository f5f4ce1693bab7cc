/*
 * Shows a report file as printed pages and prints it. Each time the window is opened, loadReport
 * reads the file into m_report and sets the page on m_printer; the preview widget then asks for
 * its pages through paintPages. Printing draws with the same PrintFit::print, so paper and preview
 * come from one routine. The preview, the print dialog and the page setup dialog share m_printer,
 * so a change made in one holds for the others, but shows only after updatePreview(). While
 * m_report is empty, nothing is drawn or printed.
 */
#include "gui/report/PrintPreviewDialog.h"

#include "core/report/PrintFit.h"
#include "core/report/ReportDocument.h"
#include "core/settings/Preferences.h"
#include "gui/ui/Dialogs.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QTextDocument>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QPushButton* button(const QString& text, const QString& name, const QString& tip = {})
{
    auto* b = new QPushButton(text);
    b->setObjectName(name);
    b->setToolTip(tip);
    return b;
}

// Keeps the paper and the orientation only; margins changed in the setup dialog are not carried
// into the preferences.
PageSetup setupOf(const QPageLayout& layout)
{
    PageSetup s;
    s.paper = PageSetup::paperOf(layout.pageSize());
    s.orientation = layout.orientation() == QPageLayout::Landscape
                        ? PageSetup::Orientation::Landscape
                        : PageSetup::Orientation::Portrait;
    return s;
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"printPreviewDialog"_s);
    setWindowTitle(tr("Print Preview"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    QPushButton* printButton = button(tr("&Print"), u"printButton"_s);
    QPushButton* closeButton = button(tr("&Close"), u"closeButton"_s);
    QPushButton* setupButton = button(tr("Page Set&up..."), u"pageSetupButton"_s);
    QPushButton* zoomOut = button(tr("Zoom &Out"), u"zoomOutButton"_s);
    QPushButton* zoomIn = button(tr("Zoom &In"), u"zoomInButton"_s);
    QPushButton* fitWidth = button(tr("Fit &Width"), u"fitWidthButton"_s);
    QPushButton* wholePage = button(tr("&Whole Page"), u"wholePageButton"_s);
    m_message = new QLabel;
    m_message->setObjectName(u"messageLabel"_s);
    m_message->setWordWrap(true);
    m_message->hide();
    m_pages = new QPrintPreviewWidget(&m_printer);
    m_pages->setObjectName(u"pageView"_s);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    buttons->addSpacing(24);
    for (QPushButton* b : {setupButton, zoomOut, zoomIn, fitWidth, wholePage})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_message);
    layout->addWidget(m_pages, 1);
    // The size is meant for 96 dots per inch and grows with the screen's: at 144 the window opens
    // at 1260 by 900.
    const double scale = logicalDpiY() / 96.0;
    resize(qRound(840 * scale), qRound(600 * scale));

    connect(printButton, &QPushButton::clicked, this, &PrintPreviewDialog::print);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(setupButton, &QPushButton::clicked, this, &PrintPreviewDialog::pageSetup);
    // Lambdas, because zoomOut and zoomIn take a factor, and a direct connection would pass the
    // clicked signal's bool as that factor.
    connect(zoomOut, &QPushButton::clicked, m_pages, [this] { m_pages->zoomOut(); });
    connect(zoomIn, &QPushButton::clicked, m_pages, [this] { m_pages->zoomIn(); });
    connect(fitWidth, &QPushButton::clicked, m_pages, &QPrintPreviewWidget::fitToWidth);
    connect(wholePage, &QPushButton::clicked, m_pages, &QPrintPreviewWidget::fitInView);
    connect(m_pages, &QPrintPreviewWidget::paintRequested, this, &PrintPreviewDialog::paintPages);
}

void PrintPreviewDialog::loadReport()
{
    // Dropped first, so that after a failed load the report shown before cannot be printed by
    // mistake.
    m_report.reset();
    auto loaded = ReportDocument::load(m_reportFile);
    if (!loaded) {
        m_message->setText(loaded.error());
        m_message->show();
        m_pages->hide();
        return;
    }
    m_report = loaded.take();
    m_message->hide();
    m_pages->show();
    // Size and orientation one by one: a printer refuses a whole layout whose margins are
    // below its own, and then keeps its margins only.
    const QPageLayout layout =
        PrintFit::pageLayoutFor(*m_report, Preferences().pageSetup(), PrintFit::screenDpi());
    // The margins come last, when the page they belong to is already set.
    m_printer.setPageSize(layout.pageSize());
    m_printer.setPageOrientation(layout.orientation());
    m_printer.setPageMargins(layout.margins());
    // Makes the widget ask for its pages again, so m_report and the printer must be ready by now.
    m_pages->updatePreview();
}

void PrintPreviewDialog::paintPages(QPrinter* printer)
{
    // The widget can ask for pages before a report is loaded; they then stay blank.
    if (m_report)
        PrintFit::print(*m_report, *printer);
}

void PrintPreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored, and
    // do not read the file again. Opening the dialog anew does, so a rewritten report is picked
    // up.
    if (!event->spontaneous())
        loadReport();
}

// Prints the loaded report to the given printer and judges the outcome afterwards, from the
// printer's state and, when it prints to a file, from that file. A missing file has size 0 and
// counts as failed, just like an empty one.
Status PrintPreviewDialog::printTo(QPrinter& printer)
{
    if (!m_report)
        return Status::failure(tr("no report is shown"));
    if (!printer.isValid())
        return Status::failure(tr("no printer is available"));
    PrintFit::print(*m_report, printer);
    const QString out = printer.outputFileName();
    const bool failed =
        printer.printerState() == QPrinter::Error || (!out.isEmpty() && QFileInfo(out).size() <= 0);
    if (!failed)
        return Status::success();
    return Status::failure(out.isEmpty() ? tr("the printer reported an error")
                                         : u"the file \"%1\" could not be written"_s.arg(out));
}

void PrintPreviewDialog::print()
{
    if (!m_report) {
        Dialogs::message(this, Dialogs::Icon::Warning, u"Ventarel"_s,
                         tr("The Print command is currently disabled."),
                         QMessageBox::Ok | QMessageBox::Cancel);
        return;
    }
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (Status s = printTo(m_printer); !s)
        Dialogs::message(this, Dialogs::Icon::Warning, u"Ventarel"_s,
                         tr("Print command Error: ") + s.error,
                         QMessageBox::Ok | QMessageBox::Cancel);
    // The print dialog works on m_printer itself and may have changed its paper or orientation, so
    // the pages are drawn again.
    m_pages->updatePreview();
}

void PrintPreviewDialog::pageSetup()
{
    QPageSetupDialog dialog(&m_printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Stored for the next loadReport, which works out its page layout from the preferences. A
    // cancelled dialog has returned above and stores nothing.
    Preferences().setPageSetup(setupOf(m_printer.pageLayout()));
    m_pages->updatePreview();
}
