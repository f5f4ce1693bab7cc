#pragma once

#include <QLatin1StringView>

#include <array>
#include <optional>

// The 36 data columns of tblGoogleDays in insert order: the schema, the import and the
// tests all read this one table.
enum class ColumnType
{
    Text,   // trimmed text, '' when the report lacks the column
    Number, // integer or real as the report wrote it, 0 when missing
    Date,   // ISO day text YYYY-MM-DD
    Derived // computed by the import from the date
};

// What a number column counts, for the bounds of what a report line can mean.
enum class Figure
{
    Other,      // a rate, a position, an identifier or an amount as the report writes it
    Count,      // whole things: never negative
    Millionths  // an amount in millionths of the money unit
};

struct ColumnDef
{
    QLatin1StringView name; // column of tblGoogleDays
    ColumnType type;
    QLatin1StringView reportName; // known report column name, empty for derived columns
    bool identity;                // part of the unique identity of a line
    Figure figure;                // of a number column
};

inline constexpr int kDataColumnCount = 36;
inline constexpr int kKnownColumnCount = 34;

const std::array<ColumnDef, kDataColumnCount>& dataColumns();

// Index into dataColumns() of a table column (case-blind), or nullopt.
std::optional<int> columnIndex(QLatin1StringView name);

// Index into dataColumns() of a known report column name (case-blind), or nullopt.
std::optional<int> reportColumnIndex(QStringView reportName);
