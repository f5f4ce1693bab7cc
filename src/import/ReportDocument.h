#pragma once

#include "db/Result.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace pugi {
class xml_document;
struct xml_parse_result;
} // namespace pugi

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

// Parses the whole file at path into doc (replacing what it held). On failure doc is empty and
// the result carries the message: the parse error, or the refusal of a file that defines
// entities of its own.
Status loadReport(pugi::xml_document& doc, const QString& path);

// The refusal of a parsed document that defines entities of its own (doc is then emptied).
Status refuseEntities(pugi::xml_document& doc, const QString& path);

// The parse-error message for a parser's result whose error stands at fileOffset in the file.
Status parseFailure(const pugi::xml_parse_result& r, const QString& path, int64_t fileOffset);

// The 1-based line of the file at path on which each byte offset stands (offsets ascending).
std::vector<int64_t> lineNumbersAt(const QString& path, const std::vector<int64_t>& offsets);

// Fills line, positions and source text of e for the byte offset the parser gave.
void locateInFile(ParseError& e, const QString& path, int64_t offset);
