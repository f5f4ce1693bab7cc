#pragma once

#include "core/import/ImportProgress.h"
#include "core/import/ImportWatch.h"

#include <QDialog>

#include <atomic>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

// The modal window an import or a rebuild of the sums runs under: a label and a bar, no title,
// and a Cancel button for a job that can be stopped. Showing it starts the job on a worker
// thread; the bar follows the job's progress signals and the window closes itself when the job
// ends. The window thread keeps serving events meanwhile.
class ImportProgressDialog : public QDialog
{
    Q_OBJECT
public:
    // The job runs on the worker and calls advanceTo with the steps done so far (the bytes of
    // the report read).
    using Job = std::function<void(const std::function<void(int64_t)>& advanceTo)>;

    explicit ImportProgressDialog(QWidget* parent = nullptr);
    ~ImportProgressDialog() override;

    // Escape and the window's close do nothing until the job has ended; with a Cancel button,
    // Escape cancels.
    void reject() override;

    void setRange(int64_t minimum, int64_t maximum);
    // The line above the bar; it names the work being done.
    void setLabelText(const QString& text);
    // Shown below the bar once the job has passed its last step and still runs (an import
    // storing the lines it read); the bar then turns busy, as its end no longer tells the time
    // left. Empty, the default, shows nothing.
    void setFinishingText(const QString& text) { m_finishingText = text; }
    void setJob(Job job) { m_job = std::move(job); }
    // Shows a Cancel button; the job heeds watch() (its cancel, and the storing progress,
    // which the bar then shows after the last step).
    void setCancellable();
    ImportWatch watch();
    bool cancelRequested() const { return m_cancel.load(); }

    // Read once the job has ended (exec() has returned).
    const ImportProgress& progress() const { return m_progress; }

signals:
    // From the worker, on the progress schedule: the number of steps done so far.
    void progressed(qint64 value);
    // From the worker: lines stored of those held once the last step was passed.
    void stored(qint64 done, qint64 held);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void start();
    void finish();
    void showValue(int64_t value);
    void showStored(int64_t done, int64_t held);
    void cancel();

    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_finishing = nullptr;
    QPushButton* m_cancelButton = nullptr;
    std::atomic<bool> m_cancel{false};
    QString m_finishingText;
    QThread* m_worker = nullptr;
    ImportProgress m_progress; // advanced by the worker alone while the job runs
    Job m_job;
    bool m_started = false;
    bool m_storing = false; // the bar shows the lines stored after the last step
    bool m_done = false;
};
