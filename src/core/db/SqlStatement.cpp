#include "core/db/SqlStatement.h"

#include <sqlite3.h>

#include <utility>

SqlStatement::SqlStatement(sqlite3* db, std::string_view sql) : m_db(db)
{
    check(sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &m_statement, nullptr));
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_statement);
}

SqlStatement::SqlStatement(SqlStatement&& other) noexcept
    : m_db(other.m_db), m_statement(std::exchange(other.m_statement, nullptr)),
      m_failure(std::move(other.m_failure))
{
}

SqlStatement& SqlStatement::operator=(SqlStatement&& other) noexcept
{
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
    if (code != SQLITE_OK && ok())
        m_failure = EngineFailure::of(m_db, code);
    return ok();
}

bool SqlStatement::bind(int index, const QString& text)
{
    if (!ok())
        return false;
    const QByteArray utf8 = text.toUtf8();
    return check(sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT));
}

bool SqlStatement::bind(int first, const QStringList& values)
{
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
    if (code != SQLITE_DONE)
        check(code);
    return false;
}

void SqlStatement::reset()
{
    if (!m_statement)
        return; // a statement that never compiled stays failed
    sqlite3_reset(m_statement);
    m_failure = {};
}
