#pragma once

#include "core/import/RowImporter.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// One file of several imported one after the other.
struct ImportOutcome
{
    QString path;
    std::optional<ImportResult> result; // set when the lines were read and stored
    QString failure;                    // why nothing of the file was imported, else empty
};

// What a batch of imports says at its end, once for all its files.
struct ImportBatchSummary
{
    QString headline;      // the totals, for the status bar and the message's first line
    QString details;       // one paragraph per file, and the files not taken with their reason
    bool problems = false; // a file or a line was not imported
};

// "search terms report: 8 terms stored, 2 already stored": what a search terms report stored,
// the already stored and refused counts only when there are any.
QString termCounts(int64_t stored, int64_t alreadyStored, int64_t refused);

// refusedFiles are "name: reason" texts of files that were not taken at all.
ImportBatchSummary summarizeImports(const std::vector<ImportOutcome>& outcomes,
                                    const QStringList& refusedFiles = {});
