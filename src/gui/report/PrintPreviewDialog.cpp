#include "gui/report/PrintPreviewDialog.h"

#include "core/report/PrintFit.h"
#include "gui/ui/Dialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QShowEvent>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PrintPreviewDialog::PrintPreviewDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"printPreviewDialog"_s);
    setWindowTitle(u"Print Preview"_s);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    auto* printButton = new QPushButton(u"&Print"_s);
    printButton->setObjectName(u"printButton"_s);
    auto* closeButton = new QPushButton(u"&Close"_s);
    closeButton->setObjectName(u"closeButton"_s);
    m_view = new QTextBrowser;
    m_view->setObjectName(u"reportView"_s);
    m_view->setOpenLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addWidget(closeButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_view, 1);
    const double scale = logicalDpiY() / 96.0;
    resize(qRound(840 * scale), qRound(600 * scale));

    connect(printButton, &QPushButton::clicked, this, &PrintPreviewDialog::print);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
}

QString PrintPreviewDialog::htmlForView(const QString& html)
{
    static const QRegularExpression styleBlock(u"(<style[^>]*>)\\s*<!--(.*?)-->\\s*(</style>)"_s,
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
    return QString(html).replace(styleBlock, u"\\1\\2\\3"_s);
}

void PrintPreviewDialog::loadReport()
{
    m_shown = false;
    QFile f(m_reportFile);
    if (!f.open(QIODevice::ReadOnly)) {
        m_view->setPlainText(
            u"The report \"%1\" could not be read: %2"_s.arg(m_reportFile, f.errorString()));
        return;
    }
    // The picture is named relative to the report, so the view looks beside the file.
    const QString folder = QFileInfo(m_reportFile).absolutePath();
    m_view->setSearchPaths({folder});
    m_view->document()->setBaseUrl(QUrl::fromLocalFile(folder + u'/'));
    m_view->setHtml(htmlForView(QString::fromUtf8(f.readAll())));
    m_shown = true;
}

void PrintPreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        loadReport();
}

Status PrintPreviewDialog::printTo(QPrinter& printer)
{
    if (!m_shown)
        return Status::failure(u"no report is shown"_s);
    if (!printer.isValid())
        return Status::failure(u"no printer is available"_s);
    PrintFit::print(*m_view->document(), printer);
    const QString out = printer.outputFileName();
    const bool failed =
        printer.printerState() == QPrinter::Error || (!out.isEmpty() && QFileInfo(out).size() <= 0);
    if (!failed)
        return Status::success();
    return Status::failure(out.isEmpty() ? u"the printer reported an error"_s
                                         : u"the file \"%1\" could not be written"_s.arg(out));
}

void PrintPreviewDialog::print()
{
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
