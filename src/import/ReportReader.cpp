#include "import/ReportReader.h"

#include "import/DocumentWalk.h"
#include "import/ReportDocument.h"

#include <QFile>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Parse options of the text around the lines: those of the whole file's parse.
constexpr unsigned kWholeOptions = pugi::parse_default | pugi::parse_doctype;
// A piece error this far before the piece's end is read the same way by the whole file's parse.
constexpr int64_t kCutMargin = 64;

QByteArray readSpan(QFile& f, int64_t from, int64_t size)
{
    if (!f.seek(from))
        return {};
    return f.read(size);
}

// The parser stops in the content of an element, between tags, at the prefix's end: where the
// whole file's parse stands when it reaches the first line.
bool endsBetweenTags(const QByteArray& prefix)
{
    pugi::xml_document probe;
    const pugi::xml_parse_result r =
        probe.load_buffer(prefix.constData(), size_t(prefix.size()), kWholeOptions);
    return r.status == pugi::status_end_element_mismatch && r.offset + 1 >= prefix.size();
}

} // namespace

ReportReader::ReportReader(pugi::xml_document& doc, int64_t pieceBytes)
    : m_doc(doc), m_pieceBytes(std::max<int64_t>(pieceBytes, 1))
{
}

Status ReportReader::open(const QString& path)
{
    m_path = path;
    if (const std::optional<RowRegion> region = findRowRegion(path))
        return openAround(*region);
    return openWhole();
}

int64_t ReportReader::rowCount() const
{
    return m_scan.rowCount + (m_region ? m_region->rows : 0);
}

Status ReportReader::openWhole()
{
    m_region.reset();
    m_scan = ReportScan();
    if (Status s = loadReport(m_doc, m_path); !s)
        return s;
    scanColumns(m_doc, m_scan);
    return Status::success();
}

Status ReportReader::openAround(const RowRegion& region)
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return openWhole();
    const QByteArray prefix = readSpan(f, 0, region.begin);
    if (prefix.size() != region.begin || !endsBetweenTags(prefix))
        return openWhole();
    const QByteArray around = prefix + readSpan(f, region.end, f.size() - region.end);
    if (!m_doc.load_buffer(around.constData(), size_t(around.size()), kWholeOptions))
        return openWhole(); // the whole file's parse tells where it fails first
    if (Status s = refuseEntities(m_doc, m_path); !s)
        return s;
    m_scan = ReportScan();
    scanColumns(m_doc, m_scan);
    m_region = region;
    m_textBefore = region.begin;
    m_breaksBefore = prefix.count('\n');
    return Status::success();
}

ImportResult ReportReader::importRows(SQLite::Database& db, const std::function<void()>& lineDone)
{
    if (!streamed())
        return importWhole(db, lineDone);
    int64_t shown = 0; // lines the caller was told of before a fall-back to the whole file
    const auto count = [&] {
        ++shown;
        if (lineDone)
            lineDone();
    };
    if (std::optional<ImportResult> r = importPieces(db, count))
        return *r;
    if (Status s = openWhole(); !s) {
        ImportResult r;
        r.unreadable = true;
        r.error = s.error;
        return r;
    }
    return importWhole(db, [&] {
        if (shown > 0)
            --shown;
        else if (lineDone)
            lineDone();
    });
}

ImportResult ReportReader::importWhole(SQLite::Database& db, const std::function<void()>& lineDone)
{
    return ::importRows(m_scan, m_path, db, lineDone);
}

