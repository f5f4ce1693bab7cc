#pragma once

#include "core/import/ReportLine.h"

#include <QByteArray>
#include <QFile>
#include <QStringDecoder>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The records of a CSV file (RFC 4180 quoting, fields split at one separator), read a piece at
// a time as UTF-8 whatever the file's encoding: UTF-16 (little or big endian) or UTF-8 by its
// byte-order mark, UTF-8 without one. Memory follows the piece and the longest record.
class CsvRecords
{
public:
    static constexpr qsizetype kPieceBytes = 1 << 18;
    static constexpr qsizetype kLongestRecord = kLongestReportLine;

    enum class Next
    {
        Record,
        End,
        Unterminated, // a quoted field runs to the end of the file
        TooLong,      // a record longer than kLongestRecord
        NotText       // bytes that are not text in the file's encoding
    };

    // Opens the file and reads its byte-order mark; false when it cannot be read.
    bool open(const QString& path, char separator);
    Next next();

    // The fields of the last record, valid until the next call.
    const std::vector<std::string_view>& fields() const { return m_fields; }
    // The file line the last record starts on (1-based).
    int64_t line() const { return m_recordLine; }
    // The file line the next record starts on.
    int64_t nextLine() const { return m_line; }
    bool utf16() const { return m_utf16; }

    // The first bytes of the file as UTF-8 text (at most about maxBytes), for choosing the
    // separator before the records are read.
    static std::optional<std::string> beginning(const QString& path, qsizetype maxBytes);

private:
    enum class Parse
    {
        Done,
        NeedMore,
        Unterminated
    };
    bool fill();
    bool cutUtf16() const;
    Parse parse();

    QFile m_file;
    QStringDecoder m_decoder;
    bool m_utf16 = false;
    bool m_bigEndian = false;
    qint64 m_utf16Bytes = 0; // after the byte-order mark
    QByteArray m_lastBytes;  // the last two of them
    char m_separator = ',';
    std::string m_buf;
    size_t m_unchecked = 0; // UTF-8 bytes at the end of m_buf that wait for the next piece
    size_t m_pos = 0;
    bool m_eof = false;
    bool m_badText = false;
    int64_t m_line = 1;
    int64_t m_recordLine = 0;
    std::string m_scratch; // quoted fields that held doubled quotes
    struct Span
    {
        size_t offset, size;
        bool scratch;
    };
    std::vector<Span> m_spans;
    std::vector<std::string_view> m_fields;
};
