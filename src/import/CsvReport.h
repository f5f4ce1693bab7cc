#pragma once

#include "db/Result.h"
#include "import/CsvColumns.h"
#include "import/ReportColumns.h"
#include "import/ReportPeriod.h"
#include "import/RowImporter.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

// A keyword report of today's CSV downloads read for import: a title and a date-range line,
// the header line (the first naming Campaign and Keyword), the rows, then total rows. The rows
// are read a piece at a time while they are stored.
class CsvReport
{
public:
    // Finds the header and checks that the report can be stored; on failure why not.
    Status open(const QString& path);

    // An upper bound of the report's rows, for progress.
    int64_t rowCount() const { return m_rowCount; }
    // The columns as the report named them, by table column.
    const ReportColumns& reportColumns() const { return m_columns; }
    bool utf16() const { return m_utf16; }
    // The period of a report without a Day column over several days, whose lines are stored
    // as period lines; both dates invalid for "All time". Empty for a report of days.
    std::optional<ReportPeriod> period() const { return m_period; }
    // The period to store the lines for, where the report names none ("All time"); an invalid
    // first day stands for the account's start.
    void setPeriod(const ReportPeriod& period) { m_period = period; }

    // Stores the rows in one transaction, each identity and network once: rows that differ
    // only in a segment the table does not keep (device, search partners, ...) are added up.
    ImportResult importRows(SQLite::Database& db, const std::function<void()>& lineDone = {});

private:
    struct Field
    {
        int index;  // field of the record
        int column; // into dataColumns(); -1 for the currency
        CsvValue value;
    };

    QString m_path;
    char m_separator = ',';
    bool m_utf16 = false;
    int64_t m_headerRecord = 0; // records up to and with the header
    int m_fieldCount = 0;
    std::vector<Field> m_fields;
    ReportColumns m_columns;
    bool m_searchOnly = false; // no network column
    QDate m_day;               // the one day of a report without a Day column
    std::optional<ReportPeriod> m_period;
    int64_t m_rowCount = 0;
};
