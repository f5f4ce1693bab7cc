/*
 * Sums the lines of a chart query into bars while SQLite scans the table once. The constructor
 * builds a table from day to bar, a Running object makes the accumulator current for its thread,
 * and the SQL aggregate then passes each line to add(). Plain metrics are summed at once;
 * per-campaign-day metrics keep a maximum for each campaign and day, which numerators() adds in
 * later. The function must be registered and a Running alive before the query runs, and the sums
 * are read after it.
 */
#include "core/chart/ChartAccumulator.h"

#include "core/db/SqlAggregate.h"
#include "core/stats/Calendar.h"

#include <cmath>
#include <limits>

namespace {

// "YYYY-MM-DD" as days since 1970-01-01, or false.
bool parseIsoDay(const unsigned char* s, int length, long long& day)
{
    if (!s || length != 10 || s[4] != '-' || s[7] != '-')
        return false;
    int v[3] = {0, 0, 0};
    // Half-open character ranges of year, month and day: "2024-03-09" is read as 2024, 3 and 9.
    const int from[3] = {0, 5, 8}, to[3] = {4, 7, 10};
    for (int f = 0; f < 3; ++f) {
        for (int i = from[f]; i < to[f]; ++i) {
            if (s[i] < '0' || s[i] > '9')
                return false;
            v[f] = v[f] * 10 + (s[i] - '0');
        }
    }
    day = Calendar::daysSinceEpoch(v[0], v[1], v[2]);
    return true;
}

// The accumulator of the chart query running on this thread; a pointer argument would cost a
// type-name comparison on every line.
thread_local ChartAccumulator* t_running = nullptr;

const char* addLine(const SqlArguments& args)
{
    // The returned text is an error message and nullptr means success. With only three arguments
    // the campaign is an empty view, which campaignId() turns into the empty key.
    ChartAccumulator* acc = t_running;
    if (!acc || args.count() < 3)
        return "ventarel_chart_add needs its accumulator";
    const std::string_view campaign = args.count() > 3 ? args.text(3) : std::string_view();
    const std::string_view date = args.text(0);
    acc->add(reinterpret_cast<const unsigned char*>(date.data()), int(date.size()), args.real(1),
             args.real(2), reinterpret_cast<const unsigned char*>(campaign.data()),
             int(campaign.size()));
    return nullptr;
}

constexpr SqlLineAggregate kChartAdd{"ventarel_chart_add", &addLine};

} // namespace

ChartAccumulator::ChartAccumulator(const ChartData& bars, bool perCampaignDay)
    : m_perCampaignDay(perCampaignDay), m_numerators(bars.bars.size()),
      m_denominators(bars.bars.size())
{
    // The day table then stays empty, so add() finds every valid date out of range and drops it.
    if (bars.bars.empty() || bars.bars.front().dayCount() == 0)
        return;
    const QDate first = bars.bars.front().first;
    m_firstDay = Calendar::daysSinceEpoch(first.year(), first.month(), first.day());
    // The position is the day's offset from the first bar's start, so the bars must follow each
    // other without gaps. Bars of 7 and 3 days give seven 0s and three 1s, and offset 8 lands in
    // bar 1.
    for (size_t b = 0; b < bars.bars.size(); ++b)
        m_barOfDay.insert(m_barOfDay.end(), size_t(bars.bars[b].dayCount()), int(b));
}

int ChartAccumulator::registerFunction(sqlite3* db)
{
    return registerLineAggregate(db, kChartAdd);
}

// The earlier accumulator is remembered and put back on destruction, so nested scopes work if they
// end in reverse order.
ChartAccumulator::Running::Running(ChartAccumulator& acc) : m_previous(t_running)
{
    t_running = &acc;
}

ChartAccumulator::Running::~Running()
{
    t_running = m_previous;
}

int ChartAccumulator::campaignId(const unsigned char* campaign, int length)
{
    // Campaign compares trimmed and without ASCII case, as the tree merges its names.
    std::string key =
        campaign ? std::string(reinterpret_cast<const char*>(campaign), size_t(length)) : "";
    key.erase(0, key.find_first_not_of(' '));
    key.erase(key.find_last_not_of(' ') + 1);
    for (char& c : key)
        c = (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
    // The new id is the count before insertion, which is also the index of the row added to
    // m_campaignDayMax below. The two must grow together.
    const auto [it, added] = m_campaignIds.try_emplace(std::move(key), int(m_campaignIds.size()));
    if (added)
        m_campaignDayMax.emplace_back(m_barOfDay.size(), std::numeric_limits<double>::quiet_NaN());
    return it->second;
}

void ChartAccumulator::add(const unsigned char* date, int length, double numerator,
                           double denominator, const unsigned char* campaign, int campaignLength)
{
    long long day = 0;
    if (!parseIsoDay(date, length, day)) {
        ++m_badDates;
        return;
    }
    // A readable date outside the chart is skipped without being counted as bad.
    const long long offset = day - m_firstDay;
    if (offset < 0 || offset >= (long long)m_barOfDay.size())
        return;
    if (m_perCampaignDay) {
        // NaN marks a day without lines, so a first value of 0 is still stored. A budget of 5
        // repeated on three lines of one campaign and day remains 5, not 15.
        double& slot =
            m_campaignDayMax[size_t(campaignId(campaign, campaignLength))][size_t(offset)];
        if (std::isnan(slot) || numerator > slot)
            slot = numerator;
        return;
    }
    const size_t bar = size_t(m_barOfDay[size_t(offset)]);
    m_numerators[bar] += numerator;
    m_denominators[bar] += denominator;
}

std::vector<double> ChartAccumulator::numerators() const
{
    // Works on a copy, so repeated calls do not add the maxima twice. Campaigns with maxima 5 and
    // 3 on the same day add 8 to its bar.
    std::vector<double> sums = m_numerators;
    for (const std::vector<double>& days : m_campaignDayMax) {
        for (size_t d = 0; d < days.size(); ++d) {
            if (!std::isnan(days[d]))
                sums[size_t(m_barOfDay[d])] += days[d];
        }
    }
    return sums;
}
