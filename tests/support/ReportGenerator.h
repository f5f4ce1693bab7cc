#pragma once

#include <QString>

#include <cstdint>

// Writes deterministic keyword performance reports in the service's layout (report > table >
// columns + rows, then totals), with all 34 columns, names holding apostrophes, ampersands,
// quotes, non-ASCII letters and surrounding blanks, and a share of repeated lines.
struct ReportShape
{
    int64_t lines = 200'000;
    int repeatEvery = 10; // every n-th line repeats an earlier one (0: none)
    int campaigns = 20;
    int adgroups = 10;
    int keywords = 50;
    int firstYear = 2007;
    // Lines in random order over real calendar days of this many years, each identity (a
    // keyword in a match type on a day) drawn once from the whole space; 0 keeps the lines in
    // date order over 28-day months.
    int randomYears = 0;
    // The number of the first unique line, so that several reports continue one sequence.
    int64_t firstLine = 0;
};

struct GeneratedReport
{
    int64_t lines = 0;
    int64_t uniqueLines = 0; // what an import into an empty database stores
    int64_t bytes = 0;
};

// The XML layout of the service's older reports, or today's CSV download: plain (UTF-8,
// commas) or the spreadsheet variant (UTF-16 little endian with a byte-order mark, tabs). A
// CSV holds the lines the XML would store, without its repeats, in the same order.
enum class ReportLayout
{
    Xml,
    CsvUtf8,
    CsvUtf16
};

// Returns lines 0 when the file cannot be written; for CSV lines counts the rows written.
GeneratedReport generateReport(const QString& path, const ReportShape& shape = {},
                               ReportLayout layout = ReportLayout::Xml);
