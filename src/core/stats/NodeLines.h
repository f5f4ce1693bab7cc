#pragma once

#include "core/db/Result.h"
#include "core/stats/NodeFilter.h"

#include <QDate>

namespace SQLite {
class Database;
}

// Whether a node has at least one line from start to end (whole days, both included).
Result<bool> nodeHasLines(SQLite::Database& db, const NodeFilter& node, QDate start, QDate end);
