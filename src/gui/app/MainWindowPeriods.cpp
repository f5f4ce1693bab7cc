// The main window's handling of reports without days: the period an "All time" download covers.
#include "gui/app/MainWindow.h"

#include "core/chart/ChartPoints.h"
#include "core/chart/Clock.h"
#include "core/import/ReportFile.h"
#include "gui/app/ReportPeriodDialog.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

bool MainWindow::choosePeriod(const QString& path, ReportFile& reader)
{
    const auto named = reader.period();
    // Only a report that names a period without a valid last day goes on to the question; one that
    // names none, or has its days, passes at once.
    if (!named || named->last.isValid())
        return true;
    const QDate today = Clock::now().date();
    ReportPeriod proposed{today, today};
    // A table starting on 5 January, with today 10 March, proposes 5 January to 10 March. The min
    // keeps the first day from falling after today when the table starts later; without a span,
    // today alone is proposed.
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
    return QCoreApplication::translate(
               "MainWindow",
               "%1 was not imported: no days were chosen for its \"All time\" figures.")
        .arg(QFileInfo(path).fileName());
}
