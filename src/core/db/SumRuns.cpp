/*
 * Spills sorted groups to one temporary file and streams them back for merging. writeTable() must
 * be called for the tables of a run in one fixed order, since only the count of tables written
 * tells which table a call holds. It notes each table's offset and group count in memory; the file
 * itself has no index or separators. cursors() turns those notes into one reader per run, and each
 * reader borrows the open file, so clear() must wait until the cursors are no longer used.
 */
#include "core/db/SumRuns.h"

#include <QDir>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

// What a group is on disk before its text: fixed fields, copied as they are (the file lives
// and dies with the process that wrote it).
struct Head
{
    uint32_t spellingLength; // the key is folded from the spelling again
    uint32_t ends[SumGroup::kMaxParts];
    uint8_t parts;
    uint8_t padded;
    uint8_t hasBudget;
    uint8_t unused = 0;
    uint16_t nonZero; // which sums follow the head: most groups of a report leave some at 0
    uint64_t first;
    int64_t carried;
    double budget;
};
// Head::nonZero has one bit for each sum, so a seventeenth sum needs a wider field.
static_assert(SumFigures::kSums <= 16);

constexpr size_t kWriteChunk = size_t(64) << 10;
constexpr size_t kSmallestBuffer = size_t(4) << 10;
constexpr size_t kLargestBuffer = size_t(64) << 10;

// Writes the head, then the sums that are not zero, then the spelling; Cursor::next() must read
// them in this same order. The key is left out, which saves its bytes, because setSpelling() makes
// it anew.
void appendGroup(std::string& out, const SumGroup& g)
{
    // Zeroed first, because padded and nonZero are only ever OR-ed into below.
    Head h{};
    const std::string_view spelling = std::string_view(g.text).substr(g.keyLength);
    h.spellingLength = uint32_t(spelling.size());
    std::copy(std::begin(g.ends), std::end(g.ends), h.ends);
    h.parts = g.parts;
    for (int i = 0; i < 4; ++i)
        h.padded |= uint8_t(g.padded[i] ? 1 << i : 0);
    h.hasBudget = g.figures.hasBudget ? 1 : 0;
    h.first = g.first;
    double sums[SumFigures::kSums];
    int count = 0;
    for (int i = 0; i < SumFigures::kSums; ++i) {
        // Sums at places 0 and 3 alone give nonZero = 1 + 8 = 9 and two doubles after the head;
        // the bit count tells the reader how many follow.
        if (g.figures.sums[i] != 0) {
            h.nonZero |= uint16_t(1u << i);
            sums[count++] = g.figures.sums[i];
        }
    }
    h.carried = g.figures.carried;
    h.budget = g.figures.budget;
    out.append(reinterpret_cast<const char*>(&h), sizeof h);
    out.append(reinterpret_cast<const char*>(sums), size_t(count) * sizeof(double));
    out += spelling;
}

[[noreturn]] void failWriting(const QString& folder, const QString& why)
{
    throw SumRunFailure(
        QStringLiteral("The sums could not be written to a temporary file in \"%1\": %2")
            .arg(QDir::toNativeSeparators(folder), why)
            .toStdString());
}

// The system's temporary folder; Qt names none when TMPDIR names a folder that is not there.
QString tempFolder()
{
    const QString folder = QDir::tempPath();
    if (folder.isEmpty())
        failWriting(qEnvironmentVariable("TMPDIR"), QStringLiteral("there is no such folder"));
    return folder;
}

[[noreturn]] void failReading(const QString& why)
{
    throw SumRunFailure(
        QStringLiteral("The sums could not be read back from their temporary file: %1")
            .arg(why)
            .toStdString());
}

} // namespace

