#include "core/db/SumRuns.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace {

// What a group is on disk before its text: fixed fields, copied as they are (the file lives
// and dies with the process that wrote it).
struct Head
{
    uint32_t textLength;
    uint32_t keyLength;
    uint32_t ends[SumGroup::kMaxParts];
    uint8_t parts;
    uint8_t padded;
    uint8_t hasBudget;
    uint8_t unused = 0;
    uint64_t first;
    double sums[SumFigures::kSums];
    int64_t carried;
    double budget;
};

constexpr size_t kWriteChunk = size_t(64) << 10;
constexpr size_t kSmallestBuffer = size_t(4) << 10;
constexpr size_t kLargestBuffer = size_t(64) << 10;

void appendGroup(std::string& out, const SumGroup& g)
{
    Head h{};
    h.textLength = uint32_t(g.text.size());
    h.keyLength = g.keyLength;
    std::copy(std::begin(g.ends), std::end(g.ends), h.ends);
    h.parts = g.parts;
    for (int i = 0; i < 4; ++i)
        h.padded |= uint8_t(g.padded[i] ? 1 << i : 0);
    h.hasBudget = g.figures.hasBudget ? 1 : 0;
    h.first = g.first;
    std::copy(std::begin(g.figures.sums), std::end(g.figures.sums), h.sums);
    h.carried = g.figures.carried;
    h.budget = g.figures.budget;
    out.append(reinterpret_cast<const char*>(&h), sizeof h);
    out += g.text;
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
        m_file = std::move(file);
    }
    if (m_written == 0)
        m_runs.emplace_back();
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
    m_written = (m_written + 1) % kTables;
}

std::vector<SumRuns::Cursor> SumRuns::cursors(int table, size_t mergeBytes)
{
    std::vector<Cursor> out;
    const int runs = count();
    if (runs == 0)
        return out;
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

void SumRuns::Cursor::fill(size_t n)
{
    if (m_end - m_at >= n)
        return;
    std::memmove(m_buffer.data(), m_buffer.data() + m_at, m_end - m_at);
    m_end -= m_at;
    m_at = 0;
    if (m_buffer.size() < n)
        m_buffer.resize(n);
    if (!m_file.seek(m_offset))
        failReading(m_file.errorString());
    while (m_end < n) {
        const qint64 got = m_file.read(m_buffer.data() + m_end, qint64(m_buffer.size() - m_end));
        if (got <= 0)
            failReading(got < 0 ? m_file.errorString() : QStringLiteral("it ends too early"));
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
    std::memcpy(&h, m_buffer.data() + m_at, sizeof h);
    m_at += sizeof h;
    fill(h.textLength);
    SumGroup& g = m_group;
    g.text.assign(m_buffer.data() + m_at, h.textLength);
    m_at += h.textLength;
    g.keyLength = h.keyLength;
    std::copy(std::begin(h.ends), std::end(h.ends), g.ends);
    g.parts = h.parts;
    for (int i = 0; i < 4; ++i)
        g.padded[i] = (h.padded >> i) & 1;
    g.first = h.first;
    std::copy(std::begin(h.sums), std::end(h.sums), g.figures.sums);
    g.figures.carried = h.carried;
    g.figures.budget = h.budget;
    g.figures.hasBudget = h.hasBudget != 0;
    return &g;
}
