/*
 * A modal window runs a job on its own thread of control, the GUI thread, and keeps itself painted
 * from inside that job. Showing it queues run(), the job calls inc() or advanceTo(), and these
 * redraw and process pending events. Those events may include Escape or a close, which is why both
 * are refused until m_done is set.
 */
#include "import/frmWait.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>

using namespace Qt::StringLiterals;

frmWait::frmWait(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmWait"_s);
    setWindowTitle(QString());
    setModal(true);
    // No close box: an import cannot be cancelled.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Label1 = new QLabel(u"Please wait while the XML file is importing..."_s, this);
    Label1->setObjectName(u"Label1"_s);
    pbWait = new QProgressBar(this);
    pbWait->setObjectName(u"pbWait"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(pbWait);
    init(0, 0);
}

void frmWait::init(int64_t mn, int64_t mx)
{
    m_progress.init(mn, mx);
    // The bar's own range is int; larger counts are shown scaled.
    pbWait->setRange(0, int(std::min<int64_t>(mx - mn, INT_MAX)));
    showValue();
}

void frmWait::inc()
{
    advanceTo(m_progress.value() + 1);
}

void frmWait::advanceTo(int64_t value)
{
    // A false result skips the redraw and event handling, so not each step pays for them.
    if (!m_progress.advanceTo(value))
        return;
    showValue();
    repaint();
    QCoreApplication::processEvents();
}

void frmWait::showValue()
{
    const int64_t span = m_progress.maximum() - m_progress.minimum();
    const int64_t done = m_progress.value() - m_progress.minimum();
    const int64_t barMax = pbWait->maximum();
    // Scaling happens only when the span exceeds INT_MAX: halfway through a span of 4,000,000,000
    // the bar stands near 1,073,741,823. An empty span equals the bar's maximum of 0 and so never
    // reaches the division.
    pbWait->setValue(span == barMax ? int(done) : int(done * double(barMax) / double(span)));
}

void frmWait::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_started) {
        m_started = true;
        // The zero timer lets the show finish before the job blocks the event loop; m_started
        // keeps a later show from running it again.
        QTimer::singleShot(0, this, &frmWait::run);
    }
}

void frmWait::run()
{
    if (m_job)
        m_job();
    showValue();
    m_done = true;
    accept();
}

void frmWait::closeEvent(QCloseEvent* event)
{
    if (m_done)
        event->accept();
    else
        event->ignore();
}

void frmWait::reject()
{
    if (m_done)
        QDialog::reject();
}
