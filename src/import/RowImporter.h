#pragma once

#include "import/ReportColumns.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace SQLite {
class Database;
}

// A line of a report that could not be stored, and why.
struct RefusedLine
{
    int64_t line = 0; // line in the file
    QString reason;
};

struct ImportResult
{
    int64_t read = 0;
    int64_t stored = 0;
    int64_t alreadyStored = 0;
    int64_t refused = 0;
    std::vector<RefusedLine> refusedLines; // the first kKeptRefusals, in file order
    QString error; // an engine failure that ended the import; what was stored before stays

    bool ok() const { return error.isEmpty(); }
};

inline constexpr int kKeptRefusals = 100;

// Stores the lines scanColumns found in tblGoogleDays in one transaction, each identity once
// (the first line imported wins). lineDone runs after each line. path is the file the report
// was loaded from; it gives the line numbers of refused lines.
ImportResult importRows(const ReportScan& scan, const QString& path, SQLite::Database& db,
                        const std::function<void()>& lineDone = {});

// The warning about refused lines: how many, and the first few with line number and reason.
QString refusalSummary(const ImportResult& r, const QString& path, int named = 5);
