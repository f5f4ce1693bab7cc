#pragma once

#include "core/db/Result.h"
#include "core/report/ReportInput.h"

#include <QStringList>

// The five details texts of a node: campaign, ad group, network, keyword, keyword type.
struct ReportDetails
{
    QString campaign = QStringLiteral("All");
    QString adgroup = QStringLiteral("All");
    QString network = QStringLiteral("All");
    QString keyword = QStringLiteral("All");
    QString kwType = QStringLiteral("All");
};
ReportDetails detailsOf(const NodeFilter& node);

// The creation time in the user's date-and-time form; a report date as "MM/dd/yyyy".
QString createdOnText(const QDateTime& when);
QString reportDate(const QDate& date);

// The report's lines in order, without line ends. The graph lines refer to "graph.jpg".
QStringList reportLines(const ReportInput& in, const ReportOptions& opts, bool doColor);

// What doExport did: the report file's status, and the picture's when one was to be saved.
struct ExportResult
{
    Status report;
    bool graphSaved = true;
    int graphErrorNumber = 0;
    QString graphErrorDescription;
};

// Writes the report (UTF-8, CR LF) to the trimmed file name through a temporary file beside
// it, so a failure leaves any earlier file in place; saves the chart as "graph.jpg" beside
// the report when the graph is wanted. A failing picture does not stop the report.
ExportResult doExport(const QString& strFilename, bool doColor, const ReportInput& in,
                      const ReportOptions& opts);
