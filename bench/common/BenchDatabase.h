#pragma once

#include <QString>

// Writes a deterministic database for the browser and chart benchmarks: 20 campaigns with
// 10 ad groups of 50 keywords in three match types, spread over one year of days.
struct BenchDbShape
{
    int lines = 1'000'000;
    int campaigns = 20;
    int adgroups = 10;
    int keywords = 50;
    int kwTypes = 3;
    int firstYear = 2007;
};

// Creates path anew (replacing any file there) and fills it; returns false on failure.
bool generateBenchDatabase(const QString& path, const BenchDbShape& shape = {});
