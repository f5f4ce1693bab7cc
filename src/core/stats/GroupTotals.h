#pragma once

#include <QString>

// The sums of one grid row's records: everything its figures are computed from.
struct GroupTotals
{
    QString group; // the group value, trimmed
    double clicks = 0;
    double impressions = 0;
    double cost = 0; // money units
    double conv = 0;
    double convValue = 0;
    double transactions = 0;
    // Over the records whose Pos is not 0: Σ Pos × impressions, Σ impressions, Σ Pos, count.
    double posWeighted = 0;
    double posImpressions = 0;
    double posSum = 0;
    long long posCount = 0;
    long long cpcCount = 0; // records whose cpc is not 0
    // The figures some record's report carried (CarriedFigures bits); the others are unknown.
    int carried = 0;

    void add(const GroupTotals& o);
    // Whether some record's report carried every figure of need.
    bool carries(int need) const;

    // The figures the service itself shows, from the totals; each 0 when undefined.
    double ctr() const;      // clicks / impressions × 100
    double avgCpc() const;   // cost / clicks
    double convRate() const; // conversions / clicks × 100
    double costPerConv() const;
    double avgPos() const; // impression-weighted; the plain mean when no impressions
    double roi() const;    // conversion value / cost × 100 − 100; 0 without cost
};
