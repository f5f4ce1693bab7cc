/*
 * Builds a report as HTML lines and writes it with its chart picture beside it. doExport is the
 * entry: it checks the path, has reportLines gather the sections in page order, writes the text,
 * and then saves the picture if the graph is wanted. The section helpers append to one shared
 * QStringList, so the order of their calls is the order on the page. Texts from the input are
 * escaped before they go between tags.
 */
#include "core/report/ReportWriter.h"

#include "core/db/DatabaseCheck.h"
#include "core/report/BgrImage.h"
#include "core/report/FileBeside.h"
#include "core/report/ReportFileName.h"
#include "core/report/saveJPEG.h"
#include "core/stats/FigureColumns.h"
#include "core/stats/GridCells.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

const QString kRow = u"<tr class=\"Stil5\">"_s;
const QString kTable = u"<table width=\"800\" border=\"1\" cellspacing=\"0\">"_s;

QString esc(const QString& text)
{
    // Quotes are escaped as well as angle brackets and ampersands, so the result also fits inside
    // a quoted attribute such as the footer's href.
    return text.toHtmlEscaped();
}

// Caption and value go in as HTML, not as plain text: the caller escapes its values, and the
// spacer row can pass "&nbsp;" through.
void detailRow(QStringList& out, const QString& caption, const QString& value)
{
    out << kRow << u"<td>"_s + caption + u"</td>"_s << u"<td>"_s + value + u"</td>"_s << u"</tr>"_s;
}

// Opens the html and body tags that the last line of reportLines closes. The class names defined
// here are the ones the other sections use, with Stil8 as the red of marked figures.
void head(QStringList& out)
{
    out << u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
           "<title>Ventarel Report</title>"_s
        << u"<style type=\"text/css\"><!--.Stil5 {font-family: Arial, Helvetica, sans-serif; "
           "font-size: 12px; }.Stil6 {font-family: Arial, Helvetica, sans-serif; font-size: 18px; "
           "}.Stil8 {color: #FF3333}.GoogleHeader {font-family: Arial, Helvetica, sans-serif}"
           ".GoogleFooter {color: #008000}--></style><body>"_s
        << u"<p class=\"Stil6\">Ventarel Report</p>"_s;
}

void detailsTable(QStringList& out, const ReportInput& in)
{
    // Fields below the node's level come back empty, but their rows are still written, so the
    // table has the same shape for every node.
    const ReportDetails d = detailsOf(in.node);
    out << kTable << u"<tr>"_s << u"<td width=\"30%\"><span class=\"Stil5\">Campaign</span></td>"_s
        << u"<td width=\"70%\"><span class=\"Stil5\">"_s + esc(d.campaign) + u"</span></td>"_s
        << u"</tr>"_s;
    detailRow(out, u"Adgroup"_s, esc(d.adgroup));
    detailRow(out, u"Search or Content"_s, esc(d.network));
    detailRow(out, u"Keyword"_s, esc(d.keyword));
    detailRow(out, u"Keyword type"_s, esc(d.kwType));
    detailRow(out, u"&nbsp;"_s, u"&nbsp;"_s);
    detailRow(out, u"Start date"_s, esc(reportDate(in.start)));
    detailRow(out, u"End date"_s, esc(reportDate(in.end)));
    out << u"</table>"_s;
}

