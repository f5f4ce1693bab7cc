#pragma once

#include "core/db/Result.h"

#include <vector>

namespace SQLite {
class Database;
}

// One change of the file format: apply turns a file of version - 1 into a file of version.
struct SchemaStep
{
    int version;
    void (*apply)(SQLite::Database& db);
};

// Every step after version 1, in order. A new file is built as version 1 and then runs them
// all, so a new file and an old file brought up to date are the same.
const std::vector<SchemaStep>& schemaSteps();

// Runs the steps after version from, raising user_version with each; inside the caller's
// transaction. Throws SQLite::Exception, so that the caller's transaction rolls back.
void applySchemaSteps(SQLite::Database& db, int from);

// Runs the steps a file lacks, all in one transaction that also raises user_version: a
// failure leaves the file as it was. Waits for another Ventarel that holds the file.
Status upgradeSchema(SQLite::Database& db);
