#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <optional>
#include <span>

// How a cell of today's CSV downloads becomes the text a column of tblGoogleDays stores.
enum class CsvValue
{
    Text,      // trimmed; " --" is empty
    Keyword,   // the keyword without its match punctuation ([exact], "phrase")
    MatchType, // "Exact match" and the like to Broad, Phrase or Exact
    Network,   // the network to "Search Only" or "Content Only"
    Day,       // YYYY-MM-DD or "March 31, 2026"
    Whole,     // a count of events: thousands separators removed, no fraction
    Count,     // a figure that may have a fraction (conversions): thousands separators removed
    Money,     // currency units to millionths
    Percent,   // "5.88%" to the fraction 0.0588
    Currency,  // the currency code, kept for the import's log, not in the table
    Quality    // the Quality Score or one of its components, kept beside the line; " --" is empty
};

// One column header of today's downloads (English) and the table column it fills.
struct CsvColumn
{
    QLatin1StringView header;
    // Column of tblGoogleDays; empty for the currency; of tblQualityScores for a Quality value.
    QLatin1StringView column;
    CsvValue value;
    // Fills its column only when the report has no header of the column's own (Interactions
    // stand in for Clicks in reports that count every kind of interaction).
    bool standIn = false;
};

// The one table of the headers the CSV import knows; every other header is ignored (a segment
// such as Device, whose rows are then summed, or a figure the table does not keep).
std::span<const CsvColumn> csvColumns();

// The entry of a header (trimmed, letter case ignored), or none.
const CsvColumn* csvColumn(QStringView header);

// Whether a value is a figure (a count, money or a rate).
bool isFigure(CsvValue value);

// Headers that other languages write as English does ("Impr.", "CTR", "Keyword"): they do not
// make a header English.
bool sharedAcrossLanguages(QStringView header);
