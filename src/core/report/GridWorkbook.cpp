/*
 * Turns the grid's texts back into typed cells and writes them as an Excel sheet. xlsx() opens a
 * Writer on a file in a temporary folder, writeSheet() takes the table from GridCells and sorts
 * each text into a number with a format or a plain text, and the Writer passes these to the
 * library. The first library error is kept until close(), which decides whether the file is read
 * back. save() hands the finished bytes to saveFile().
 */
#include "core/report/GridWorkbook.h"

#include "core/db/SaveFile.h"
#include "core/stats/BrowseState.h"
#include "core/stats/FigureColumns.h"
#include "core/stats/GridCells.h"
#include "core/stats/StatGrid.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>
#include <map>
#include <optional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace GridWorkbook {

namespace {

constexpr int kHeaderRow = 3; // below the node, the range and a blank row

// What a sheet column holds of its grid column: the figure, or the comparison's two beside it.
enum class Part
{
    Figure,
    Other,
    Change
};

struct SheetColumn
{
    int col;
    Part part;
};

// In the order GridCells::table writes its texts.
QList<SheetColumn> sheetColumns(const StatGrid& grid, bool compared, const ExtraColumns* extra)
{
    QList<SheetColumn> out;
    for (int c : GridCells::visibleColumns(grid, extra)) {
        // writeSheet() pairs these entries with the table's texts by position, so a change of
        // order here or in GridCells::table would give texts the wrong formats.
        out << SheetColumn{c, Part::Figure};
        if (compared && figureColumn(c))
            out << SheetColumn{c, Part::Other} << SheetColumn{c, Part::Change};
    }
    return out;
}

// A cell as written: a number with its format, or a text.
struct Cell
{
    // When set, this is what gets written, and text is ignored.
    std::optional<double> number;
    QString format;
    QString text;
    bool right = false; // a text standing over or among figures
};

std::optional<double> numberOf(const QString& text)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString figureFormat(const FigureColumn& f, double value)
{
    if (f.percent)
        return u"0.00%"_s;
    if (f.decimals == 2)
        return u"#,##0.00"_s;
    if (f.decimals == 1)
        return u"0.0"_s;
    // Counts: whole numbers without a point, a fraction with the digits it has.
    return value == std::floor(value) ? u"#,##0"_s : u"#,##0.0##########"_s;
}

// A percentage is stored as a fraction because the format multiplies by 100: "12.34%" becomes
// 0.1234 and shows as 12.34%. A text that does not parse is kept as it stands.
Cell figureCell(const FigureColumn& f, const QString& text)
{
    QString digits = text;
    if (f.percent) {
        if (!digits.endsWith(u'%'))
            return {std::nullopt, {}, text};
        digits.chop(1);
    }
    const auto v = numberOf(digits);
    if (!v)
        return {std::nullopt, {}, text};
    return {f.percent ? *v / 100 : *v, figureFormat(f, *v), {}};
}

// "+12.5%" of the other value, or "-0.75 pt" for a ratio.
Cell changeCell(const QString& text)
{
    // The unit lives only in the format, so "-0.75 pt" is stored as -0.75. The format's three
    // sections are for positive, negative and zero values, which puts a plus sign on gains and
    // none on zero.
    if (text.endsWith(u" pt"_s)) {
        if (const auto v = numberOf(text.chopped(3)))
            return {*v, u"+0.00\" pt\";-0.00\" pt\";0.00\" pt\""_s, {}};
    } else if (text.endsWith(u'%')) {
        if (const auto v = numberOf(text.chopped(1)))
            return {*v / 100, u"+0.00%;-0.00%;0.00%"_s, {}};
    }
    return {std::nullopt, {}, text};
}

Cell cellOf(const SheetColumn& column, const QString& text)
{
    // An extra column's whole number (a Quality Score) counts; its ranks and dashes are texts.
    if (column.col >= StatGrid::kCols) {
        // "7" becomes the number 7, while "7.5" or a rank stays text.
        bool whole = false;
        const int v = text.toInt(&whole);
        return whole ? Cell{double(v), u"0"_s, {}} : Cell{std::nullopt, {}, text};
    }
    // Names are not figures, so one made of digits, such as "2007", stays text.
    const FigureColumn* f = figureColumn(column.col);
    if (!f || text.isEmpty())
        return {std::nullopt, {}, text};
    // Right-aligned to line up with the numbers of its column.
    if (text == unknownFigureText())
        return {std::nullopt, {}, text, true};
    return column.part == Part::Change ? changeCell(text) : figureCell(*f, text);
}

// About how many characters the cell shows, for the column's width.
int shownLength(const Cell& cell, const QString& text)
{
    if (!cell.number) {
        int longest = 0;
        for (const QString& line : text.split(u'\n'))
            longest = std::max(longest, int(line.size()));
        return longest;
    }
    // Percentages are held as fractions, so they are scaled back to count the digits shown.
    const double whole = std::abs(*cell.number) * (cell.format.contains(u'%') ? 100 : 1);
    // 1234567 has 7 digits and 2 separators, which with the 6 spare makes 15. Values below 1 count
    // as one digit, which also keeps zero away from log10.
    const int digits = whole >= 1 ? int(std::log10(whole)) + 1 : 1;
    return digits + (digits - 1) / 3 + 6; // separators, sign, point, decimals and a unit
}

// Owns the library's workbook from the constructor to close(), or to the destructor when close()
// was not reached. The sheet and the formats belong to the workbook and go with it, so nothing may
// be written after close().
class Writer
{
public:
    explicit Writer(const QString& path)
    {
        // The library's own temporary files go to the workbook's folder instead of the system's.
        m_tmpdir = QFile::encodeName(QFileInfo(path).absolutePath());
        lxw_workbook_options options{};
        options.tmpdir = m_tmpdir.data();
        m_book = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (m_book)
            m_sheet = workbook_add_worksheet(m_book, "Grid");
    }
    ~Writer()
    {
        if (m_book)
            workbook_close(m_book);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool isOpen() const { return m_sheet; }
    const QString& error() const { return m_error; }

    lxw_format* format(const Cell& cell, bool bold)
    {
        // A null format is the library's default, enough for a plain text.
        if (cell.format.isEmpty() && !bold && !cell.right)
            return nullptr;
        // One format per combination is shared by the cells that use it, instead of a new one for
        // each cell. A new map entry starts as null and is filled through the reference.
        lxw_format*& f = m_formats[{cell.format, bold, cell.right}];
        if (!f) {
            f = workbook_add_format(m_book);
            if (!cell.format.isEmpty())
                format_set_num_format(f, cell.format.toUtf8().constData());
            if (bold)
                format_set_bold(f);
            if (cell.right)
                format_set_align(f, LXW_ALIGN_RIGHT);
        }
        return f;
    }

    // A cell with neither a number nor a text is not written and stays blank.
    void write(int row, int col, const Cell& cell, bool bold)
    {
        lxw_format* f = format(cell, bold);
        if (cell.number)
            check(worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(col), *cell.number, f));
        else if (!cell.text.isEmpty())
            check(worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(col),
                                         cell.text.toUtf8().constData(), f));
    }

