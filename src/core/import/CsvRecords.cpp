/*
 * Splits a CSV file into records of fields while holding only a stretch of it in memory as UTF-8.
 * After open() has settled the encoding, next() lets parse() look for one whole record from m_pos
 * on; when the buffer ends too early, the used front is dropped, fill() appends a piece and
 * parse() starts that record afresh. Bad bytes set m_badText, which ends the reading for good. The
 * fields are views into m_buf or m_scratch, so the following next() makes them invalid.
 */
#include "core/import/CsvRecords.h"

#include <algorithm>
#include <cstring>

namespace {

// Without a byte-order mark the file is taken as UTF-8 and bomBytes is 0, so nothing is skipped.
QStringConverter::Encoding encodingOf(const QByteArray& head, int& bomBytes)
{
    if (head.startsWith("\xFF\xFE")) {
        bomBytes = 2;
        return QStringConverter::Utf16LE;
    }
    if (head.startsWith("\xFE\xFF")) {
        bomBytes = 2;
        return QStringConverter::Utf16BE;
    }
    bomBytes = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    return QStringConverter::Utf8;
}

// The bytes at the end of a piece that start a sequence the next piece may finish: a lead byte
// followed by fewer continuation bytes than it needs. The decoder holds these back too.
size_t unfinishedTail(std::string_view bytes)
{
    const size_t most = std::min<size_t>(3, bytes.size());
    for (size_t back = 1; back <= most; ++back) {
        const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if (c < 0x80)
            return 0;
        if (c < 0xC0)
            continue;
        const size_t needs = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        // A tail of E2 82 gives 2: 82 is passed over, and E2 needs three bytes but has two. With
        // E2 82 AC the lead is found at back 3 and nothing is held back. C0, C1 and F5 upwards
        // start no valid sequence, so they are left in for the check to refuse.
        return c >= 0xC2 && c <= 0xF4 && back < needs ? back : 0;
    }
    return 0;
}

} // namespace

// Buffer, position and line count are not reset here, so an object reads one file, once.
bool CsvRecords::open(const QString& path, char separator)
{
    m_separator = separator;
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    int bom = 0;
    const QStringConverter::Encoding e = encodingOf(m_file.peek(3), bom);
    m_file.read(bom);
    m_utf16 = e != QStringConverter::Utf8;
    m_bigEndian = e == QStringConverter::Utf16BE;
    m_decoder = QStringDecoder(e);
    return true;
}

bool CsvRecords::fill()
{
    if (m_eof)
        return false;
    const QByteArray bytes = m_file.read(kPieceBytes);
    if (bytes.isEmpty()) {
        m_eof = true;
        // A sequence cut short by the end of the file is not text either; the decoder's flush
        // does not say so.
        const QString rest = m_decoder.decode(QByteArrayView());
        m_badText = m_badText || m_decoder.hasError() || !rest.isEmpty() || m_unchecked > 0 ||
                    (m_utf16 && cutUtf16());
        return false;
    }
    if (m_utf16) {
        m_utf16Bytes += bytes.size();
        // Joined with the bytes kept before, because a piece may be a single byte long; cutUtf16()
        // needs the last two whatever the piece sizes.
        m_lastBytes = (m_lastBytes + bytes).right(2);
        const QString text = m_decoder.decode(bytes);
        if (m_decoder.hasError())
            m_badText = true;
        const QByteArray utf8 = text.toUtf8();
        m_buf.append(utf8.constData(), size_t(utf8.size()));
        return true;
    }
    // UTF-8 is only checked, not decoded: the same bytes the decoder refuses, piece by piece.
    const size_t from = m_buf.size() - m_unchecked;
    // The check starts again at the held-back bytes, now that their continuation is there. They
    // are still at the end of m_buf: a record ends at a line end, so next() cannot have erased
    // them.
    m_buf.append(bytes.constData(), size_t(bytes.size()));
    const std::string_view fresh = std::string_view(m_buf).substr(from);
    m_unchecked = unfinishedTail(fresh);
    if (!QByteArrayView(fresh.data(), qsizetype(fresh.size() - m_unchecked)).isValidUtf8())
        m_badText = true;
    return true;
}

// UTF-16 that ends in half a code unit, or in the first half of a surrogate pair.
bool CsvRecords::cutUtf16() const
{
    if (m_utf16Bytes % 2 != 0)
        return true;
    if (m_lastBytes.size() < 2)
        return false;
    const auto b0 = uint16_t(uint8_t(m_lastBytes[0])), b1 = uint16_t(uint8_t(m_lastBytes[1]));
    const uint16_t unit = m_bigEndian ? uint16_t(b0 << 8 | b1) : uint16_t(b1 << 8 | b0);
    return unit >= 0xD800 && unit <= 0xDBFF;
}

