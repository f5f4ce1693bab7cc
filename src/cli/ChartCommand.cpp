#include "chart/ChartPoints.h"
#include "chart/Clock.h"
#include "cli/ChartOptions.h"
#include "cli/Command.h"
#include "db/DatabaseFile.h"

#include <SQLiteCpp/Database.h>

using namespace Qt::StringLiterals;

namespace {

// The dates the window's pickers would hold for the options, "All" resolved from the table.
Result<DateSpan> chartRange(SQLite::Database& db, const ChartOptions& o)
{
    if (!o.preset)
        return Result<DateSpan>::success({o.from, o.to});
    const DateRange preset = *presetRange(*o.preset, Clock::now());
    const DateSpan shown{preset.start.date(), preset.end.date()};
    if (*o.preset != RangePreset::All)
        return Result<DateSpan>::success(shown);
    return allRange(db, shown);
}

void printChart(const ChartData& d, QTextStream& out)
{
    out << "unit: " << chartUnitName(d.unit) << ", step: " << d.step << '\n';
    for (const ChartBar& b : d.bars)
        out << b.label << '\t' << b.first.toString(Qt::ISODate) << '\t'
            << b.last.toString(Qt::ISODate) << '\t' << QString::number(b.value, 'f', 2) << '\n';
}

int run(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const auto parsed = parseChartOptions(args);
    if (!parsed) {
        err << "ventarel-cli chart: " << parsed.error() << "\n\n" << chartUsage();
        return Cli::kUsage;
    }
    const ChartOptions& o = parsed.value();
    if (o.help) {
        out << chartUsage();
        return Cli::kOk;
    }
    auto db = openDatabaseFile(o.db);
    if (!db) {
        err << "ventarel-cli chart: " << db.error() << '\n';
        return Cli::kRefused;
    }
    const auto range = chartRange(*db.value(), o);
    if (!range) {
        err << "ventarel-cli chart: the dates of " << o.db
            << " could not be read: " << range.error() << '\n';
        return Cli::kRefused;
    }
    const auto chart = chartPoints(*db.value(), o.node, range.value().first, range.value().last,
                                   o.grouping, o.metric);
    if (!chart) {
        err << "ventarel-cli chart: the chart could not be drawn from " << o.db << ": "
            << chart.error() << '\n';
        return Cli::kRefused;
    }
    printChart(chart.value(), out);
    return Cli::kOk;
}

const Cli::Register reg({"chart", "print the bars of a metric's trend chart", &run});

} // namespace
