/*
 * Guards one transaction by two members: the code of BEGIN, and a flag that is true while a
 * rollback is still owed. The destructor acts on that flag alone.
 */
#include "core/db/SqlTransaction.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

namespace {

const char* beginSql(SqlTransaction::Mode mode)
{
    switch (mode) {
    case SqlTransaction::Mode::Immediate:
        return "BEGIN IMMEDIATE";
    case SqlTransaction::Mode::Exclusive:
        return "BEGIN EXCLUSIVE";
    case SqlTransaction::Mode::Deferred:
        break;
    }
    return "BEGIN";
}

} // namespace

SqlTransaction::SqlTransaction(sqlite3* db, Mode mode) : m_db(db)
{
    // SQLite refuses a BEGIN inside an open transaction; the inner guard then stays inactive and
    // its destructor leaves the outer transaction alone.
    m_beginCode = sqlite3_exec(m_db, beginSql(mode), nullptr, nullptr, nullptr);
    m_active = m_beginCode == SQLITE_OK;
}

SqlTransaction::~SqlTransaction()
{
    if (m_active)
        rollBack();
}

void SqlTransaction::throwUnlessBegun() const
{
    if (m_beginCode != SQLITE_OK)
        throw SQLite::Exception(m_db, m_beginCode);
}

int SqlTransaction::commit()
{
    const int rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
    // A COMMIT refused because the file is busy leaves the transaction open, so the flag must stay
    // set.
    if (rc == SQLITE_OK)
        m_active = false;
    return rc;
}

void SqlTransaction::commitOrThrow()
{
    if (const int rc = commit(); rc != SQLITE_OK)
        throw SQLite::Exception(m_db, rc);
}

void SqlTransaction::rollBack()
{
    // Cleared first, so that the destructor does not roll back a second time after an explicit
    // call.
    m_active = false;
    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_exec(m_db, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
}
