#pragma once

#include "core/db/EngineFailure.h"
#include "core/db/SqlStatement.h"
#include "core/import/LineStore.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct sqlite3;

// The lines of an import held in a temporary table and stored in the order of the identity
// index: in file order each insert of a large file lands on a random page of an index far
// larger than the page cache, in index order next to the one before it.
class StagedLines
{
public:
    using Outcome = LineStore::Outcome;
    // What became of one held line, with its line number in the file.
    using Sink = std::function<void(Outcome, int64_t line)>;

    explicit StagedLines(sqlite3* handle);
    ~StagedLines();
    StagedLines(const StagedLines&) = delete;
    StagedLines& operator=(const StagedLines&) = delete;

    // SQLITE_OK once the table and the statements are ready.
    int prepareStatus() const;
    // Parameters 1 to 36 take the data columns in their order, 37 the line number, 38 to 41
    // the Quality Score values (NULL where unknown).
    SqlStatement& holdStatement() { return m_hold; }
    static constexpr int kLineParameter = 37;
    static constexpr int kQualityParameter = 38;
    // Holds the line bound to holdStatement(): SQLITE_DONE, or the engine's code.
    int hold();
    int64_t held() const { return m_held; }

    // Stores the held lines through lines, those of equal identity in the order they were held,
    // so the first one stays; false once an engine failure ended it (reason() and failure() say
    // which).
    bool store(LineStore& lines, const Sink& sink);

    const QString& reason() const { return m_reason; }
    const EngineFailure& failure() const { return m_failure; }

private:
    // The temporary table, dropped after the statements that read it are finalized.
    struct HeldTable
    {
        explicit HeldTable(sqlite3* handle);
        ~HeldTable();
        HeldTable(const HeldTable&) = delete;
        HeldTable& operator=(const HeldTable&) = delete;
        sqlite3* db;
        int rc = 0;
    };

    Outcome fail(const EngineFailure& failure);
    // The sorted read's first Quality Score value, after the line number and the data columns.
    static constexpr int kSortedQualityColumn = 37;

    sqlite3* m_db;
    HeldTable m_table;
    SqlStatement m_hold;
    SqlStatement m_sorted;
    SqlStatement m_empty;
    int64_t m_held = 0;
    QString m_reason;
    EngineFailure m_failure;
};
