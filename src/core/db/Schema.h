#pragma once

#include "core/db/Result.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace SQLite {
class Database;
}

// Marks written into every Ventarel file so Open can tell it from any other SQLite file.
inline constexpr int kApplicationId = 0x56545231; // "VTR1"
// Raised by every step of SchemaSteps; 2 added the network to the identity of a line, 3 the
// log of imports, 4 the sums kept ahead by the import, 5 the figures each line's report carried,
// 6 the lines of reports without days, 7 the checksum of the lines the sums are built from,
// 8 the lines of search terms reports, 9 the Quality Scores of keyword report lines.
inline constexpr int kSchemaVersion = 9;

inline constexpr const char* kTableName = "tblGoogleDays";

// The identity of a line: the columns of its unique index, in the index's order.
inline constexpr const char* kIdentityColumns =
    "Campaign, Adgroup, KeyWord, kwType, AdwordsTyp, CreativeId, GoogleDate";

// The data columns of the identity (dataColumns() indexes), in the index's order.
const std::vector<int>& identityColumnIndexes();

// The unique index over the identity, and the statement that builds it.
inline constexpr const char* kIdentityIndexName = "ixGoogleDaysIdentity";
std::string identityIndexSql();

// The definitions of the 36 data columns ("Adgroup TEXT NOT NULL DEFAULT '' COLLATE NOCASE", ...).
QStringList dataColumnDefinitions();

// The CREATE TABLE statement, built from dataColumns().
QString createTableSql();

// The column beside the 36 data columns that holds which figures a line's report carried
// (CarriedFigures), and the insert's parameter for it.
inline constexpr const char* kCarriedColumn = "Carried";
inline constexpr int kCarriedParameter = 37;

// INSERT OR IGNORE of one line: the 36 data columns in their order, one parameter each, then
// the line's carried figures.
QString insertOrIgnoreSql();

// Creates the table, its indexes and the file marks in an empty database, in one transaction.
// Throws SQLite::Exception.
void createSchema(SQLite::Database& db);

// Checks that an open database is a Ventarel file this version can use (perhaps after
// upgradeSchema). Throws SQLite::Exception when the file cannot be read.
Status checkSchema(SQLite::Database& db);
