#pragma once

#include "import/ImportProgress.h"

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

// The modal window an import runs under: a label and a bar, no title and no button. Showing
// it runs the job; it closes itself when the job ends.
class frmWait : public QDialog
{
    Q_OBJECT
public:
    explicit frmWait(QWidget* parent = nullptr);

    // Escape and the window's close do nothing until the job has ended.
    void reject() override;

    void init(int64_t mn, int64_t mx);
    // One step done: advances the bar and now and then lets the screen catch up.
    void inc();
    // The same for a stretch of steps at once.
    void advanceTo(int64_t value);
    // The work run once the window is shown; it calls inc() or advanceTo() as it goes.
    void setJob(std::function<void()> job) { m_job = std::move(job); }

    const ImportProgress& progress() const { return m_progress; }

    QLabel* Label1 = nullptr;
    QProgressBar* pbWait = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void run();
    void showValue();

    ImportProgress m_progress;
    std::function<void()> m_job;
    bool m_started = false;
    bool m_done = false;
};
