#pragma once

#include "core/db/EngineFailure.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;
namespace SQLite {
class Database;
}

// The one statement of the program: the loops that read every line cannot pay for a wrapper
// object per column, so the columns are read by number. It is finalized with its owner. The
// first failure of prepare, bind or step is kept (later calls then do nothing) and worded by
// errorText().
class SqlStatement
{
public:
    SqlStatement(sqlite3* db, std::string_view sql);
    SqlStatement(SQLite::Database& db, std::string_view sql);
    ~SqlStatement();
    SqlStatement(SqlStatement&& other) noexcept;
    SqlStatement& operator=(SqlStatement&& other) noexcept;
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    bool ok() const { return m_failure.code == 0; }

    // Binds text as UTF-8 to the parameter of that number (from 1); false on a failure.
    bool bind(int index, const QString& text);
    // Binds the values in order from the parameter first on.
    bool bind(int first, const QStringList& values);
    // Binds text the caller keeps unchanged until the statement is reset and bound again.
    bool bindView(int index, std::string_view text);
    bool bindInt64(int index, int64_t value);
    // An unknown value.
    bool bindNull(int index);
    bool bindDouble(int index, double value);
    // Binds the value of a column of the row another statement has ready, as it is stored.
    bool bindColumn(int index, const SqlStatement& row, int column);

    // True while a row is ready for the column reads on handle(); false at the end and on a
    // failure, which ok() then tells.
    bool step();
    // Ready to run again, or to take new values, the others staying bound; forgets a failure
    // of the last run.
    void reset();

    // The columns of the row step() has ready, from 0; a NULL reads as 0 or as an empty text.
    int columnCount() const;
    bool columnIsNull(int column) const;
    double columnDouble(int column) const;
    int columnInt(int column) const;
    int64_t columnInt64(int column) const;
    // Valid until the next step or reset.
    std::string_view columnView(int column) const;
    QString columnText(int column) const;
    // The failure as the engine told it, and in the user's words.
    const EngineFailure& failure() const { return m_failure; }
    QString errorText() const { return m_failure.userText(); }
    // For the code that reports engine failures as exceptions: throws SQLite::Exception with
    // the kept failure once a call failed.
    void throwIfFailed() const;
    // The first column of the first row of sql, for a count or a pragma. Throws
    // SQLite::Exception on a failure or when there is no row.
    static int64_t queryInt64(SQLite::Database& db, std::string_view sql);

private:
    bool check(int code);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    EngineFailure m_failure;
};
