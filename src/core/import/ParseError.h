#pragma once

#include <QString>

#include <cstdint>

// The first error the parser found in a report, with where it stands in the file.
struct ParseError
{
    int code = 0;
    QString reason;
    int64_t line = 0;         // 1-based, 0 when the parser gave no place
    int64_t linePosition = 0; // characters, 1-based
    int64_t filePosition = 0; // characters from the start of the file, 1-based
    QString sourceText;       // the failing line, cut around the error when very long
    QString url;              // the document's path
};

// The message shown for a report that does not parse.
QString parseErrorText(const ParseError& e);
