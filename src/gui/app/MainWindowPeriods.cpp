// The main window's handling of reports without days: their periods in the range list, the
// notes on what a range leaves out of them, and the period an "All time" download covers.
#include "gui/app/MainWindow.h"

#include "core/chart/ChartPoints.h"
#include "core/chart/Clock.h"
#include "core/chart/DateRange.h"
#include "core/db/PeriodLines.h"
#include "core/import/PeriodText.h"
#include "core/import/ReportFile.h"
#include "core/stats/PeriodCounting.h"
#include "gui/app/ReportPeriodDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QSignalBlocker>

using namespace Qt::StringLiterals;

void MainWindow::fillReportRanges()
{
    const QSignalBlocker blocker(m_rangeCombo);
    const QString chosen = m_rangeCombo->currentText();
    while (m_rangeCombo->count() > kPresetCount)
        m_rangeCombo->removeItem(kPresetCount);
    if (!m_database)
        return;
    const auto periods = PeriodCounting::storedPeriods(*m_database);
    if (!periods)
        return; // the list keeps its presets; the grid's read names the failure
    // A report's entry is wider than the presets: the list grows to show it whole.
    if (!periods.value().empty())
        m_rangeCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (const ReportPeriod& p : periods.value())
        m_rangeCombo->addItem(u"Report: "_s + periodText(p),
                              QVariant::fromValue(QList<QDate>{p.first, p.last}));
    if (const int i = m_rangeCombo->findText(chosen); i >= 0)
        m_rangeCombo->setCurrentIndex(i);
    else if (m_rangeCombo->currentIndex() >= kPresetCount || m_rangeCombo->currentIndex() < 0)
        m_rangeCombo->setCurrentIndex(int(RangePreset::Custom));
}

bool MainWindow::applyReportRange(int index)
{
    if (index < kPresetCount)
        return false;
    const QList<QDate> days = m_rangeCombo->itemData(index).value<QList<QDate>>();
    if (days.size() != 2)
        return false;
    const QSignalBlocker blockEnd(m_endEdit);
    const QSignalBlocker blockStart(m_startEdit);
    // A period that starts with the account is held by the first day the database holds.
    QDate first = days[0];
    if (first == PeriodLines::openStart()) {
        if (const auto span = tableDateSpan(*m_database); span && span.value())
            first = span.value()->first;
    }
    m_endEdit->setDate(days[1]);
    m_startEdit->setDate(first);
    return true;
}

void MainWindow::showPeriodNotes()
{
    QString outsideNote, chartNote;
    if (m_database) {
        const QDate start = m_startEdit->date(), end = m_endEdit->date();
        if (const auto outside =
                PeriodCounting::partlyOutside(*m_database, m_currentNode, start, end))
            outsideNote = PeriodCounting::partlyOutsideNote(outside.value());
        if (const auto counted =
                PeriodCounting::countedPeriods(*m_database, m_currentNode, start, end))
            chartNote = PeriodCounting::chartNote(int(counted.value().size()));
    }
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