void statisticsTable(QStringList& out, const StatGrid& grid, bool doColor)
{
    // This is the last column written, not a count: with 12 columns it is 9, so columns 0 to 9
    // appear and 10 and 11 do not.
    const int lastCol = grid.cols() - 3; // the two zero-width count columns stay out
    out << kTable << u"<tr>"_s;
    for (int c = 0; c <= lastCol; ++c)
        out << u"<th class=\"Stil5\"><div align=\"left\">"_s + esc(grid.text(0, c).trimmed()) +
                   u"</div></th>"_s;
    out << u"</tr>"_s;
    // Row 0 holds the captions and was written above, so the data starts at row 1.
    for (int r = 1; r < grid.rows(); ++r) {
        out << kRow;
        for (int c = 0; c <= lastCol; ++c) {
            const bool red = doColor && grid.effectiveColor(r, c) == kRgbRed;
            out << u"<td><div align=\""_s + (c == 0 ? u"left"_s : u"right"_s) + u"\">"_s +
                       (red ? u"<span class=\"Stil8\">"_s : QString()) +
                       esc(grid.text(r, c).trimmed()) + (red ? u"</span>"_s : QString()) +
                       u"</div></td>"_s;
        }
        out << u"</tr>"_s;
    }
    out << u"</table>"_s;
}

// The change cells' spans: red where the change is bad for the advertiser, green where good.
QString toneStart(ChangeTone tone)
{
    switch (tone) {
    case ChangeTone::Bad:
        return u"<span class=\"Stil8\">"_s;
    case ChangeTone::Good:
        return u"<span style=\"color: #008000\">"_s;
    case ChangeTone::Neutral:
        break;
    }
    // An empty string tells the caller that no span was opened, so it must not write a closing
    // tag.
    return {};
}

void comparisonTable(QStringList& out, const ReportInput& in, bool doColor)
{
    const StatGrid& grid = in.grid;
    out << u"<p class=\"Stil5\"><strong>Compared with: "_s + esc(reportDate(in.otherStart)) +
               u" - "_s + esc(reportDate(in.otherEnd)) + u"</strong></p>"_s;
    // The grid rows to compare, without caption row 0. The cells returned for them start with a
    // caption line of their own, which is why the data of rows[i] is read from cells[i + 1].
    QList<int> rows;
    for (int r = 1; r < grid.rows(); ++r)
        rows << r;
    const QList<int> cols = GridCells::visibleColumns(grid);
    const QList<QStringList> cells = GridCells::table(grid, rows, cols, &in.comparison);
    out << kTable << u"<tr>"_s;
    for (const QString& caption : cells.first())
        out << u"<th class=\"Stil5\"><div align=\"left\">"_s + esc(caption) + u"</div></th>"_s;
    out << u"</tr>"_s;
    for (int i = 0; i < int(rows.size()); ++i) {
        // May be null for a row without compared figures; its cells are then written without
        // colour.
        const ComparedRow* figures = in.comparison.rowOf(grid, rows[i]);
        out << kRow;
        // Counts the written cells of the row, while c stays a grid column. If column 0 is plain
        // and column 1 a figure, column 0 takes cell 0 and column 1 takes cells 1 to 3. Both must
        // advance together, or values land under the wrong captions.
        int cell = 0;
        for (int c : cols) {
            // A figure column spans three cells: its value, the other value, the change.
            const int spanned = figureColumn(c) ? 3 : 1;
            for (int k = 0; k < spanned; ++k, ++cell) {
                // The third cell of a figure is the change, and the tone colours that one alone.
                const bool change = k == 2;
                const QString start = change && doColor && figures
                                          ? toneStart((*figures)[size_t(c)].tone)
                                          : QString();
                out << u"<td><div align=\""_s + (c == 0 ? u"left"_s : u"right"_s) + u"\">"_s +
                           start + esc(cells[i + 1][cell]) +
                           (start.isEmpty() ? QString() : u"</span>"_s) + u"</div></td>"_s;
            }
        }
        out << u"</tr>"_s;
    }
    out << u"</table>"_s;
}

ExportResult saveGraph(const QString& reportPath, const QImage& chart)
{
    ExportResult r;
    BgrImage picture;
    picture.load(chart);
    // The name must match the img tag in reportLines, which looks for graph.jpg in the report's
    // own folder. A path without a folder gives the bare name, relative to the working directory
    // just as the report is.
    r.graphSaved = saveJPEG(picture, reportFolder(reportPath) + u"graph.jpg"_s, kReportJpegQuality,
                            r.graphErrorNumber, r.graphErrorDescription);
    return r;
}

