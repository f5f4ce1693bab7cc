#pragma once

#include "db/Result.h"

#include <functional>
#include <vector>

namespace SQLite {
class Database;
}

// One step of the file format: what turns a file of version - 1 into one of version.
struct Migration
{
    int version;
    std::function<void(SQLite::Database&)> apply;
};

// Every step, in ascending order of version.
const std::vector<Migration>& migrations();

// Brings a file of an older user_version up to kSchemaVersion, each step in its own
// transaction, so that a failure leaves the file at the last complete version.
Status upgradeSchema(SQLite::Database& db);
