/*
 * Wraps one prepared statement through its life: prepare, bind, step, read columns, reset. Codes
 * from prepare, bind and step pass through check(), which keeps the first failure, so a caller can
 * chain calls and ask once at the end. The column reads check nothing and count on a step() that
 * returned true. After stepping, reset() must come before new values, since SQLite refuses to bind
 * to a running statement.
 */
#include "core/db/SqlStatement.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <utility>

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) : m_db(db)
{
    // The length is passed along, so sql needs no NUL at its end.
    check(sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &m_statement, nullptr));
}

SqlStatement::SqlStatement(SQLite::Database& db, std::string_view sql)
    : SqlStatement(db.getHandle(), sql)
{
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

// The source is left with a null statement, which sqlite3_finalize ignores, so the handle is
// finalized once.
SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_db(other.m_db), m_statement(std::exchange(other.m_statement, nullptr)),
      m_failure(std::move(other.m_failure))
{
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept
{
    // Without this test a self-move would finalize the statement and then keep the dead handle.
    if (this != &other) {
        sqlite3_finalize(m_statement);
        m_db = other.m_db;
        m_statement = std::exchange(other.m_statement, nullptr);
        m_failure = std::move(other.m_failure);
    }
    return *this;
}

bool SqlStatement::check(int code)
{
    // A later code does not replace the first, which is the cause; the result is the state of the
    // whole statement, not of this call alone.
    if (code != SQLITE_OK && ok())
        m_failure = EngineFailure::of(m_db, code);
    return ok();
}

bool SqlStatement::bind(int index, const QString& text)
{
    if (!ok())
        return false;
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, as utf8 is gone when this returns.
    return check(sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT));
}

bool SqlStatement::bind(int first, const QStringList& values)
{
    // With first = 3, two values go to parameters 3 and 4. A failure stops the loop with the
    // earlier ones already bound.
    for (const QString& v : values) {
        if (!bind(first++, v))
            return false;
    }
    return ok();
}

bool SqlStatement::step()
{
    if (!ok())
        return false;
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    // The end of the rows is no failure, so ok() stays true and tells the two false results apart.
    if (code != SQLITE_DONE)
        check(code);
    return false;
}

void SqlStatement::reset()
{
    if (!m_statement)
        return; // a statement that never compiled stays failed
    // The engine repeats the code of the failed run here, so the result is not passed to check().
    sqlite3_reset(m_statement);
    m_failure = {};
}

bool SqlStatement::bindView(int index, std::string_view text)
{
    // A null pointer would bind NULL, so a view without data is bound as an empty text instead.
    // SQLITE_STATIC leaves the bytes uncopied.
    return ok() && check(sqlite3_bind_text(m_statement, index, text.data() ? text.data() : "",
                                           int(text.size()), SQLITE_STATIC));
}

bool SqlStatement::bindInt64(int index, int64_t value)
{
    return ok() && check(sqlite3_bind_int64(m_statement, index, value));
}

bool SqlStatement::bindNull(int index)
{
    return ok() && check(sqlite3_bind_null(m_statement, index));
}

bool SqlStatement::bindDouble(int index, double value)
{
    return ok() && check(sqlite3_bind_double(m_statement, index, value));
}

bool SqlStatement::bindColumn(int index, const SqlStatement& row, int column)
{
    // The value keeps its stored type, so a NULL stays NULL and a number is not turned into text;
    // row must have a row ready.
    return ok() && check(sqlite3_bind_value(m_statement, index,
                                            sqlite3_column_value(row.m_statement, column)));
}

bool SqlStatement::columnIsNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

double SqlStatement::columnDouble(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

int SqlStatement::columnInt(int column) const
{
    return sqlite3_column_int(m_statement, column);
}

int64_t SqlStatement::columnInt64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

int SqlStatement::columnCount() const
{
    return sqlite3_column_count(m_statement);
}

std::string_view SqlStatement::columnView(int column) const
{
    // The text first: its length is only known once it is converted.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return {text ? text : "", size_t(sqlite3_column_bytes(m_statement, column))};
}

QString SqlStatement::columnText(int column) const
{
    const std::string_view text = columnView(column);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

void SqlStatement::throwIfFailed() const
{
    if (!ok())
        throw SQLite::Exception(m_failure.message.toStdString(), m_failure.code);
}

int64_t SqlStatement::queryInt64(SQLite::Database& db, std::string_view sql)
{
    SqlStatement st(db, sql);
    const bool row = st.step();
    // Comes before the row test, since step() is false both for a failure and for an empty result.
    st.throwIfFailed();
    if (!row)
        throw SQLite::Exception("the query gave no row", SQLITE_ERROR);
    return st.columnInt64(0);
}