Status writeFailure(const QString& path, const QString& reason)
{
    return Status::failure(u"The report could not be written to \"%1\": %2"_s.arg(path, reason));
}

} // namespace

// Each level adds one field to those above it: level 3 fills campaign, adgroup and network and
// leaves keyword and kwType empty. Level 0 fills none.
ReportDetails detailsOf(const NodeFilter& node)
{
    ReportDetails d;
    if (node.level >= 1)
        d.campaign = node.campaign;
    if (node.level >= 2)
        d.adgroup = node.adgroup;
    if (node.level >= 3)
        d.network = networkValue(node.network);
    if (node.level >= 4)
        d.keyword = node.keyword;
    if (node.level >= 5)
        d.kwType = node.kwType;
    return d;
}

QString createdOnText(const QDateTime& when)
{
    // The short date and the time with seconds, as the user writes them; no time zone.
    const QLocale loc;
    // The long format has the seconds but also a zone mark "t", which goes together with the blank
    // beside it: "h:mm:ss AP t" becomes "h:mm:ss AP". A locale that puts the zone first is met by
    // the second removal.
    QString timeFormat = loc.timeFormat(QLocale::LongFormat);
    timeFormat.remove(u" t"_s).remove(u"t "_s);
    return loc.toString(when.date(), QLocale::ShortFormat) + u' ' +
           loc.toString(when.time(), timeFormat.trimmed());
}

QString reportDate(const QDate& date)
{
    // A fixed order whatever the locale, unlike the creation line: March 5 starts with 03/05. An
    // invalid date gives an empty text.
    return date.toString(u"MM/dd/yyyy"_s);
}

QStringList reportLines(const ReportInput& in, const ReportOptions& opts, bool doColor)
{
    QStringList out;
    head(out);
    if (opts.dateTime)
        out << u"<p class=\"Stil5\">Created on: "_s + esc(createdOnText(in.createdAt)) + u"</p>"_s;
    detailsTable(out, in);
    if (opts.details)
        statisticsTable(out, in.grid, doColor);
    // The option alone is not enough: without a comparison the section is left out, heading
    // included.
    if (opts.comparison && !in.comparison.isEmpty())
        comparisonTable(out, in, doColor);
    if (opts.graph)
        out << u"<p class=\"Stil5\"><strong>Graph: "_s + esc(in.metric) + u"</strong></p>"_s
            << u"<p><img src=\"graph.jpg\"></p>"_s;
    if (opts.graph && !in.chartNote.isEmpty())
        out << u"<p class=\"Stil5\">"_s + esc(in.chartNote) + u"</p>"_s;
    if (opts.footer)
        out << u"<p>&nbsp;</p><p align=\"center\" class=\"Stil5\">Created with <a href=\""_s +
                   esc(in.footerUrl) + u"\">Ventarel</a></p>"_s;
    out << u"</body></html>"_s;
    return out;
}

ExportResult doExport(const QString& strFilename, bool doColor, const ReportInput& in,
                      const ReportOptions& opts)
{
    // The trimmed path serves the report, the messages and the picture's folder alike, so a name
    // of blanks counts as empty.
    const QString path = strFilename.trimmed();
    ExportResult r;
    if (path.isEmpty()) {
        r.report = writeFailure(path, u"no file name given"_s);
        return r;
    }
    // The join puts line ends between lines only, so the last one is added here. UTF-8 matches the
    // charset that head declares.
    const QByteArray text = reportLines(in, opts, doColor).join(u"\r\n"_s).toUtf8() + "\r\n";
    if (const FileWrite written = writeFileBeside(path, text); !written.ok) {
        r.report = written.diskFull ? Status::failure(diskFullText(path))
                                    : writeFailure(path, written.reason);
        return r;
    }
    // Only a report that was written replaces the picture beside it.
    if (opts.graph)
        r = saveGraph(path, in.chart);
    return r;
}
