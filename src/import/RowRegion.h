#pragma once

#include <QString>

#include <cstdint>
#include <optional>

// The stretch of a report file that holds its lines: from the first "<row" tag to the first tag
// after it that is not one. Inside it every "<" starts a line, so the stretch can be cut before
// any "<" into pieces of whole lines.
struct RowRegion
{
    int64_t begin = 0; // file offset of the first line's "<"
    int64_t end = 0;   // file offset of the "<" of the first other tag after the lines
    int64_t rows = 0;  // "<row" tags in the stretch
};

// The stretch of lines of the report at path, found by one pass over its text up to the end of
// the stretch. None when the file has another layout than the usual one: an encoding other than
// UTF-8, a comment, CDATA section, processing instruction or DOCTYPE before the stretch ends,
// no line at all, or a stretch that runs to the end of the file.
std::optional<RowRegion> findRowRegion(const QString& path);
