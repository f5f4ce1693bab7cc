#pragma once

#include "core/report/PageSetup.h"

#include <QPageLayout>
#include <QSizeF>

#include <memory>

class QPagedPaintDevice;
class QTextDocument;

// A report as printed: a copy of the shown document fitted to the printable width of the
// page, in the type size the view shows (12 pixels of the view are 9 points on paper). A
// picture fills the width of the text at its own proportions; a table set wider narrows to it
// where its words allow; a table that is still wider prints in groups of its columns one
// below the other, each led by the name column and the caption row. Words are never broken.
// The caption row of a table repeats on every page the table runs over. Only a group of one
// column still wider than the paper scales the page down. The shown document stays as it is.
namespace PrintFit {

// The margin around the report on paper, as printing a document has it without fitting.
inline constexpr double kMarginInches = 2 / 2.54;

struct Fitted
{
    std::unique_ptr<QTextDocument> document; // paginated: its page size is one page
    double scale = 1;    // the size on paper against the view's at dpi; below 1 when shrunk
    int splitTables = 0; // the tables printed in groups of their columns
};

// The shown document fitted to a printable area of printableInches, laying out at dpi
// document pixels per inch (the screen's, as the view shows it).
Fitted fitToPage(const QTextDocument& shown, QSizeF printableInches, double dpi);

// How the pages of the set-up stand for this report: an automatic set-up lies the pages down
// when a table that a standing page splits stays whole on a lying one.
QPageLayout::Orientation orientationFor(const QTextDocument& shown, const PageSetup& setup,
                                        double dpi);
// The set-up's page in that orientation, without margins (the report sets its own).
QPageLayout pageLayoutFor(const QTextDocument& shown, const PageSetup& setup, double dpi);

// Prints the shown document fitted to the device's printable area.
void print(const QTextDocument& shown, QPagedPaintDevice& device);

// The dots per inch of the screen the view lays out at.
double screenDpi();

} // namespace PrintFit
