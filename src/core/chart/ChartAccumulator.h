#pragma once

#include "core/chart/ChartData.h"

#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

// Adds up the lines of one chart query into its bars inside a single table scan: the SQL
// aggregate ventarel_chart_add(GoogleDate, numerator, denominator [, Campaign]) hands every
// line to add() of the accumulator that is running, so no GROUP BY has to sort the table.
class ChartAccumulator
{
public:
    ChartAccumulator(const ChartData& bars, bool perCampaignDay);

    // Makes ventarel_chart_add known to the connection (once per connection is enough).
    static int registerFunction(sqlite3* db);
    // While it lives, ventarel_chart_add on this thread adds into acc.
    class Running
    {
    public:
        explicit Running(ChartAccumulator& acc);
        ~Running();
        Running(const Running&) = delete;
        Running& operator=(const Running&) = delete;

    private:
        ChartAccumulator* m_previous;
    };

    void add(const unsigned char* date, int length, double numerator, double denominator,
             const unsigned char* campaign, int campaignLength);

    // Sums per bar; per campaign-day maxima are folded in.
    std::vector<double> numerators() const;
    const std::vector<double>& denominators() const { return m_denominators; }
    long long badDates() const { return m_badDates; }

private:
    int campaignId(const unsigned char* campaign, int length);

    long long m_firstDay = 0; // days since 1970-01-01 of the first charted day
    std::vector<int> m_barOfDay;
    bool m_perCampaignDay;
    std::vector<double> m_numerators;
    std::vector<double> m_denominators;
    std::unordered_map<std::string, int> m_campaignIds;
    std::vector<std::vector<double>> m_campaignDayMax; // [campaign][day], NaN where absent
    long long m_badDates = 0;
};
