/*
 * Keeps what the window showed of each database as text values in QSettings and reads it back.
 * save writes the view twice: without a prefix, as the last database's, and in a group of the
 * database's own. load tries the two places in that order and accepts one only when the database
 * key stored there matches the path asked for.
 */
#include "core/settings/ViewState.h"

#include "core/chart/ChartMetric.h"
#include "core/settings/RecentDatabases.h"

#include <QCryptographicHash>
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
    // A missing value reads as empty text, which fails the conversion and gives the fallback. With
    // a count of 3, "2" is kept while "3" and "-1" give the fallback.
    bool ok = false;
    const int v = s.value(name).toString().toInt(&ok);
    return ok && v >= 0 && v < count ? v : fallback;
}

QDate date(const QSettings& s, const QString& name)
{
    // Missing or malformed text gives an invalid date, which read() tests for a custom range.
    return QDate::fromString(s.value(name).toString(), Qt::ISODate);
}

// Where the view of one database is kept beside the others': a group named after its file.
QString groupOf(const QString& dbPath)
{
    // The digest is plain hex digits, so the path's own slashes cannot split the group into
    // further ones.
    const QByteArray key = RecentDatabases::fileKey(dbPath).toUtf8();
    return u"views/"_s +
           QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex()) +
           u'/';
}

bool keptFor(const QSettings& settings, const QString& prefix, const QString& dbPath)
{
    // The kept text already is a file key and goes through fileKey again, so fileKey must give the
    // same key for its own result.
    const QString kept = settings.value(prefix + kDb).toString();
    return !kept.isEmpty() && RecentDatabases::fileKey(kept) == RecentDatabases::fileKey(dbPath);
}

ViewState read(const QSettings& settings, const QString& prefix)
{
    const auto at = [&prefix](const QString& name) { return prefix + name; };
    ViewState v;
    v.nodeKey = settings.value(at(kNode)).toString();
    // v.range still holds the struct's own default here, which makes that the fallback.
    v.range = RangePreset(index(settings, at(kRange), kPresetCount, int(v.range)));
    v.start = date(settings, at(kStart));
    v.end = date(settings, at(kEnd));
    // A custom range without its two dates cannot be shown again.
    if (v.range == RangePreset::Custom && (!v.start.isValid() || !v.end.isValid()))
        v.range = RangePreset::LastWeek;
    v.comparison = Comparison(index(settings, at(kCompare), kComparisonCount, 0));
    v.metric = index(settings, at(kMetric), kChartMetricCount, 0);
    v.grouping = ChartGrouping(index(settings, at(kGrouping), 3, 0));
    return v;
}

void write(const ViewState& v, QSettings& settings, const QString& prefix, const QString& dbPath)
{
    settings.setValue(prefix + kDb, RecentDatabases::fileKey(dbPath));
    settings.setValue(prefix + kNode, v.nodeKey);
    settings.setValue(prefix + kRange, QString::number(int(v.range)));
    settings.setValue(prefix + kStart, v.start.toString(Qt::ISODate));
    settings.setValue(prefix + kEnd, v.end.toString(Qt::ISODate));
    settings.setValue(prefix + kCompare, QString::number(int(v.comparison)));
    settings.setValue(prefix + kMetric, QString::number(v.metric));
    settings.setValue(prefix + kGrouping, QString::number(int(v.grouping)));
}

} // namespace

std::optional<ViewState> ViewState::load(const QSettings& settings, const QString& dbPath)
{
    if (dbPath.isEmpty())
        return std::nullopt;
    // The last database's view first, as earlier versions kept it; then the file's own.
    for (const QString& prefix : {QString(), groupOf(dbPath)}) {
        if (keptFor(settings, prefix, dbPath))
            return read(settings, prefix);
    }
    return std::nullopt;
}

void ViewState::save(QSettings& settings, const QString& dbPath) const
{
    write(*this, settings, QString(), dbPath);
    write(*this, settings, groupOf(dbPath), dbPath);
    settings.sync();
}

void ViewState::forget(QSettings& settings, const QString& dbPath)
{
    // Removing the database key alone is enough: keptFor rejects the unprefixed values without it.
    // Another database's view there stays.
    if (keptFor(settings, QString(), dbPath))
        settings.remove(kDb);
    // The trailing slash is cut off because remove() takes the group's name, and then drops all
    // the keys in it.
    settings.remove(groupOf(dbPath).chopped(1));
    settings.sync();
}
