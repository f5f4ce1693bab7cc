// The main window's handling of reports without days: their periods in the range list, the
// notes on what a range leaves out of them, and the period an "All time" download covers.
#include "app/MainWindow.h"

#include "app/ReportPeriodDialog.h"
#include "browser/BrowseState.h"
#include "chart/ChartPoints.h"
#include "chart/Clock.h"
#include "chart/DateRange.h"
#include "import/PeriodText.h"
#include "import/ReportFile.h"
#include "ui/Dialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

void MainWindow::fillReportRanges()
{
    {
        // The list's entries are rewritten; its choice is the browsing state's, set below.
        const QSignalBlocker blocker(m_rangeCombo);
        while (m_rangeCombo->count() > kPresetCount)
            m_rangeCombo->removeItem(kPresetCount);
        const auto periods = m_browse->reportPeriods();
        // On a failure the list keeps its presets; the grid's read names the failure.
        const std::vector<ReportPeriod> none;
        const auto& listed = periods ? periods.value() : none;
        // A report's entry is wider than the presets: the list grows to show it whole.
        if (!listed.empty())
            m_rangeCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (const ReportPeriod& p : listed)
            m_rangeCombo->addItem(u"Report: "_s + periodText(p),
                                  QVariant::fromValue(QList<QDate>{p.first, p.last}));
    }
    // A report that is no longer stored leaves its days as a custom range.
    if (m_browse->reportPeriod() && rangeIndex() == int(RangePreset::Custom))
        m_browse->setDays(m_browse->days());
    m_rangeCombo->setCurrentIndex(rangeIndex());
}

int MainWindow::rangeIndex() const
{
    const auto& report = m_browse->reportPeriod();
    if (!report)
        return int(m_browse->preset());
    const QVariant days = QVariant::fromValue(QList<QDate>{report->first, report->last});
    const int i = m_rangeCombo->findData(days);
    return i >= kPresetCount ? i : int(RangePreset::Custom);
}

void MainWindow::chooseRange(int index)
{
    if (index < 0)
        return;
    if (index < kPresetCount) {
        warnDates(m_browse->choosePreset(RangePreset(index)));
        return;
    }
    const QList<QDate> days = m_rangeCombo->itemData(index).value<QList<QDate>>();
    if (days.size() == 2)
        m_browse->chooseReportPeriod({days[0], days[1]});
}

void MainWindow::warnDates(const Status& s)
{
    if (!s)
        Dialogs::warn(this, u"The dates of %1 could not be read:\n%2"_s.arg(m_dbPath, s.error));
}

void MainWindow::showPeriodNotes()
{
    const auto outside = m_browse->partlyOutsideNote();
    const auto counted = m_browse->chartNote();
    const QString outsideNote = outside ? outside.value() : QString();
    const QString chartNote = counted ? counted.value() : QString();
    m_periodNote->setText(outsideNote);
    m_periodNote->setVisible(!outsideNote.isEmpty());
    m_chartNote->setText(chartNote);
    m_chartNote->setVisible(!chartNote.isEmpty());
}

bool MainWindow::choosePeriod(const QString& path, ReportFile& reader)
{
    const auto named = reader.period();
    if (!named || named->last.isValid())
        return true;
    const QDate today = Clock::now().date();
    ReportPeriod proposed{today, today};
    if (const auto span = tableDateSpan(*m_database); span && span.value())
        proposed.first = std::min(span.value()->first, today);
    ReportPeriodDialog dialog(QFileInfo(path).fileName(), proposed, this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    reader.setPeriod(dialog.period());
    return true;
}

QString notImportedWithoutPeriod(const QString& path)
{
    return u"%1 was not imported: no days were chosen for its \"All time\" figures."_s.arg(
        QFileInfo(path).fileName());
}
