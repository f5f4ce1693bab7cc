#pragma once

#include "core/report/FooterAddress.h"
#include "core/stats/GridComparison.h"
#include "core/stats/NodeFilter.h"
#include "core/stats/StatGrid.h"

#include <QDate>
#include <QDateTime>
#include <QImage>
#include <QString>

// Everything a report shows, as the main window (or a script) has it at the moment of writing.
struct ReportInput
{
    NodeFilter node;
    QDate start;
    QDate end;
    StatGrid grid;
    QString metric;      // the charted metric's name
    QImage chart;        // the chart at its on-screen size; a null image saves no picture
    QString chartNote;   // what the chart leaves out (reports without days), written under it
    QDateTime createdAt; // the time of writing, shown on the creation line
    QString footerUrl = QString::fromUtf16(kDefaultFooterUrl); // the footer link's address
    // The grid's figures against another period, when the window compares two.
    GridComparison comparison;
    QDate otherStart;
    QDate otherEnd;
};

// The sections the user may leave out; the details table is always written.
struct ReportOptions
{
    bool graph = true;    // "Insert Graph"
    bool details = true;  // "Insert Details": the statistics table
    bool dateTime = true; // "Insert Date and Time"
    bool footer = true;   // "Insert Footer"
    // "Insert Comparison": the grid against the other period, when there is one.
    bool comparison = false;
};
