/*
 * Reads a report through Expat piece by piece, handing the attributes of each "row" to onLine and
 * the name of each "column" to onColumn as they are met. run() owns the Expat parser and lends it
 * to the handlers through m_parser. A callback that returns false ends the read as Stopped; a
 * handler that refuses something leaves its own code and reason, which replace Expat's, and the
 * read ends as Failed. m_text tracks the file's encoding only to describe the place and source
 * text of an error; the values themselves come from Expat already in UTF-8.
 */
#include "core/import/ReportParser.h"

#include "core/import/ParseError.h"
#include "core/import/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kBufferBytes = 1 << 16;
// Bytes kept on each side of the error when the failing line is very long.
constexpr int kSourceContext = 160;

bool sameName(const char* a, const char* b)
{
    return QByteArrayView(a).compare(QByteArrayView(b), Qt::CaseInsensitive) == 0;
}

bool isWindows1252(const char* name)
{
    return sameName(name, "windows-1252") || sameName(name, "cp1252") || sameName(name, "x-cp1252");
}

bool isContinuation(char c)
{
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx, so counting the others
    // counts characters: C3 A9 is two bytes but one character.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// Expat's callbacks; the user data is the ReportParser.
struct ReportParserHandlers
{
    static ReportParser& self(void* data) { return *static_cast<ReportParser*>(data); }

    static void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char** atts)
    {
        ReportParser& p = self(data);
        if (std::strcmp(name, "row") == 0) {
            if (!p.onLine)
                return;
            // The views point into Expat's own attribute strings, which last only for this
            // callback, so onLine must copy what it wants to keep.
            p.m_values.clear();
            // Expat lists the attributes as name, value, name, value, ended by a null pointer.
            for (; *atts; atts += 2)
                p.m_values.push_back({atts[0], atts[1]});
            const ReportLine line{p.m_values, int64_t(XML_GetCurrentLineNumber(p.m_parser))};
            if (!p.onLine(line))
                stop(p);
        } else if (std::strcmp(name, "column") == 0) {
            for (; *atts; atts += 2) {
                if (std::strcmp(atts[0], "name") == 0) {
                    if (p.onColumn && !p.onColumn(atts[1]))
                        stop(p);
                    break;
                }
            }
        }
    }

    // Ends the read at a callback's wish. Expat reports the stop as an error like any other;
    // m_stopped is what lets run() return Stopped instead of Failed. XML_FALSE makes the stop
    // final rather than a pause.
    static void stop(ReportParser& p)
    {
        p.m_stopped = true;
        XML_StopParser(p.m_parser, XML_FALSE);
    }

    static void XMLCALL xmlDeclaration(void* data, const XML_Char*, const XML_Char* encoding, int)
    {
        ReportParser& p = self(data);
        // UTF-16 found from the first bytes stands, whatever name the declaration gives.
        if (!encoding || p.m_text == ReportParser::Text::Utf16LE ||
            p.m_text == ReportParser::Text::Utf16BE)
            return;
        if (isWindows1252(encoding))
            p.m_text = ReportParser::Text::Windows1252;
        else if (!sameName(encoding, "UTF-8"))
            p.m_text = ReportParser::Text::Latin1; // the other single-byte encodings Expat reads
    }

    // Expat calls this for an encoding it does not know itself. Refusing the name ends the read
    // with XML_ERROR_UNKNOWN_ENCODING, to which failFromParser() adds the list of encodings that
    // are read.
    static int XMLCALL unknownEncoding(void*, const XML_Char* name, XML_Encoding* info)
    {
        if (!isWindows1252(name))
            return XML_STATUS_ERROR;
        for (int b = 0; b < 256; ++b)
            info->map[b] = windows1252CodePoint(static_cast<unsigned char>(b));
        // One byte is one character here, so the map is enough and no convert function is needed.
        info->data = nullptr;
        info->convert = nullptr;
        info->release = nullptr;
        return XML_STATUS_OK;
    }

    // The lines may not depend on a file the reader never reads.
    static int XMLCALL externalEntity(XML_Parser parser, const XML_Char*, const XML_Char*,
                                      const XML_Char* systemId, const XML_Char*)
    {
        // Expat passes this handler the parser, not the user data, which has to be fetched from
        // it. The error status alone ends the read, so XML_StopParser is not called.
        ReportParser& p = self(XML_GetUserData(parser));
        p.m_ownCode = XML_ERROR_EXTERNAL_ENTITY_HANDLING;
        p.m_ownReason = u"the report refers to the file \"%1\", which Ventarel does not read"_s.arg(
            QString::fromUtf8(systemId ? systemId : ""));
        return XML_STATUS_ERROR;
    }

    // After a parameter entity Expat lets an undefined entity in an attribute pass as nothing;
    // reports never use them, so they are refused rather than risk a silently emptied value.
    static void XMLCALL entityDeclaration(void* data, const XML_Char* name, int isParameter,
                                          const XML_Char*, int, const XML_Char*, const XML_Char*,
                                          const XML_Char*, const XML_Char*)
    {
        // General entities declared in the document pass; only parameter entities are refused.
        if (isParameter)
            self(data).stopWith(XML_ERROR_PARAM_ENTITY_REF,
                                u"the document type declares the parameter entity \"%%1;\", "
                                u"which Ventarel does not read"_s.arg(QString::fromUtf8(name)));
    }

    // Expat calls this for an undefined entity that it would pass over without an error; here it
    // ends the read.
    static void XMLCALL skippedEntity(void* data, const XML_Char* name, int isParameter)
    {
        self(data).stopWith(XML_ERROR_UNDEFINED_ENTITY,
                            u"undefined entity \"%1%2;\""_s.arg(isParameter ? u"%"_s : u"&"_s,
                                                                QString::fromUtf8(name)));
    }
};

