#include "core/settings/ViewState.h"

#include "core/chart/ChartMetric.h"
#include "core/settings/RecentDatabases.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

// The setting names, each a text value.
const QString kDb = u"viewdb"_s;
const QString kNode = u"viewnode"_s;
const QString kRange = u"viewrange"_s;
const QString kStart = u"viewstart"_s;
const QString kEnd = u"viewend"_s;
const QString kCompare = u"viewcompare"_s;
const QString kMetric = u"viewmetric"_s;
const QString kGrouping = u"viewgroup"_s;

// The stored whole number when it lies in 0..count-1, else fallback.
int index(const QSettings& s, const QString& name, int count, int fallback)
{
    bool ok = false;
    const int v = s.value(name).toString().toInt(&ok);
    return ok && v >= 0 && v < count ? v : fallback;
}

QDate date(const QSettings& s, const QString& name)
{
    return QDate::fromString(s.value(name).toString(), Qt::ISODate);
}

} // namespace

std::optional<ViewState> ViewState::load(const QSettings& settings, const QString& dbPath)
{
    const QString kept = settings.value(kDb).toString();
    if (kept.isEmpty() || dbPath.isEmpty() ||
        RecentDatabases::fileKey(kept) != RecentDatabases::fileKey(dbPath))
        return std::nullopt;
    ViewState v;
    v.nodeKey = settings.value(kNode).toString();
    v.range = RangePreset(index(settings, kRange, kPresetCount, int(v.range)));
    v.start = date(settings, kStart);
    v.end = date(settings, kEnd);
    // A custom range without its two dates cannot be shown again.
    if (v.range == RangePreset::Custom && (!v.start.isValid() || !v.end.isValid()))
        v.range = RangePreset::LastWeek;
    v.comparison = Comparison(index(settings, kCompare, kComparisonCount, 0));
    v.metric = index(settings, kMetric, kChartMetricCount, 0);
    v.grouping = ChartGrouping(index(settings, kGrouping, 3, 0));
    return v;
}

void ViewState::save(QSettings& settings, const QString& dbPath) const
{
    settings.setValue(kDb, RecentDatabases::fileKey(dbPath));
    settings.setValue(kNode, nodeKey);
    settings.setValue(kRange, QString::number(int(range)));
    settings.setValue(kStart, start.toString(Qt::ISODate));
    settings.setValue(kEnd, end.toString(Qt::ISODate));
    settings.setValue(kCompare, QString::number(int(comparison)));
    settings.setValue(kMetric, QString::number(metric));
    settings.setValue(kGrouping, QString::number(int(grouping)));
    settings.sync();
}
