/*
 * Thin calls into SQLite's C interface; run() is exec() with the returned code turned into an
 * exception.
 */
#include "core/db/SqlConnection.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <string>

namespace SqlConnection {

int exec(sqlite3* db, std::string_view sql)
{
    const std::string text(sql); // the engine wants it ended by a NUL
    return sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr);
}

void run(SQLite::Database& db, std::string_view sql)
{
    // Thrown at once, while the connection still holds the message of this failure.
    if (const int rc = exec(db.getHandle(), sql); rc != SQLITE_OK)
        throw SQLite::Exception(db.getHandle(), rc);
}

int changes(sqlite3* db)
{
    return sqlite3_changes(db);
}

int64_t lastInsertId(sqlite3* db)
{
    return sqlite3_last_insert_rowid(db);
}

int lengthLimit(sqlite3* db)
{
    // A negative new limit changes nothing and only returns the current one.
    return sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1);
}

bool autocommit(sqlite3* db)
{
    return sqlite3_get_autocommit(db) != 0;
}

} // namespace SqlConnection
