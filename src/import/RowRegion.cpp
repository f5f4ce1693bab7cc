#include "import/RowRegion.h"

#include <QFile>

#include <cstring>

namespace {

constexpr qsizetype kBlock = 1 << 20;
// Bytes after a "<" that tell its kind: "<row" and the character after the name.
constexpr qsizetype kTagHead = 5;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A UTF-8 file: no byte-order mark of another encoding, no UTF-16 or UTF-32 text, and a
// declaration that names UTF-8 or no encoding. Gives where the text after the declaration starts.
std::optional<qsizetype> utf8Start(const QByteArray& head)
{
    qsizetype p = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const QByteArray first = head.mid(p, 4);
    if (first.contains('\0') || first.startsWith('\xFE') || first.startsWith('\xFF'))
        return std::nullopt;
    if (!head.mid(p).startsWith("<?xml"))
        return p;
    const qsizetype close = head.indexOf("?>", p);
    if (close < 0)
        return std::nullopt;
    const QByteArray declaration = head.mid(p, close - p);
    qsizetype e = declaration.indexOf("encoding");
    if (e < 0)
        return close + 2;
    e += 8;
    while (e < declaration.size() && (isSpace(declaration[e]) || declaration[e] == '='))
        ++e;
    if (e >= declaration.size())
        return std::nullopt;
    const char quote = declaration[e];
    const qsizetype valueEnd = declaration.indexOf(quote, e + 1);
    if (valueEnd < 0 || declaration.mid(e + 1, valueEnd - e - 1).toLower() != "utf-8")
        return std::nullopt;
    return close + 2;
}

bool isRowTag(const char* lt)
{
    return std::memcmp(lt + 1, "row", 3) == 0 && (isSpace(lt[4]) || lt[4] == '/' || lt[4] == '>');
}

} // namespace

std::optional<RowRegion> findRowRegion(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray block = f.read(kBlock);
    const std::optional<qsizetype> start = utf8Start(block);
    if (!start)
        return std::nullopt;
    RowRegion region;
    region.begin = -1;
    int64_t base = 0; // file offset of block[0]
    qsizetype pos = *start;
    bool atEnd = false;
    for (;;) {
        const char* data = block.constData();
        const void* found =
            pos < block.size() ? std::memchr(data + pos, '<', block.size() - pos) : nullptr;
        const qsizetype lt = found ? static_cast<const char*>(found) - data : block.size();
        if (!found || lt + kTagHead > block.size()) {
            if (atEnd)
                return std::nullopt; // the lines run to the end of the file, or there are none
            // Keep the unread tail, so that a tag head cut by the block's end is read whole.
            QByteArray more = f.read(kBlock);
            if (more.isEmpty()) {
                atEnd = true;
                more = QByteArray(kTagHead, '\0'); // a short tag at the very end still counts
            }
            base += found ? lt : block.size();
            block = (found ? block.mid(lt) : QByteArray()) + more;
            pos = 0;
            continue;
        }
        const char next = data[lt + 1];
        if (next == '!' || next == '?')
            return std::nullopt;
        if (isRowTag(data + lt)) {
            if (region.begin < 0)
                region.begin = base + lt;
            ++region.rows;
        } else if (region.begin >= 0) {
            region.end = base + lt;
            return region;
        }
        pos = lt + 1;
    }
}