ReportParser::ReportParser(QString path) : m_path(std::move(path)) {}

ReportParser::~ReportParser() = default;

int64_t ReportParser::bytesRead() const
{
    // The parser exists only while run() is working, so this is 0 before and after it.
    return m_parser ? int64_t(XML_GetCurrentByteIndex(m_parser)) : 0;
}

ReportParser::End ReportParser::run()
{
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly)) {
        fail(u"the file cannot be opened: "_s + f.errorString());
        return End::Failed;
    }
    m_fileSize = f.size();
    const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(
        XML_ParserCreate(nullptr), &XML_ParserFree);
    if (!parser) {
        fail(u"out of memory"_s);
        return End::Failed;
    }
    m_parser = parser.get();
    // Declared after the parser and therefore destroyed before it: on every return m_parser is
    // null by the time the parser is freed, and bytesRead() never meets a dangling pointer.
    struct Forget
    {
        XML_ParserStruct*& parser;
        ~Forget() { parser = nullptr; }
    } forget{m_parser};
    XML_SetUserData(m_parser, this);
    XML_SetStartElementHandler(m_parser, &ReportParserHandlers::startElement);
    XML_SetXmlDeclHandler(m_parser, &ReportParserHandlers::xmlDeclaration);
    XML_SetUnknownEncodingHandler(m_parser, &ReportParserHandlers::unknownEncoding, nullptr);
    // Every external reference reaches the handler, which refuses it.
    XML_SetParamEntityParsing(m_parser, XML_PARAM_ENTITY_PARSING_ALWAYS);
    XML_SetExternalEntityRefHandler(m_parser, &ReportParserHandlers::externalEntity);
    XML_SetEntityDeclHandler(m_parser, &ReportParserHandlers::entityDeclaration);
    XML_SetSkippedEntityHandler(m_parser, &ReportParserHandlers::skippedEntity);

    bool first = true;
    int64_t fed = 0;
    for (;;) {
        // Expat reads a token it has not seen the end of again with every buffer: a buffer as
        // long as that token keeps the whole read linear in the token's length.
        const int64_t started = XML_GetCurrentByteIndex(m_parser);
        // The bytes handed over that Expat has not finished with, which is the length so far of an
        // open token. The index is negative before anything is parsed, and then all that was fed
        // counts.
        const int64_t pending = started < 0 ? fed : fed - started;
        if (pending > kLongestReportLine) {
            // Expat itself has no error at this point, so the code and reason are set here; the
            // place is still Expat's, the start of the open token.
            m_ownCode = XML_ERROR_ABORTED;
            m_ownReason = u"the element or other markup that starts here is longer than %1 "
                          u"bytes, more than any line of a report"_s.arg(kLongestReportLine);
            failFromParser();
            return End::Failed;
        }
        // Never more than takes the token one byte past the longest line, so that it is
        // refused at that length whatever follows.
        const int want = int(std::min<int64_t>(std::max<int64_t>(kBufferBytes, pending),
                                               kLongestReportLine + 1 - pending));
        // With nothing pending want is 65536. With 3000000 bytes pending it is 1194305, which
        // brings the token to 4194305, one byte too long, and the next round refuses it. As
        // pending is at most the limit here, want is at least 1, so a read of 0 bytes means the
        // end of the file.
        auto* buffer = static_cast<char*>(XML_GetBuffer(m_parser, want));
        if (!buffer) {
            failFromParser();
            return End::Failed;
        }
        const qint64 n = f.read(buffer, want);
        if (n < 0) {
            fail(u"the file cannot be read: "_s + f.errorString());
            return End::Failed;
        }
        if (first && n >= 2) {
            first = false;
            const auto b0 = static_cast<unsigned char>(buffer[0]);
            const auto b1 = static_cast<unsigned char>(buffer[1]);
            // Either a byte-order mark, or "<" with a zero byte beside it, as UTF-16 without a
            // mark begins.
            if ((b0 == 0xFF && b1 == 0xFE) || (b0 == '<' && b1 == 0))
                m_text = Text::Utf16LE;
            else if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0 && b1 == '<'))
                m_text = Text::Utf16BE;
        }
        fed += n;
        // The empty last read is passed on as the final buffer, so that Expat can report a
        // document that breaks off.
        if (XML_ParseBuffer(m_parser, int(n), n == 0) != XML_STATUS_OK) {
            if (m_stopped)
                return End::Stopped;
            failFromParser();
            return End::Failed;
        }
        if (n == 0)
            return End::Finished;
    }
}

