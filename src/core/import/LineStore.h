#pragma once

#include "core/db/EngineFailure.h"
#include "core/db/SqlStatement.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
class LineSums;

// The values of a line about to be stored, by data column, wherever they are held.
class LineSource
{
public:
    virtual ~LineSource() = default;
    // Binds the value of a data column to a parameter of st.
    virtual bool bind(SqlStatement& st, int parameter, int column) const = 0;
    // Binds a Quality Score value (QualityScores::valueColumns() order), NULL where unknown.
    virtual bool bindQuality(SqlStatement& st, int parameter, int value) const = 0;
    virtual std::string_view text(int column) const = 0;
    virtual double number(int column) const = 0;
};

// The row a statement has ready, whose columns from first on are the data columns in order,
// and from quality on the Quality Score values (none when quality is negative).
class RowSource : public LineSource
{
public:
    RowSource(const SqlStatement& row, int first, int quality = -1)
        : m_row(row), m_first(first), m_quality(quality)
    {
    }
    bool bind(SqlStatement& st, int parameter, int column) const override
    {
        return st.bindColumn(parameter, m_row, m_first + column);
    }
    bool bindQuality(SqlStatement& st, int parameter, int value) const override
    {
        return m_quality < 0 ? st.bindNull(parameter)
                             : st.bindColumn(parameter, m_row, m_quality + value);
    }
    std::string_view text(int column) const override { return m_row.columnView(m_first + column); }
    double number(int column) const override { return m_row.columnDouble(m_first + column); }

private:
    const SqlStatement& m_row;
    int m_first;
    int m_quality;
};

// Stores lines one at a time with INSERT OR IGNORE on the identity (the first line stored
// wins) and adds each line it stored to the import's sums and its Quality Score values beside
// it, so that only lines actually stored count.
class LineStore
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

    // Every line stored carries the figures of carried (CarriedFigures bits). Day lines go to
    // tblGoogleDays and into sums (when given); given a period's last day (YYYY-MM-DD), the
    // lines are period lines of tblGooglePeriods, which have no sums. A report with Quality
    // Score columns (quality: the QualityScores bits of those it has) keeps each stored line's
    // values in tblQualityScores.
    LineStore(sqlite3* handle, int carried, const std::string& periodLast, LineSums* sums,
              int quality = 0);
    LineStore(const LineStore&) = delete;
    LineStore& operator=(const LineStore&) = delete;

    // SQLITE_OK once the statements are ready.
    int prepareStatus() const;

    // From now on a line whose identity and network match a line stored by this import adds
    // its counts to that line instead of being dropped; lines up to lastIdBefore are older.
    int sumSegments(int64_t lastIdBefore);

    Outcome store(const LineSource& line);

    // Set by Refused and Failed.
    const QString& reason() const { return m_reason; }
    // Set by Failed.
    const EngineFailure& failure() const { return m_failure; }

private:
    Outcome inserted();
    // Stores the Quality Score values of the line just inserted.
    Outcome keepQuality(const LineSource& line);
    Outcome addToOwnLine(const LineSource& line);
    // The figures of the stored line that line adds to, into m_own's row; false on a failure.
    bool readOwnLine(const LineSource& line);
    Outcome fail(const EngineFailure& failure);

    sqlite3* m_db;
    SqlStatement m_insert;
    std::optional<SqlStatement> m_sum;
    std::optional<SqlStatement> m_own; // the stored line a segment adds to
    std::optional<SqlStatement> m_quality;
    LineSums* m_sums;
    int m_carried;
    std::string m_periodLast;
    int64_t m_lastIdBefore = 0;
    QString m_reason;
    EngineFailure m_failure;
};
