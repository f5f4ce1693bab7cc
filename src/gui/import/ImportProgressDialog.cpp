/*
 * Runs one job on a worker thread while a modal window shows how far it is. The first showEvent
 * calls start(); the job's counts go through m_progress and the progressed signal to showValue,
 * and its storing counts through watch() and the stored signal to showStored. When the thread
 * ends, finish() closes the window. The job, the range and the texts must therefore be set before
 * the window is shown. Cancelling only raises the flag m_cancel: the window stays until the job
 * returns.
 */
#include "gui/import/ImportProgressDialog.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <climits>

using namespace Qt::StringLiterals;

ImportProgressDialog::ImportProgressDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"importProgressDialog"_s);
    setWindowTitle(QString());
    setModal(true);
    // No close box: only a job given a Cancel button can be stopped, and only by it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_label = new QLabel(tr("Please wait while the XML file is importing..."), this);
    m_label->setObjectName(u"waitLabel"_s);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(u"progressBar"_s);
    m_finishing = new QLabel(this);
    m_finishing->setObjectName(u"finishingLabel"_s);
    m_finishing->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);
    layout->addWidget(m_finishing);
    // Delivered on the window's thread, whatever thread emits it.
    connect(this, &ImportProgressDialog::progressed, this, &ImportProgressDialog::showValue,
            Qt::QueuedConnection);
    connect(this, &ImportProgressDialog::stored, this, &ImportProgressDialog::showStored,
            Qt::QueuedConnection);
    // An empty range makes the bar busy until the caller gives a real one.
    setRange(0, 0);
}

ImportProgressDialog::~ImportProgressDialog()
{
    // The worker uses this object's job and progress, so they must not go before it ends. The
    // cancel flag is not raised here, so the wait lasts as long as the job.
    if (m_worker)
        m_worker->wait();
}

void ImportProgressDialog::setCancellable()
{
    if (m_cancelButton)
        return;
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    m_cancelButton = buttons->button(QDialogButtonBox::Cancel);
    m_cancelButton->setObjectName(u"cancelButton"_s);
    connect(m_cancelButton, &QPushButton::clicked, this, &ImportProgressDialog::cancel);
    layout()->addWidget(buttons);
}

// The watch points into this window and must not outlive it.
ImportWatch ImportProgressDialog::watch()
{
    ImportWatch w;
    w.cancel = &m_cancel;
    w.storing = [this](int64_t done, int64_t held) { emit stored(done, held); };
    return w;
}

void ImportProgressDialog::cancel()
{
    m_cancel.store(true);
    // A disabled button also tells reject() that cancelling has begun, so a second Escape does
    // nothing.
    m_cancelButton->setEnabled(false);
    m_finishing->setText(tr("Cancelling: everything stored so far is taken back..."));
    m_finishing->show();
    m_bar->setRange(0, 0);
}

void ImportProgressDialog::showStored(int64_t done, int64_t held)
{
    // Signals are queued and can arrive after a cancel, whose text and busy bar must stay.
    if (m_done || m_cancel.load() || held <= 0)
        return;
    m_storing = true;
    if (!m_finishingText.isEmpty()) {
        m_finishing->setText(m_finishingText);
        m_finishing->show();
    }
    // Only the sums are left: their end cannot be told.
    if (done >= held) {
        m_bar->setRange(0, 0);
        return;
    }
    // The bar starts again for the storing, which is most of a large report's time.
    const int max = int(std::min<int64_t>(held, INT_MAX));
    if (m_bar->maximum() != max)
        m_bar->setRange(0, max);
    // Counts beyond int are scaled: 1,000,000,000 of 4,000,000,000 puts the bar at 536,870,911 of
    // 2,147,483,647.
    m_bar->setValue(held == max ? int(done) : int(done * double(max) / double(held)));
}

void ImportProgressDialog::setLabelText(const QString& text)
{
    m_label->setText(text);
}

void ImportProgressDialog::setRange(int64_t minimum, int64_t maximum)
{
    m_progress.init(minimum, maximum);
    // The bar's own range is int; larger counts are shown scaled.
    m_bar->setRange(0, int(std::min<int64_t>(maximum - minimum, INT_MAX)));
    showValue(minimum);
}

void ImportProgressDialog::showValue(int64_t value)
{
    if (m_storing)
        return; // the bar shows the storing now
    const int64_t span = m_progress.maximum() - m_progress.minimum();
    const int64_t done = value - m_progress.minimum();
    const int64_t barMax = m_bar->maximum();
    // The bar counts from 0: in a range of 100 to 300, the value 150 shows as 50 of 200. An empty
    // span meets a bar maximum of 0 and takes the first branch, so nothing is divided by zero.
    m_bar->setValue(span == barMax ? int(done) : int(done * double(barMax) / double(span)));
    if (!m_finishingText.isEmpty() && !m_done && span > 0 && done >= span &&
        m_finishing->isHidden()) {
        m_finishing->setText(m_finishingText);
        m_finishing->show();
        m_bar->setRange(0, 0);
    }
}

void ImportProgressDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, but its job runs once.
    if (!m_started) {
        m_started = true;
        start();
    }
}

void ImportProgressDialog::start()
{
    m_worker = QThread::create([this] {
        // Without a job the thread ends at once and finish() closes the window.
        if (!m_job)
            return;
        bool endShown = false;
        m_job([this, &endShown](int64_t value) {
            const bool moved = m_progress.advanceTo(value);
            // The last step always shows, whatever the schedule: the job may go on a while.
            const bool atEnd = m_progress.value() == m_progress.maximum() && !endShown;
            endShown = endShown || atEnd;
            if (moved || atEnd)
                emit progressed(m_progress.value());
        });
    });
    // Connected before the start, so that even a very short job cannot end unnoticed. The slot
    // runs on the window's thread.
    connect(m_worker, &QThread::finished, this, &ImportProgressDialog::finish);
    m_worker->start();
}

void ImportProgressDialog::finish()
{
    // finished is emitted shortly before the thread has really ended, and a running QThread must
    // not be deleted.
    m_worker->wait();
    delete m_worker;
    m_worker = nullptr;
    showValue(m_progress.value());
    // Set before accept(), since closeEvent and reject() hold the window until then. A cancelled
    // job ends here too, so exec() returns Accepted and cancelRequested() tells the difference.
    m_done = true;
    accept();
}

void ImportProgressDialog::closeEvent(QCloseEvent* event)
{
    if (m_done)
        event->accept();
    else
        event->ignore();
}

void ImportProgressDialog::reject()
{
    if (m_done)
        QDialog::reject();
    else if (m_cancelButton && m_cancelButton->isEnabled())
        cancel();
}
