#pragma once

#include <cstdint>
#include <string_view>

struct sqlite3;
namespace SQLite {
class Database;
}

// What is asked of a connection besides statements with values: fixed SQL (the schema, its
// steps, the sums) and the import's questions, so that the engine's C interface stays here.
namespace SqlConnection {

// Runs sql, which returns no rows the caller reads; SQLITE_OK or the engine's code.
int exec(sqlite3* db, std::string_view sql);
// The same for the code that reports engine failures as exceptions: throws SQLite::Exception.
void run(SQLite::Database& db, std::string_view sql);
// Lines the last INSERT, UPDATE or DELETE changed.
int changes(sqlite3* db);
// The id of the line the last successful INSERT added.
int64_t lastInsertId(sqlite3* db);
// The longest text or record the engine takes, in bytes.
int lengthLimit(sqlite3* db);
// False while a transaction is open; true again once the engine gave one up after a failure.
bool autocommit(sqlite3* db);

} // namespace SqlConnection