void SumRuns::append(const std::string& bytes)
{
    if (m_file->write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        failWriting(m_folder, m_file->errorString());
    // Grows only after a full write, so it stays the offset at which the next table begins.
    m_size += qint64(bytes.size());
}

void SumRuns::writeTable(const std::vector<const SumGroup*>& groups)
{
    if (!m_file) {
        m_folder = tempFolder();
        auto file =
            std::make_unique<QTemporaryFile>(m_folder + QStringLiteral("/ventarel-sums-XXXXXX"));
        if (!file->open())
            failWriting(m_folder, file->errorString());
        // Kept only once open, so after a failed open the next call tries again instead of writing
        // to a closed file.
        m_file = std::move(file);
    }
    // No table of the current run is written yet, so a new run starts here.
    if (m_written == 0)
        m_runs.emplace_back();
    // Must come before the groups are appended: m_size is still the offset of the table's first
    // group. An empty table gets a section of 0 groups.
    m_runs.back()[m_written] = {m_size, qint64(groups.size())};
    std::string chunk;
    chunk.reserve(kWriteChunk + 512);
    for (const SumGroup* g : groups) {
        appendGroup(chunk, *g);
        if (chunk.size() >= kWriteChunk) {
            append(chunk);
            chunk.clear();
        }
    }
    append(chunk);
    // A full disk may only show when the file's buffer reaches it.
    if (!m_file->flush())
        failWriting(m_folder, m_file->errorString());
    // After the sixth table (5 + 1) % 6 gives 0, which marks the run complete for count().
    m_written = (m_written + 1) % kTables;
}

std::vector<SumRuns::Cursor> SumRuns::cursors(int table, size_t mergeBytes)
{
    std::vector<Cursor> out;
    const int runs = count();
    if (runs == 0)
        return out;
    // With 1 MiB for 100 runs each cursor gets 10485 bytes; for 8 runs the share of 128 KiB is cut
    // to 64 KiB. With very many runs the 4 KiB floor wins, and the total exceeds mergeBytes.
    const size_t buffer = std::clamp(mergeBytes / size_t(runs), kSmallestBuffer, kLargestBuffer);
    out.reserve(size_t(runs));
    for (int r = 0; r < runs; ++r) {
        const Section& s = m_runs[size_t(r)][table];
        out.emplace_back(*m_file, s.offset, s.groups, buffer);
    }
    return out;
}

void SumRuns::clear()
{
    // Destroying the QTemporaryFile also deletes it from disk; the next writeTable() makes a new
    // one.
    m_file.reset();
    m_size = 0;
    m_runs.clear();
    m_written = 0;
}

SumRuns::Cursor::Cursor(QFile& file, qint64 offset, qint64 groups, size_t bufferBytes)
    : m_file(file), m_offset(offset), m_left(groups)
{
    m_buffer.resize(bufferBytes);
}

// May move or reallocate the buffer, so pointers into it taken before a call are stale afterwards.
// With 96 unread bytes at the end of a 4096-byte buffer and n = 200, the 96 move to the front and
// up to 4000 more are read behind them. That can run into the next table's bytes, which next()
// never reaches because m_left stops it.
void SumRuns::Cursor::fill(size_t n)
{
    if (m_end - m_at >= n)
        return;
    std::memmove(m_buffer.data(), m_buffer.data() + m_at, m_end - m_at);
    m_end -= m_at;
    m_at = 0;
    if (m_buffer.size() < n)
        m_buffer.resize(n);
    // Read where it is, without the file's position: cursors of one file read on several threads.
    while (m_end < n) {
        const ssize_t got =
            ::pread(m_file.handle(), m_buffer.data() + m_end, m_buffer.size() - m_end, m_offset);
        if (got <= 0)
            failReading(got < 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                : QStringLiteral("it ends too early"));
        m_end += size_t(got);
        m_offset += got;
    }
}

const SumGroup* SumRuns::Cursor::next()
{
    if (m_left == 0)
        return nullptr;
    --m_left;
    fill(sizeof(Head));
    Head h;
    // Copied out rather than cast: spellings of any length come before it, so the head may start
    // at an unaligned address.
    std::memcpy(&h, m_buffer.data() + m_at, sizeof h);
    m_at += sizeof h;
    SumGroup& g = m_group;
    const int sums = std::popcount(h.nonZero);
    fill(size_t(sums) * sizeof(double));
    const char* at = m_buffer.data() + m_at;
    for (int i = 0; i < SumFigures::kSums; ++i) {
        // m_group still holds the previous group's sums, so those that were not stored must be set
        // back to 0.
        g.figures.sums[i] = 0;
        if (h.nonZero & (1u << i)) {
            std::memcpy(&g.figures.sums[i], at, sizeof(double));
            at += sizeof(double);
        }
    }
    m_at += size_t(sums) * sizeof(double);
    fill(h.spellingLength);
    g.setSpelling(std::string_view(m_buffer.data() + m_at, h.spellingLength), h.ends, h.parts);
    m_at += h.spellingLength;
    for (int i = 0; i < 4; ++i)
        g.padded[i] = (h.padded >> i) & 1;
    g.first = h.first;
    g.figures.carried = h.carried;
    g.figures.budget = h.budget;
    g.figures.hasBudget = h.hasBudget != 0;
    return &g;
}