// Ends the read with an error of the reader's own. m_stopped stays untouched, so run() goes on to
// failFromParser(), which prefers this code and reason to Expat's plain "aborted".
void ReportParser::stopWith(int code, QString reason)
{
    m_ownCode = code;
    m_ownReason = std::move(reason);
    XML_StopParser(m_parser, XML_FALSE);
}

// For failures outside the text, such as a file that does not open: number and positions stay 0.
void ReportParser::fail(const QString& reason)
{
    ParseError e;
    e.reason = reason;
    e.url = QDir::toNativeSeparators(m_path);
    m_error = parseErrorText(e);
}

void ReportParser::failFromParser()
{
    const XML_Error code = XML_GetErrorCode(m_parser);
    ParseError e;
    e.code = m_ownCode ? m_ownCode : int(code);
    e.reason = m_ownCode ? m_ownReason : QString::fromUtf8(XML_ErrorString(code));
    e.line = int64_t(XML_GetCurrentLineNumber(m_parser));
    // Expat counts columns from 0 but lines from 1, so only the column is raised.
    e.linePosition = int64_t(XML_GetCurrentColumnNumber(m_parser)) + 1;
    e.filePosition = charactersBefore(XML_GetCurrentByteIndex(m_parser)) + 1;
    e.sourceText = sourceText();
    e.url = QDir::toNativeSeparators(m_path);
    int offset = 0, size = 0;
    const char* context = XML_GetInputContext(m_parser, &offset, &size);
    // The byte at the error can explain an invalid token. A zero byte is an ordinary half of a
    // UTF-16 character, and a byte from 0x80 up is a plain character in the single-byte encodings,
    // so each hint depends on m_text.
    if (code == XML_ERROR_INVALID_TOKEN && context && offset < size) {
        const auto c = static_cast<unsigned char>(context[offset]);
        if (c == 0 && m_text != Text::Utf16LE && m_text != Text::Utf16BE)
            e.reason += u" (a NUL character)"_s;
        else if (c >= 0x80 && m_text == Text::Utf8)
            e.reason += u" (the text is not valid UTF-8; a report in another encoding must name "
                        u"it in its XML declaration)"_s;
    } else if (code == XML_ERROR_UNKNOWN_ENCODING) {
        e.reason += u" (Ventarel reads UTF-8, UTF-16, ISO-8859-1, US-ASCII and windows-1252)"_s;
    }
    m_error = parseErrorText(e);
}

