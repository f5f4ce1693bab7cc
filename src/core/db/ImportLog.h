#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace SQLite {
class Database;
}

// One import as the database remembers it in tblImports.
struct ImportRecord
{
    QString fileName; // without its folder
    int64_t read = 0;
    int64_t stored = 0;
    int64_t alreadyStored = 0;
    int64_t refused = 0;
    QString currency; // the report's currency codes, comma-separated; empty when it names none
    // The period (YYYY-MM-DD) a report without days was stored for; both empty for day lines.
    QString periodFirst = {};
    QString periodLast = {};
};

// Creates tblImports in a file that lacks it. Throws SQLite::Exception.
void createImportLog(SQLite::Database& db);

// Adds one import, stamped with the present time (UTC); throws SQLite::Exception on failure.
void logImport(SQLite::Database& db, const ImportRecord& record);

// The currency codes of every import that named one, in alphabetical order. Throws
// SQLite::Exception.
QStringList importCurrencies(SQLite::Database& db);

// A warning when the database holds figures of more than one currency, otherwise empty. Throws
// SQLite::Exception.
QString mixedCurrencyWarning(SQLite::Database& db);
