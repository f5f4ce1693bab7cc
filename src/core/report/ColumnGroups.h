#pragma once

#include <QList>
#include <QStringList>

// How a table too wide for the paper prints, as spreadsheets print wide sheets: in groups of
// its columns one below the other, each led by the name column.
namespace ColumnGroups {

// The columns that belong together, in order, the name column (0) alone first: a figure and
// its "(other)" and "change" columns of a comparison stay side by side.
QList<QList<int>> unitsOf(const QStringList& captions);

// The groups of columns, each starting with the name column and holding whole units in order:
// as few groups as fit in room, their widths as even as they can be. A unit too wide for any
// group gets one of its own.
QList<QList<int>> split(const QList<double>& widths, const QList<QList<int>>& units, double room);

} // namespace ColumnGroups
