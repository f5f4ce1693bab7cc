#pragma once

#include "db/Result.h"
#include "import/CsvColumns.h"
#include "import/ReportColumns.h"
#include "import/RowImporter.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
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
    int64_t m_rowCount = 0;
};
