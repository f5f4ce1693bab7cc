#pragma once

#include <string_view>

struct sqlite3;
struct sqlite3_value;

// The values of one call of a function the engine runs on every line it reads.
class SqlArguments
{
public:
    SqlArguments(int count, sqlite3_value** values) : m_count(count), m_values(values) {}

    int count() const { return m_count; }
    // Valid during the call; no data for a NULL.
    std::string_view text(int i) const;
    double real(int i) const;

private:
    int m_count;
    sqlite3_value** m_values;
};

// An aggregate that hands every line to step inside the engine's scan and returns NULL; step
// gives nullptr, or the message that fails the query.
struct SqlLineAggregate
{
    const char* name;
    const char* (*step)(const SqlArguments&);
};

// Makes aggregate known to the connection, which must not outlive it (a static is meant);
// SQLITE_OK or the engine's code.
int registerLineAggregate(sqlite3* db, const SqlLineAggregate& aggregate);
