#pragma once

#include "db/Result.h"

#include <vector>

namespace SQLite {
class Database;
}

// One change of the file layout: apply brings a file of the version before to version.
struct SchemaStep
{
    int version;
    void (*apply)(SQLite::Database& db);
};

// Every step in ascending version; the last one's version is kSchemaVersion.
const std::vector<SchemaStep>& schemaSteps();

// Brings an open Ventarel file up to kSchemaVersion in one transaction: every step above the
// file's user_version, then the new user_version. A file already there is left untouched.
Status upgradeSchema(SQLite::Database& db);
