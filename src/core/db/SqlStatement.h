#pragma once

#include "core/db/EngineFailure.h"

#include <QString>
#include <QStringList>

#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

// A statement of the engine's C interface, for the loops that read every line and cannot pay
// for a wrapper object per column. It is finalized with its owner. The first failure of
// prepare, bind or step is kept (later calls then do nothing) and worded by errorText().
class SqlStatement
{
public:
    SqlStatement(sqlite3* db, std::string_view sql);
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

    // True while a row is ready for the column reads on handle(); false at the end and on a
    // failure, which ok() then tells.
    bool step();
    // Ready to run again, or to take new values, the others staying bound; forgets a failure
    // of the last run.
    void reset();

    sqlite3_stmt* handle() const { return m_statement; }
    // The failure as the engine told it, and in the user's words.
    const EngineFailure& failure() const { return m_failure; }
    QString errorText() const { return m_failure.userText(); }

private:
    bool check(int code);

    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_statement = nullptr;
    EngineFailure m_failure;
};
