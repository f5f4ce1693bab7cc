#pragma once

#include "core/db/Result.h"
#include "core/import/CsvColumns.h"
#include "core/import/CsvValues.h"
#include "core/import/ReportColumns.h"
#include "core/import/ReportDefaults.h"
#include "core/import/ReportKind.h"
#include "core/import/ReportPeriod.h"
#include "core/import/RowImporter.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace SQLite {
class Database;
}
class CsvRecords;

// A keyword or search terms report of today's CSV downloads read for import: a title and a
// date-range line (either may be missing), the header line, the rows, then total rows. A first pass
// over the rows finds how the file writes its numbers; the second stores them a piece at a time.
class CsvReport
{
public:
    // Finds the header and checks that the report can be stored; on failure why not.
    Status open(const QString& path);

    // The names for a report without a Campaign or an Ad group column.
    void setDefaults(const ReportDefaults& defaults) { m_defaults = defaults; }
    // The report has no such column, so its lines need the name from setDefaults.
    // A search terms report needs no names: without them its terms are the account's.
    bool lacksCampaign() const { return m_lacksCampaign && m_kind != ReportKind::SearchTerms; }
    bool lacksAdgroup() const { return m_lacksAdgroup && m_kind != ReportKind::SearchTerms; }

    ReportKind kind() const { return m_kind; }
    const CsvValues::NumberStyle& numberStyle() const { return m_numbers; }

    // The report's rows before its totals, for progress.
    int64_t rowCount() const { return m_rowCount; }
    // The columns as the report named them, by table column.
    const ReportColumns& reportColumns() const { return m_columns; }
    bool utf16() const { return m_utf16; }
    // The period of a report without a Day column over several days, from its date line, title
    // or file name, whose lines are stored as period lines; both dates invalid for "All time".
    // Empty for a report of days (a one-day period is stored as that day).
    std::optional<ReportPeriod> period() const { return m_period; }
    // The period to store the lines for, where the report names none ("All time"); an invalid
    // first day stands for the account's start.
    void setPeriod(const ReportPeriod& period) { m_period = period; }
    // Before open(): the days a report without a Day column covers when it names none itself
    // (no date line, title or file name that names them), as the person importing it says.
    void setGivenPeriod(const ReportPeriod& period) { m_givenPeriod = period; }

    // Stores the rows in one transaction, each identity and network once: rows that differ
    // only in a segment the table does not keep (device, search partners, ...) are added up.
    ImportResult importRows(SQLite::Database& db, const std::function<void()>& lineDone = {});
    void setWatch(const ImportWatch& watch) { m_watch = watch; }
    // How many rows are stored as they come before the rest are held (see RowImport).
    void setDirectLines(int64_t lines) { m_directLines = lines; }

    struct Field
    {
        int index;  // field of the record
        int column; // into dataColumns(), or a Quality value above them; -1 for the currency
        CsvValue value;
    };

private:
    // What stands before the header: title, date line, a line that reads as no date.
    struct Beginning
    {
        QString title;
        std::optional<ReportPeriod> dateLine;
        int64_t unreadLine = 0;
        QString unreadText;
        QStringList widest; // the line with the most values, when no header was found
    };

    Status findHeader(CsvRecords& records, Beginning& before, std::vector<std::string>& header);
    Status checkKind(const Beginning& before, const std::vector<std::string>& header);
    void readHeader(const std::vector<std::string>& header);
    // The first column of each Quality Score value counts.
    void readQualityHeader(const CsvColumn& c, int field, const std::string& header);
    Status findPeriod(const Beginning& before);
    void lookAtRows(CsvRecords& records);
    // The period the lines are stored for, an open start and end made days.
    std::optional<ReportPeriod> storedPeriod() const;
    Status namesGiven() const;
    struct Rows;
    void giveReportTexts(Rows& rows) const;
    // Reads a record into rows' line; the reason when it is refused.
    QString readRow(const std::vector<std::string_view>& fields, Rows& rows) const;

    QString m_path;
    char m_separator = ',';
    bool m_utf16 = false;
    int64_t m_headerRecord = 0; // records up to and with the header
    int m_fieldCount = 0;
    std::vector<Field> m_fields;
    std::vector<std::string> m_header; // of a search terms report, read by its own import
    ReportColumns m_columns;
    ReportKind m_kind = ReportKind::Unknown;
    ReportDefaults m_defaults;
    bool m_lacksCampaign = false;
    bool m_lacksAdgroup = false;
    bool m_currencyColumn = false;
    bool m_searchOnly = false;            // no network column
    std::optional<ReportPeriod> m_period; // several days or All time: stored as period lines
    std::optional<ReportPeriod> m_givenPeriod;
    QDate m_day;                            // the one day of a report without a Day column
    std::optional<ReportPeriod> m_dateLine; // as the report's date line names it
    CsvValues::NumberStyle m_numbers;
    int64_t m_rowCount = 0;
    ImportWatch m_watch;
    int64_t m_directLines = kDirectWhileCacheHolds;
};