std::optional<ImportResult> ReportReader::importPieces(SQLite::Database& db,
                                                       const std::function<void()>& lineDone)
{
    RowImport import(db, m_scan.reportColumns, m_path);
    if (!import.begin())
        return import.result();
    m_linesBefore = m_breaksBefore;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly) || !f.seek(m_region->begin))
        return std::nullopt;
    pugi::xml_document piece;
    std::vector<char> text;
    int64_t base = m_region->begin; // file offset of text[0]
    int64_t left = m_region->end - m_region->begin;
    int64_t used = 0;
    int64_t want = m_pieceBytes;
    for (;;) {
        if (int64_t(text.size()) < want)
            text.resize(size_t(want));
        while (left > 0 && used < want) {
            const qint64 n = f.read(text.data() + used, std::min(left, want - used));
            if (n <= 0)
                return std::nullopt;
            used += n;
            left -= n;
        }
        if (used == 0)
            break;
        int64_t cut = used;
        if (left > 0) {
            // Every "<" of the stretch starts a line, so the lines before the last one are whole.
            const void* lt = memrchr(text.data() + 1, '<', size_t(used - 1));
            if (!lt) {
                want = used * 2; // a line longer than the piece
                continue;
            }
            cut = static_cast<const char*>(lt) - text.data();
        }
        switch (storePiece(piece, text.data(), cut, base, import, lineDone)) {
        case Piece::Stored:
            break;
        case Piece::EngineFailed:
            return import.finish();
        case Piece::Unreadable: {
            import.abandon();
            ImportResult r;
            r.unreadable = true;
            r.error = m_pieceError.error;
            return r;
        }
        case Piece::Surprising:
            return std::nullopt;
        }
        std::memmove(text.data(), text.data() + cut, size_t(used - cut));
        used -= cut;
        base += cut;
        want = m_pieceBytes;
    }
    piece.reset();
    // Lines after the stretch, as the whole file's walk meets them.
    const int64_t stretch = m_region->end - m_region->begin;
    std::vector<int64_t> offsets;
    for (const pugi::xml_node& row : m_scan.rows) {
        const int64_t at = row.offset_debug();
        offsets.push_back(at < m_textBefore ? at : at + stretch);
    }
    const std::vector<int64_t> lineNumbers = lineNumbersAt(m_path, offsets);
    std::vector<ReportValue> values;
    for (size_t i = 0; i < m_scan.rows.size(); ++i) {
        if (!import.store(reportLine(m_scan.rows[i], lineNumbers[i], values)))
            break;
        if (lineDone)
            lineDone();
    }
    return import.finish();
}

ReportReader::Piece ReportReader::storePiece(pugi::xml_document& piece, char* text, int64_t size,
                                             int64_t fileOffset, RowImport& import,
                                             const std::function<void()>& lineDone)
{
    // Where the piece's lines break, read before the parse rewrites the text in place.
    std::vector<int64_t> breaks;
    for (const char* p = text;
         (p = static_cast<const char*>(std::memchr(p, '\n', size_t(text + size - p)))); ++p)
        breaks.push_back(p - text);
    const pugi::xml_parse_result r = piece.load_buffer_inplace(
        text, size_t(size), pugi::parse_default | pugi::parse_fragment, pugi::encoding_utf8);
    if (!r) {
        // Up to an error well inside the piece the whole file's parse reads the same text the
        // same way; one near the cut may come from the cut itself.
        if (r.offset + kCutMargin >= size)
            return Piece::Surprising;
        m_pieceError = parseFailure(r, m_path, fileOffset + r.offset);
        return Piece::Unreadable;
    }
    for (const pugi::xml_node& n : piece.children()) {
        if (n.type() == pugi::node_pcdata)
            continue; // text between lines carries no meaning
        if (n.type() != pugi::node_element || !isNamed(n, "row") || n.first_child())
            return Piece::Surprising;
    }
    std::vector<ReportValue> values;
    for (const pugi::xml_node& row : piece.children("row")) {
        const auto before = std::upper_bound(breaks.begin(), breaks.end(), row.offset_debug());
        const int64_t lineNumber = m_linesBefore + 1 + (before - breaks.begin());
        if (!import.store(reportLine(row, lineNumber, values)))
            return Piece::EngineFailed;
        if (lineDone)
            lineDone();
    }
    m_linesBefore += int64_t(breaks.size());
    return Piece::Stored;
}