CsvRecords::Next CsvRecords::next()
{
    for (;;) {
        if (m_badText)
            return Next::NotText;
        if (m_pos < m_buf.size() || m_eof) {
            if (m_pos >= m_buf.size() && m_eof)
                return Next::End;
            const size_t start = m_pos;
            switch (parse()) {
            case Parse::Done:
                return qsizetype(m_pos - start) > kLongestRecord ? Next::TooLong : Next::Record;
            case Parse::Unterminated:
                return Next::Unterminated;
            case Parse::NeedMore:
                break;
            }
        }
        // Tested before more is read, so that a quote that is never closed cannot pull the whole
        // file into memory.
        if (qsizetype(m_buf.size() - m_pos) > kLongestRecord)
            return Next::TooLong;
        m_buf.erase(0, m_pos);
        m_pos = 0;
        if (!fill() && m_badText)
            return Next::NotText;
    }
}

// Leaves m_pos, the line numbers and m_fields alone until the record is complete, so after
// NeedMore it can simply run again from the same place.
CsvRecords::Parse CsvRecords::parse()
{
    const char* b = m_buf.data();
    const size_t n = m_buf.size();
    size_t i = m_pos;
    m_scratch.clear();
    m_spans.clear();
    const char sep = m_separator;
    int64_t lines = 0; // line ends inside quoted fields and after the record
    const auto isStop = [sep](char c) { return c == sep || c == '\n' || c == '\r'; };
    for (;;) {
        if (i < n && b[i] == '"') {
            size_t j = i + 1;
            size_t from = m_scratch.size();
            bool copied = false;
            size_t end;
            for (;;) {
                const void* q = std::memchr(b + j, '"', n - j);
                if (!q)
                    return m_eof ? Parse::Unterminated : Parse::NeedMore;
                const size_t k = size_t(static_cast<const char*>(q) - b);
                if (k + 1 < n && b[k + 1] == '"') {
                    // Takes the text with one of the two quotes: for "a""b" this appends a and a
                    // quote, then j stands on b, and the closing quote adds b.
                    m_scratch.append(b + j, k + 1 - j);
                    copied = true;
                    j = k + 2;
                    continue;
                }
                // A quote as the last byte in the buffer may be the first of a doubled pair, so it
                // closes the field only at the end of the file.
                if (k + 1 == n && !m_eof)
                    return Parse::NeedMore;
                end = k;
                break;
            }
            // Text between the closing quote and the separator is kept, as spreadsheets do.
            size_t after = end + 1;
            while (after < n && !isStop(b[after]))
                ++after;
            if (after == n && !m_eof)
                return Parse::NeedMore;
            lines += std::count(b + i + 1, b + end, '\n');
            if (copied || after > end + 1) {
                m_scratch.append(b + j, end - j);
                m_scratch.append(b + end + 1, after - end - 1);
                m_spans.push_back({from, m_scratch.size() - from, true});
            } else {
                m_spans.push_back({i + 1, end - i - 1, false});
            }
            i = after;
        } else {
            size_t k = i;
            while (k < n && !isStop(b[k]))
                ++k;
            if (k == n && !m_eof)
                return Parse::NeedMore;
            m_spans.push_back({i, k - i, false});
            i = k;
        }
        if (i < n && b[i] == m_separator) {
            ++i;
            continue;
        }
        break;
    }
    // The record ends at a line end or at the end of the file.
    if (i < n && b[i] == '\r') {
        // The line feed of this line end may open the next piece; taken as finished here, it would
        // come back as an empty record.
        if (i + 1 == n && !m_eof)
            return Parse::NeedMore;
        ++i;
        if (i < n && b[i] == '\n') {
            ++i;
            ++lines;
        }
    } else if (i < n && b[i] == '\n') {
        ++i;
        ++lines;
    }
    m_recordLine = m_line;
    m_line += lines;
    m_pos = i;
    m_fields.clear();
    // Views are made last, since m_scratch may move while it grows; until then the spans hold
    // offsets.
    for (const Span& s : m_spans)
        m_fields.emplace_back((s.scratch ? m_scratch.data() : b) + s.offset, s.size);
    return Parse::Done;
}

std::optional<std::string> CsvRecords::beginning(const QString& path, qsizetype maxBytes)
{
    CsvRecords r;
    if (!r.open(path, ','))
        return std::nullopt;
    while (qsizetype(r.m_buf.size()) < maxBytes && r.fill()) {
    }
    // Once maxBytes are in hand, bad bytes do not refuse the file here; next() checks the text
    // again for whoever reads the records.
    if (r.m_badText && qsizetype(r.m_buf.size()) < maxBytes)
        return std::nullopt;
    return r.m_buf.substr(0, size_t(std::min<qsizetype>(qsizetype(r.m_buf.size()), maxBytes)));
}
