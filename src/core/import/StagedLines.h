#pragma once

#include "core/db/EngineFailure.h"
#include "core/db/SqlStatement.h"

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
    enum class Outcome
    {
        Stored,
        AlreadyStored,
        Summed,
        Refused,
        Failed
    };
    // What became of one held line, with its line number in the file.
    using Sink = std::function<void(Outcome, int64_t line)>;

    // Every line stored carries the figures of carried (CarriedFigures bits). Day lines go to
    // tblGoogleDays; given a period's last day (YYYY-MM-DD), the lines are period lines of
    // tblGooglePeriods. A report with Quality Score columns (quality: the QualityScores bits of
    // those it has) keeps each stored line's values in tblQualityScores.
    StagedLines(sqlite3* handle, int carried, const std::string& periodLast = {}, int quality = 0);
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

    // From now on a line whose identity and network match a line stored by this import adds
    // its counts to that line instead of being dropped; lines up to lastIdBefore are older.
    int sumSegments(int64_t lastIdBefore);

    // Stores the held lines, those of equal identity in the order they were held, so the first
    // one stays; false once an engine failure ended it (reason() and failure() say which).
    bool store(const Sink& sink);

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

    Outcome inserted();
    Outcome addToOwnLine();
    Outcome keepQuality();
    // The sorted read's first Quality Score value, after the line number and the data columns.
    static constexpr int kSortedQualityColumn = 37;
    Outcome fail(const EngineFailure& failure);

    sqlite3* m_db;
    HeldTable m_table;
    SqlStatement m_hold;
    SqlStatement m_sorted;
    SqlStatement m_insert;
    SqlStatement m_empty;
    std::optional<SqlStatement> m_sum;
    std::optional<SqlStatement> m_quality;
    std::string m_periodLast;
    int64_t m_held = 0;
    int64_t m_lastIdBefore = 0;
    QString m_reason;
    EngineFailure m_failure;
};
