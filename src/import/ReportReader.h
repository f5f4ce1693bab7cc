#pragma once

#include "db/Result.h"
#include "import/ReportColumns.h"
#include "import/RowImporter.h"
#include "import/RowRegion.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace SQLite {
class Database;
}

// A report file read for import. A file of the usual layout (see findRowRegion) is parsed as
// the text around its lines, for the column check, and then its lines a piece at a time while
// they are stored, so that memory follows the piece and not the file. Any other file, and one
// whose pieces do not parse as plain lines, is parsed whole, as loadReport does.
class ReportReader
{
public:
    static constexpr int64_t kPieceBytes = 1 << 18;

    // doc holds the parsed text (the file around the lines, or the whole file); pieceBytes is
    // the text parsed at a time.
    explicit ReportReader(pugi::xml_document& doc, int64_t pieceBytes = kPieceBytes);

    // Parses what the column check needs; on failure the parse-error message or the refusal.
    Status open(const QString& path);

    // Whether the lines are read a piece at a time.
    bool streamed() const { return m_region.has_value(); }
    const ReportColumns& reportColumns() const { return m_scan.reportColumns; }
    bool hasRequired() const { return m_scan.reportColumns.hasRequired(); }
    // The report's lines, wherever they stand.
    int64_t rowCount() const;

    // Stores the report's lines in one transaction, as importRows does. A piece that does not
    // parse undoes the whole import; the result then says unreadable, with the parse-error
    // message the whole file's parse gives.
    ImportResult importRows(SQLite::Database& db, const std::function<void()>& lineDone = {});

private:
    enum class Piece
    {
        Stored,
        EngineFailed,
        Unreadable,
        Surprising
    };

    Status openWhole();
    Status openAround(const RowRegion& region);
    ImportResult importWhole(SQLite::Database& db, const std::function<void()>& lineDone);
    // None when the file must be parsed whole after all.
    std::optional<ImportResult> importPieces(SQLite::Database& db,
                                             const std::function<void()>& lineDone);
    Piece storePiece(pugi::xml_document& piece, char* text, int64_t size, int64_t fileOffset,
                     RowImport& import, const std::function<void()>& lineDone);

    pugi::xml_document& m_doc;
    int64_t m_pieceBytes;
    QString m_path;
    std::optional<RowRegion> m_region;
    ReportScan m_scan;          // in pieces: the lines and declarations around the stretch of lines
    int64_t m_textBefore = 0;   // in pieces: bytes of the file before the stretch of lines
    int64_t m_breaksBefore = 0; // in pieces: line breaks of the file before the stretch
    Status m_pieceError = Status::success();
    int64_t m_linesBefore = 0; // in pieces: line breaks of the file before the current piece
};
