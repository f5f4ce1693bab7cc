#pragma once

#include "core/import/CsvValues.h"
#include "core/import/ReportDefaults.h"
#include "core/import/ReportPeriod.h"
#include "core/import/RowImporter.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace SQLite {
class Database;
}

// What the CSV reader found out about a search terms report before its rows are read.
struct SearchTermsLayout
{
    QString path;
    char separator = ',';
    int64_t headerRecord = 0; // records up to and with the header
    std::vector<std::string> header;
    CsvValues::NumberStyle numbers;
    // The days every line covers when the report has no Day column: one day, or a period.
    std::optional<ReportPeriod> days;
    // The date line of a report with a Day column: the days its total rows cover.
    std::optional<ReportPeriod> dateLine;
    // The names of a report without a Campaign or an Ad group column; empty ones stand for
    // the account.
    ReportDefaults defaults;
};

// Stores the rows of a search terms report in tblSearchTerms in one transaction, each identity
// once: rows of one report with the same identity are added up, a line stored before is left
// as it is. "Total: Other search terms" becomes the line "(other search terms)" of its ad group
// when the report gives it per group, else of the account; other total rows are no lines.
ImportResult importSearchTerms(SQLite::Database& db, const SearchTermsLayout& layout,
                               const std::function<void()>& lineDone = {});
