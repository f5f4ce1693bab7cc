#pragma once

#include "core/db/Result.h"

class QWidget;
namespace SQLite {
class Database;
}

// Builds the sums of an opened file whose sums are missing or out of date, on a worker with its
// own connection, while a modal progress window shows the steps. Does nothing for a file whose
// sums are current.
Status buildSumsWithProgress(QWidget* parent, SQLite::Database& db);
