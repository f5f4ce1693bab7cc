#pragma once

#include "core/import/ReportPeriod.h"

#include <QString>

#include <optional>

// A stored period as users read it: "1 May – 8 May 2026", "28 Dec 2025 – 3 Jan 2026", and
// "up to 8 May 2026" for a period that starts with the account. English month names whatever
// the locale, as every other text of the program.
QString periodText(const ReportPeriod& period);

// "2026-05-01..2026-05-08" as the command line writes a period; empty when it is not two days
// in order.
std::optional<ReportPeriod> parsePeriod(const QString& text);
