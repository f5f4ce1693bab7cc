#pragma once

#include "core/import/ImportProgress.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;
class QThread;

// The modal window an import or a rebuild of the sums runs under: a label and a bar, no title and
// no button. Showing it starts the job on a worker thread; the bar follows the job's progress
// signals and the window closes itself when the job ends. The window thread keeps serving events
// meanwhile.
class ImportProgressDialog : public QDialog
{
    Q_OBJECT
public:
    // The job runs on the worker and calls advanceTo with the steps done so far (the bytes of
    // the report read).
    using Job = std::function<void(const std::function<void(int64_t)>& advanceTo)>;

    explicit ImportProgressDialog(QWidget* parent = nullptr);
    ~ImportProgressDialog() override;

    // Escape and the window's close do nothing until the job has ended.
    void reject() override;

    void setRange(int64_t minimum, int64_t maximum);
    // The line above the bar; it names the work being done.
    void setLabelText(const QString& text);
    // Shown below the bar once the job has passed its last step and still runs (an import
    // storing the lines it read); the bar then turns busy, as its end no longer tells the time
    // left. Empty, the default, shows nothing.
    void setFinishingText(const QString& text) { m_finishingText = text; }
    void setJob(Job job) { m_job = std::move(job); }

    // Read once the job has ended (exec() has returned).
    const ImportProgress& progress() const { return m_progress; }

signals:
    // From the worker, on the progress schedule: the number of steps done so far.
    void progressed(qint64 value);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void start();
    void finish();
    void showValue(int64_t value);

    QLabel* m_label = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_finishing = nullptr;
    QString m_finishingText;
    QThread* m_worker = nullptr;
    ImportProgress m_progress; // advanced by the worker alone while the job runs
    Job m_job;
    bool m_started = false;
    bool m_done = false;
};
