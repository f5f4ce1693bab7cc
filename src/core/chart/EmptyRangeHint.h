#pragma once

#include "core/chart/ChartPoints.h"

#include <QLocale>
#include <QString>

#include <optional>

// What the empty grid says when the chosen range holds no line: the first and last day the
// database holds (beside which the window offers "Show all"), or that it holds none yet.
QString emptyRangeHint(const std::optional<DateSpan>& held, const QLocale& locale = QLocale());