    // Keeps the first error and lets writing go on; close() then fails for the whole workbook,
    // even if only one cell was refused.
    void check(lxw_error e)
    {
        if (e != LXW_NO_ERROR && m_error.isEmpty())
            m_error = QString::fromUtf8(lxw_strerror(e));
    }

    lxw_worksheet* sheet() const { return m_sheet; }

    // Writes the file; false with error() set when the library could not.
    bool close()
    {
        check(workbook_close(m_book));
        // workbook_close() frees the workbook even when it fails, so the destructor must not close
        // it again.
        m_book = nullptr;
        return m_error.isEmpty();
    }

private:
    QByteArray m_tmpdir;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    std::map<std::tuple<QString, bool, bool>, lxw_format*> m_formats;
    QString m_error;
};

void writeSheet(Writer& w, const StatGrid& grid, const Title& title,
                const GridComparison* comparison, const ExtraColumns* extra)
{
    const QList<int> rows = GridCells::figureRows(grid);
    const auto table =
        GridCells::table(grid, rows, GridCells::visibleColumns(grid, extra), comparison, extra);
    const QList<SheetColumn> columns = sheetColumns(grid, comparison != nullptr, extra);
    // The two title lines are left out of the widths below, so a long path does not widen the name
    // column.
    w.write(0, 0, Cell{std::nullopt, {}, title.node}, true);
    w.write(1, 0, Cell{std::nullopt, {}, title.range}, false);
    QList<int> widths(columns.size(), 0);
    for (int i = 0; i < table.size(); ++i) {
        const bool header = i == 0;
        // Table row 0 is the header, so table row i shows grid row rows[i - 1]. The summary is the
        // grid's last row.
        const bool summary = !header && rows[i - 1] == grid.rows() - 1;
        for (int c = 0; c < columns.size() && c < table[i].size(); ++c) {
            const QString& text = table[i][c];
            // Captions after the first column are right-aligned, as the figures below them are.
            const Cell cell =
                header ? Cell{std::nullopt, {}, text, c > 0} : cellOf(columns[c], text);
            w.write(kHeaderRow + i, c, cell, header || summary);
            widths[c] = std::max(widths[c], shownLength(cell, text));
        }
    }
    // Two characters of margin, within limits: a longest text of 15 gives 17, one of 90 gives 60,
    // and a column of short texts still gets 8.
    for (int c = 0; c < columns.size(); ++c)
        w.check(worksheet_set_column(w.sheet(), lxw_col_t(c), lxw_col_t(c),
                                     std::clamp(widths[c] + 2, 8, 60), nullptr));
    // Rows count from 0, so the header in row 3 means that the top 4 rows stay in view.
    worksheet_freeze_panes(w.sheet(), kHeaderRow + 1, 1);
}

} // namespace

