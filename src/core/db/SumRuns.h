#pragma once

#include "core/db/SumGroups.h"

#include <QTemporaryFile>

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

// A temporary file of the sums that could not be written or read back.
class SumRunFailure : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Sorted runs of an import's sums in one temporary file of the system's temporary folder,
// removed with this object: each run holds every sum table, each table's groups in key order,
// so that the import merges them at its end and writes each group once.
class SumRuns
{
public:
    static constexpr int kTables = 6;

    // Appends the groups of the next table of the run being written, in key order; the run is
    // complete with its last table. Throws SumRunFailure.
    void writeTable(const std::vector<const SumGroup*>& groups);
    // The complete runs.
    int count() const { return int(m_runs.size()) - (m_written == 0 ? 0 : 1); }

    // The groups of one table of one run, read back in key order through a buffer of its own.
    class Cursor
    {
    public:
        Cursor(QFile& file, qint64 offset, qint64 groups, size_t bufferBytes);
        // The next group, or nullptr after the last; valid until the next call. Throws
        // SumRunFailure.
        const SumGroup* next();

    private:
        // Makes at least n bytes readable at m_at.
        void fill(size_t n);

        QFile& m_file;
        qint64 m_offset; // in the file, of what the buffer reads next
        qint64 m_left;   // groups not yet read
        std::vector<char> m_buffer;
        size_t m_at = 0, m_end = 0;
        SumGroup m_group;
    };
    // One cursor per run over a table; the buffers share about mergeBytes.
    std::vector<Cursor> cursors(int table, size_t mergeBytes);

    // Removes the runs.
    void clear();

private:
    struct Section
    {
        qint64 offset = 0;
        qint64 groups = 0;
    };
    void append(const std::string& bytes);

    QString m_folder;
    // Unnamed where the system allows: nothing is left behind, even by a process killed.
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_size = 0;
    std::vector<std::array<Section, kTables>> m_runs;
    int m_written = 0; // tables of the last run written so far
};
