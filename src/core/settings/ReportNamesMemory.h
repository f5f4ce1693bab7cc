#pragma once

#include "core/import/ReportDefaults.h"

#include <QString>

// The campaign and ad group last given for a report without those columns, kept per file
// name, so that the next download of the same report (the same name) suggests them.
namespace ReportNamesMemory {

ReportDefaults recall(const QString& fileName);
void remember(const QString& fileName, const ReportDefaults& names);

} // namespace ReportNamesMemory
