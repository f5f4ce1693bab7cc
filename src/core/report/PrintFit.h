#pragma once

#include <QSizeF>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

// A report as printed: a copy of the shown document fitted to the printable width of the
// page, so that nothing is cut at its right edge. A picture wider than the page shrinks to
// the page's width, a table set wider narrows to it where its words allow; a table that is
// still wider scales the whole page down. Words are never broken. The caption row of a table
// repeats on every page the table runs over. The shown document stays as it is.
namespace PrintFit {

// The margin around the report on paper, as printing a document has it without fitting.
inline constexpr double kMarginInches = 2 / 2.54;

struct Fitted
{
    std::unique_ptr<QTextDocument> document; // paginated: its page size is one page
    double scale = 1; // the size on paper against the view's at dpi; below 1 when shrunk
};

// The shown document fitted to a printable area of printableInches, laying out at dpi
// document pixels per inch (the screen's, as the view shows it).
Fitted fitToPage(const QTextDocument& shown, QSizeF printableInches, double dpi);

// Prints the shown document fitted to the device's printable area.
void print(const QTextDocument& shown, QPagedPaintDevice& device);

} // namespace PrintFit
