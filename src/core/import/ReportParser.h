#pragma once

#include "core/import/ReportLine.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

struct XML_ParserStruct;

// One pass of Expat over a report file, a buffer at a time, so that memory follows the longest
// line and not the file. It hands out the column declarations and the lines in document order,
// at any depth (element names compare with letter case). A file that is not well-formed XML, is
// not valid text in its encoding, uses an entity it does not define, refers to another file or
// expands its entities out of all proportion ends the pass with the parse-error message.
class ReportParser
{
public:
    enum class End
    {
        Finished, // the whole file read
        Stopped,  // a handler asked to stop
        Failed    // error() says why
    };

    explicit ReportParser(QString path);
    ~ReportParser();
    ReportParser(const ReportParser&) = delete;
    ReportParser& operator=(const ReportParser&) = delete;

    // Each returns false to end the pass there.
    std::function<bool(std::string_view declaredName)> onColumn; // a "column" with a "name"
    std::function<bool(const ReportLine& line)> onLine;          // a "row"

    End run();
    // The parse-error message after End::Failed.
    const QString& error() const { return m_error; }
    // Bytes of the file read up to the element being handed out.
    int64_t bytesRead() const;
    // The file's size, once run() has opened it.
    int64_t fileSize() const { return m_fileSize; }

private:
    friend struct ReportParserHandlers;

    enum class Text
    {
        Utf8,
        Utf16LE,
        Utf16BE,
        Latin1,
        Windows1252
    };

    void stopWith(int code, QString reason);
    void fail(const QString& reason);
    void failFromParser();
    int64_t charactersBefore(int64_t byteIndex) const;
    QString decode(const char* data, int64_t size) const;
    QString sourceText() const;

    QString m_path;
    XML_ParserStruct* m_parser = nullptr;
    std::vector<ReportValue> m_values;
    Text m_text = Text::Utf8;
    int64_t m_fileSize = 0;
    bool m_stopped = false;
    int m_ownCode = 0;
    QString m_ownReason;
    QString m_error;
};