Title titleOf(const BrowseState& state)
{
    const auto iso = [](QDate d) { return d.toString(Qt::ISODate); };
    Title t{state.node().pathText(),
            u"%1 to %2"_s.arg(iso(state.days().first), iso(state.days().last))};
    // Gives, for example, "2007-03-01 to 2007-03-31 (compared with 2007-02-01 to 2007-02-28)".
    if (const auto other = state.otherPeriod())
        t.range += u" (compared with %1 to %2)"_s.arg(iso(other->first), iso(other->last));
    return t;
}

Result<QByteArray> xlsx(const StatGrid& grid, const Title& title, const GridComparison* comparison,
                        const ExtraColumns* extra)
{
    // The library writes to a file of its own; the bytes then go where they are asked for.
    QTemporaryDir dir;
    if (!dir.isValid())
        return Result<QByteArray>::failure(u"no temporary folder: "_s + dir.errorString());
    const QString path = dir.filePath(u"grid.xlsx"_s);
    // Declared after dir, so on an early return the workbook is closed before its folder is
    // removed.
    Writer w(path);
    if (!w.isOpen())
        return Result<QByteArray>::failure(u"the workbook could not be started"_s);
    writeSheet(w, grid, title, comparison, extra);
    // The library writes the file only on closing, so this must come before it is read.
    if (!w.close())
        return Result<QByteArray>::failure(w.error());
    QFile written(path);
    if (!written.open(QIODevice::ReadOnly))
        return Result<QByteArray>::failure(written.errorString());
    return Result<QByteArray>::success(written.readAll());
}

Status save(const QString& path, const StatGrid& grid, const Title& title,
            const GridComparison* comparison, const ExtraColumns* extra)
{
    // The workbook is complete in memory before path is touched, so a failure here leaves an
    // earlier file alone.
    const auto bytes = xlsx(grid, title, comparison, extra);
    if (!bytes)
        return Status::failure(
            u"The workbook could not be written to \"%1\": %2"_s.arg(path, bytes.error()));
    return saveFile(path, bytes.value(), u"The workbook"_s);
}

} // namespace GridWorkbook
