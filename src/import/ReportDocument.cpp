/*
 * Loads an XML report into a pugixml tree and explains failures with their place in the file.
 * loadReport parses, then refuses documents that define entities; a parse error goes through
 * parseFailure, which lets locateInFile read the file again to work out line, character positions
 * and source text. lineNumbersAt does a similar scan for many offsets at once. Offsets count
 * bytes, while the positions shown to the user count characters.
 */
#include "import/ReportDocument.h"

#include <QDir>
#include <QFile>

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr int64_t kChunk = 1 << 20;
// Context kept on each side of the error when the failing line is very long.
constexpr int64_t kSourceContext = 160;

// In UTF-8 the later bytes of a character have the form 10xxxxxx; counting the other bytes counts
// characters, so the two bytes C3 A9 count once.
bool startsCharacter(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// With these statuses no spot in the text is at fault, so the line and positions stay 0.
bool hasPlace(pugi::xml_parse_status s)
{
    return s != pugi::status_file_not_found && s != pugi::status_io_error &&
           s != pugi::status_out_of_memory && s != pugi::status_internal_error;
}

// The parser never expands such entities; storing their names instead would be silent loss.
bool definesEntities(const pugi::xml_document& doc)
{
    for (const pugi::xml_node& n : doc.children()) {
        if (n.type() == pugi::node_doctype && std::strstr(n.value(), "<!ENTITY"))
            return true;
    }
    return false;
}

} // namespace

QString parseErrorText(const ParseError& e)
{
    return u"Your XML Document failed to load"_s + u"due the following error."_s + u'\n' +
           u"Error #: "_s + QString::number(e.code) + u": "_s + e.reason + u'\n' + u"Line #: "_s +
           QString::number(e.line) + u'\n' + u"Line Position: "_s +
           QString::number(e.linePosition) + u'\n' + u"Position In File: "_s +
           QString::number(e.filePosition) + u'\n' + u"Source Text: "_s + e.sourceText + u'\n' +
           u"Document URL: "_s + e.url;
}

Status loadReport(pugi::xml_document& doc, const QString& path)
{
    // The default options drop the DOCTYPE; parse_doctype keeps it as a node, without which
    // definesEntities would find nothing.
    const pugi::xml_parse_result r =
        doc.load_file(QFile::encodeName(path).constData(),
                      pugi::parse_default | pugi::parse_doctype, pugi::encoding_auto);
    if (r)
        return refuseEntities(doc, path);
    // After an error pugixml leaves the part parsed so far in doc; callers are promised an empty
    // one.
    doc.reset();
    return parseFailure(r, path, r.offset);
}

Status refuseEntities(pugi::xml_document& doc, const QString& path)
{
    if (!definesEntities(doc))
        return Status::success();
    doc.reset();
    return Status::failure(
        u"The report \"%1\" cannot be imported: it defines entities of its own in a DOCTYPE "
        u"declaration, which Ventarel does not expand."_s.arg(QDir::toNativeSeparators(path)));
}

Status parseFailure(const pugi::xml_parse_result& r, const QString& path, int64_t fileOffset)
{
    ParseError e;
    e.code = int(r.status);
    e.reason = QString::fromUtf8(r.description());
    e.url = QDir::toNativeSeparators(path);
    if (hasPlace(r.status))
        locateInFile(e, path, fileOffset);
    return Status::failure(parseErrorText(e));
}

std::vector<int64_t> lineNumbersAt(const QString& path, const std::vector<int64_t>& offsets)
{
    std::vector<int64_t> lines;
    lines.reserve(offsets.size());
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::vector<int64_t>(offsets.size(), 0);
    int64_t line = 1, pos = 0;
    size_t next = 0;
    QByteArray buf;
    while (next < offsets.size() && !(buf = f.read(kChunk)).isEmpty()) {
        for (qsizetype i = 0; i < buf.size() && next < offsets.size(); ++i, ++pos) {
            // Tested before the byte is looked at, so a line feed belongs to the line it ends. The
            // loop lets equal offsets each get an entry.
            while (next < offsets.size() && offsets[next] <= pos) {
                lines.push_back(line);
                ++next;
            }
            if (buf[i] == '\n')
                ++line;
        }
    }
    // Offsets at or past the end of the file get the last line reached, so the result has one
    // entry for each offset.
    lines.resize(offsets.size(), line);
    return lines;
}

void locateInFile(ParseError& e, const QString& path, int64_t offset)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    int64_t line = 1, lineStart = 0, charsInLine = 0, chars = 0, pos = 0;
    QByteArray buf;
    while (pos < offset && !(buf = f.read(std::min(kChunk, offset - pos))).isEmpty()) {
        for (const char c : buf) {
            ++pos;
            if (!startsCharacter(c))
                continue;
            ++chars;
            ++charsInLine;
            if (c == '\n') {
                ++line;
                lineStart = pos;
                charsInLine = 0;
            }
        }
    }
    e.line = line;
    e.linePosition = charsInLine + 1;
    e.filePosition = chars + 1;

    // The window starts at the line's start or 160 bytes before the error, whichever is later, so
    // it never reaches into the previous line.
    const int64_t from = std::max(lineStart, offset - kSourceContext);
    if (!f.seek(from))
        return;
    QByteArray text = f.read(offset - from + kSourceContext);
    // The search starts at the error because no line feed can stand before it in the window.
    if (const qsizetype end = text.indexOf('\n', offset - from); end >= 0)
        text.truncate(end);
    while (!text.isEmpty() && !startsCharacter(text.front()))
        text.remove(0, 1); // a window cut into a character starts after it
    while (text.endsWith('\r'))
        text.chop(1);
    e.sourceText = (from > lineStart ? u"..."_s : QString()) + QString::fromUtf8(text);
}