int64_t ReportParser::charactersBefore(int64_t byteIndex) const
{
    // In the single-byte encodings the byte index is the character count; in UTF-16 it is halved,
    // so a surrogate pair counts as two.
    if (m_text != Text::Utf8)
        return m_text == Text::Utf16LE || m_text == Text::Utf16BE ? byteIndex / 2 : byteIndex;
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // UTF-8 has to be counted from the start of the file. A character split between two chunks
    // still counts once, by its first byte.
    int64_t characters = 0, left = byteIndex;
    QByteArray chunk;
    // The empty read also ends the loop, should the file have become shorter since.
    while (left > 0 && !(chunk = f.read(std::min<int64_t>(left, 1 << 20))).isEmpty()) {
        left -= chunk.size();
        for (const char c : chunk)
            characters += isContinuation(c) ? 0 : 1;
    }
    return characters;
}

QString ReportParser::decode(const char* data, int64_t size) const
{
    const QByteArrayView bytes(data, qsizetype(size));
    switch (m_text) {
    case Text::Utf8:
        return QString::fromUtf8(bytes);
    case Text::Utf16LE:
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes);
    case Text::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes);
    case Text::Latin1:
        return QString::fromLatin1(bytes);
    case Text::Windows1252: {
        QString text;
        for (const char c : bytes) {
            const int u = windows1252CodePoint(static_cast<unsigned char>(c));
            text += u < 0 ? QChar(QChar::ReplacementCharacter) : QChar(char16_t(u));
        }
        return text;
    }
    }
    return {};
}

// Cuts the failing line out of the input Expat still holds: a window of 160 bytes on each side of
// the error, 320 in UTF-16, then trimmed to the line breaks nearest the error.
QString ReportParser::sourceText() const
{
    int offset = 0, size = 0;
    const char* context = XML_GetInputContext(m_parser, &offset, &size);
    if (!context)
        return {};
    const bool wide = m_text == Text::Utf16LE || m_text == Text::Utf16BE;
    const int reach = kSourceContext * (wide ? 2 : 1);
    int from = std::max(0, offset - reach);
    int to = std::min(size, offset + reach);
    if (wide) {
        // Keeps both ends a whole number of UTF-16 units from the error. With offset 101 and from
        // 0, from becomes 1; otherwise the decoder would pair halves of different units.
        from += (offset - from) % 2;
        to -= (to - offset) % 2;
    } else if (m_text == Text::Utf8) {
        // A window never starts or ends inside a character.
        while (from < offset && isContinuation(context[from]))
            ++from;
        // The end is exclusive: stepping back to a character's first byte leaves that whole
        // character out.
        while (to > offset && to < size && isContinuation(context[to]))
            --to;
    }
    // Decoded as two parts, so that the line's start is sought only before the error and its end
    // only after it.
    QString before = decode(context + from, offset - from);
    QString after = decode(context + offset, to - offset);
    // Without a line break in reach, "..." shows that text was cut off in front; a window that
    // begins at the file's first byte gets none.
    if (const qsizetype lineStart = before.lastIndexOf(u'\n'); lineStart >= 0)
        before.remove(0, lineStart + 1);
    else if (XML_GetCurrentByteIndex(m_parser) - (offset - from) > 0)
        before.prepend(u"..."_s);
    if (const qsizetype lineEnd = after.indexOf(u'\n'); lineEnd >= 0)
        after.truncate(lineEnd);
    QString text = before + after;
    // Lines ending in "\r\n" were cut at the "\n", which leaves the "\r" behind.
    while (text.endsWith(u'\r'))
        text.chop(1);
    for (QChar& c : text) {
        if (c.unicode() < 0x20 && c != u'\t')
            c = QChar::ReplacementCharacter; // a NUL or other control would cut the message
    }
    return text;
}
