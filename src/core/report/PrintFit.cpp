#include "core/report/PrintFit.h"

#include "core/report/ColumnGroups.h"
#include "core/report/TableSplit.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPixmap>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <vector>

namespace PrintFit {

namespace {

QImage imageOf(const QTextDocument& doc, const QString& name)
{
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(name));
    switch (v.typeId()) {
    case QMetaType::QImage:
        return v.value<QImage>();
    case QMetaType::QPixmap:
        return v.value<QPixmap>().toImage();
    case QMetaType::QByteArray:
        return QImage::fromData(v.toByteArray());
    default:
        return {};
    }
}

struct Picture
{
    int position;
    QTextImageFormat format;
    QSizeF natural; // as the view shows it, in document pixels
};

QSizeF shownSize(const QTextImageFormat& f, const QImage& image)
{
    QSizeF s(f.width(), f.height());
    if (image.isNull() || image.width() == 0)
        return s;
    const double aspect = double(image.height()) / image.width();
    if (s.width() <= 0 && s.height() <= 0)
        return image.size();
    if (s.width() <= 0)
        s.setWidth(s.height() / aspect);
    if (s.height() <= 0)
        s.setHeight(s.width() * aspect);
    return s;
}

// Every picture of the copy, each with its image handed over from the shown document: the
// copy has no view that finds files beside the report.
std::vector<Picture> takePictures(QTextDocument& copy, const QTextDocument& shown)
{
    std::vector<Picture> out;
    for (QTextBlock b = copy.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.charFormat().isImageFormat())
                continue;
            const QTextImageFormat f = frag.charFormat().toImageFormat();
            const QImage image = imageOf(shown, f.name());
            if (!image.isNull())
                copy.addResource(QTextDocument::ImageResource, QUrl(f.name()), image);
            for (int i = 0; i < frag.length(); ++i)
                out.push_back({frag.position() + i, f, shownSize(f, image)});
        }
    }
    return out;
}

// The picture as wide as the text, at its own proportions, and no higher than a page.
void fillWidth(QTextDocument& doc, const Picture& p, QSizeF room)
{
    if (p.natural.width() <= 0 || p.natural.height() <= 0)
        return;
    const double k = std::min(room.width() / p.natural.width(), room.height() / p.natural.height());
    QTextImageFormat f = p.format;
    f.setWidth(p.natural.width() * k);
    f.setHeight(p.natural.height() * k);
    QTextCursor c(&doc);
    c.setPosition(p.position);
    c.setPosition(p.position + 1, QTextCursor::KeepAnchor);
    c.setCharFormat(f);
}

bool isBold(const QTextBlock& b)
{
    if (b.begin().atEnd())
        return b.charFormat().fontWeight() >= QFont::Bold;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().fontWeight() < QFont::Bold)
            return false;
    }
    return true;
}

// A first row of header cells: the view sets their text bold, and no data cell is.
bool hasCaptionRow(const QTextTable& t)
{
    if (t.rows() < 2)
        return false;
    for (int c = 0; c < t.columns(); ++c) {
        const QTextTableCell cell = t.cellAt(0, c);
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
            if (it.currentFrame() || !isBold(it.currentBlock()))
                return false;
        }
    }
    return true;
}

struct Table
{
    QTextTable* table;
    double fixedWidth; // as the report sets it, 0 for none
    double inset = 0;  // from the text's edge to the table's, on either side
};

// A figure or a caption of one word stays on one line: the line breaker would part "2.07%"
// after its point and "Cost/Conv." after its slash. Texts with blanks wrap between words.
void keepWordsWhole(const QTextTable& t)
{
    for (int r = 0; r < t.rows(); ++r) {
        for (int c = 0; c < t.columns(); ++c) {
            const QTextTableCell cell = t.cellAt(r, c);
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                const QTextBlock b = it.currentBlock();
                if (!b.isValid() || b.text().contains(u' ') || b.text().contains(QChar::Nbsp))
                    continue;
                QTextBlockFormat f = b.blockFormat();
                f.setNonBreakableLines(true);
                QTextCursor(b).setBlockFormat(f);
            }
        }
    }
}

// Every table of the frame and below, each with its caption row set to repeat on every page.
void takeTables(QTextFrame* frame, std::vector<Table>& out)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            keepWordsWhole(*table);
            QTextTableFormat f = table->format();
            if (hasCaptionRow(*table))
                f.setHeaderRowCount(1);
            table->setFormat(f);
            const QTextLength w = f.width();
            out.push_back({table, w.type() == QTextLength::FixedLength ? w.rawValue() : 0.0});
        }
        takeTables(child, out);
    }
}

// A table set wider than the page may be narrower: its cells then wrap at word boundaries.
// A table whose words need more stays wider all the same.
void limitWidth(const Table& t, double maxWidth)
{
    if (t.fixedWidth <= 0)
        return;
    // The layout rounds a table's width up to a whole pixel.
    const double room = std::floor(maxWidth - 2 * t.inset);
    QTextTableFormat f = t.table->format();
    f.setWidth(QTextLength(QTextLength::FixedLength, std::min(t.fixedWidth, room)));
    t.table->setFormat(f);
}

// The width the document needs: its tables may be wider than the text.
double neededWidth(QTextDocument& doc, std::vector<Table>& tables)
{
    double needed = doc.documentLayout()->documentSize().width();
    for (Table& t : tables) {
        const QRectF box = doc.documentLayout()->frameBoundingRect(t.table);
        t.inset = box.left() - doc.documentMargin();
        needed = std::max(needed, box.right() + t.inset);
    }
    return needed;
}

// The captions that tell which columns belong together, or one unit per column.
QList<QList<int>> unitsOf(const QTextTable& t)
{
    if (hasCaptionRow(t))
        return ColumnGroups::unitsOf(TableSplit::captions(t));
    QList<QList<int>> units;
    for (int c = 0; c < t.columns(); ++c)
        units << QList<int>{c};
    return units;
}

// A table wider than the text goes into groups of its columns that fit; the columns count
// wider by 1 / tighten where measuring the words came out short of what the layout makes.
int splitWideTables(QTextDocument& doc, std::vector<Table>& tables, double text, double tighten)
{
    neededWidth(doc, tables);
    int split = 0;
    std::vector<Table> out;
    for (const Table& t : tables) {
        const QRectF box = doc.documentLayout()->frameBoundingRect(t.table);
        const QTextTableFormat f = t.table->format();
        if (box.right() + t.inset <= std::ceil(text) || t.table->columns() < 3) {
            out.push_back(t);
            continue;
        }
        const double room = text - 2 * t.inset - 2 * f.border() - f.cellSpacing();
        QList<double> widths = TableSplit::columnWidths(*t.table);
        for (double& w : widths)
            w /= tighten;
        const QList<QList<int>> groups = ColumnGroups::split(widths, unitsOf(*t.table), room);
        if (groups.size() > 1)
            ++split;
        for (QTextTable* part : TableSplit::splitColumns(t.table, groups))
            out.push_back({part, t.fixedWidth, t.inset});
    }
    tables = std::move(out);
    return split;
}

// The layout spreads a set width over the columns in whole pixels and may come out a pixel or
// two wider; a table set as wide as the text then narrows by what it is over.
void trimOverflow(QTextDocument& doc, const std::vector<Table>& tables, double text)
{
    for (int pass = 0; pass < 3; ++pass) {
        bool trimmed = false;
        for (const Table& t : tables) {
            const QRectF box = doc.documentLayout()->frameBoundingRect(t.table);
            const double over = box.right() + t.inset - std::ceil(text);
            QTextTableFormat f = t.table->format();
            if (over <= 0 || t.fixedWidth <= 0 || f.width().type() != QTextLength::FixedLength)
                continue;
            f.setWidth(
                QTextLength(QTextLength::FixedLength, f.width().rawValue() - std::ceil(over)));
            t.table->setFormat(f);
            trimmed = true;
        }
        if (!trimmed)
            return;
    }
}

struct Layout
{
    Fitted fitted;
    double needed = 0; // the width the widest part needs, in document pixels
};

Layout layOut(const QTextDocument& shown, double text, QSizeF room, double tighten)
{
    Layout out;
    out.fitted.document.reset(shown.clone());
    QTextDocument& doc = *out.fitted.document;
    // A name is never broken inside a word: its table grows instead.
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    std::vector<Table> tables;
    {
        // One edit: the layout follows once, not after every cell.
        QTextCursor edit(&doc);
        edit.beginEditBlock();
        takeTables(doc.rootFrame(), tables);
        edit.endEditBlock();
    }
    doc.setDocumentMargin(0);
    doc.setTextWidth(text);
    // The first pass finds how far each table sits inside the text.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Table& t : tables)
            limitWidth(t, text);
        neededWidth(doc, tables);
    }
    out.fitted.splitTables = splitWideTables(doc, tables, text, tighten);
    for (const Table& t : tables)
        limitWidth(t, text);
    trimOverflow(doc, tables, text);
    for (const Picture& p : takePictures(doc, shown))
        fillWidth(doc, p, room);
    out.needed = neededWidth(doc, tables);
    return out;
}

} // namespace

double screenDpi()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

Fitted fitToPage(const QTextDocument& shown, QSizeF printableInches, double dpi)
{
    const QSizeF page = printableInches * dpi;
    const double margin = kMarginInches * dpi;
    const double text = std::max(page.width() - 2 * margin, 1.0);
    // A picture leaves room on its page for its caption above it.
    const QSizeF room(text, std::max(page.height() - 2 * margin, 1.0) * 0.9);
    Layout laid;
    for (const double tighten : {1.0, 0.92, 0.85, 0.75}) {
        laid = layOut(shown, text, room, tighten);
        // The layout rounds the document's width up to a whole pixel.
        if (laid.needed <= std::ceil(text))
            break;
    }
    Fitted out = std::move(laid.fitted);
    QTextDocument& doc = *out.document;
    out.scale = laid.needed > std::ceil(text) ? text / laid.needed : 1.0;
    if (out.scale < 1) {
        // The page in document pixels at that scale, so that it prints on the paper's page.
        std::vector<Table> tables;
        for (QTextFrame* f : doc.rootFrame()->childFrames()) {
            if (auto* t = qobject_cast<QTextTable*>(f)) {
                const QTextLength w = t->format().width();
                tables.push_back({t, w.type() == QTextLength::FixedLength ? w.rawValue() : 0.0});
            }
        }
        for (const Table& t : tables)
            limitWidth(t, text / out.scale);
        for (const Picture& p : takePictures(doc, shown))
            fillWidth(doc, p, room / out.scale);
    }
    doc.setDocumentMargin(margin / out.scale);
    doc.setPageSize(page / out.scale);
    return out;
}

QPageLayout::Orientation orientationFor(const QTextDocument& shown, const PageSetup& setup,
                                        double dpi)
{
    if (setup.orientation == PageSetup::Orientation::Portrait)
        return QPageLayout::Portrait;
    if (setup.orientation == PageSetup::Orientation::Landscape)
        return QPageLayout::Landscape;
    auto splitOn = [&](QPageLayout::Orientation o) {
        const QSizeF inches = setup.layout(o).paintRect(QPageLayout::Inch).size();
        return fitToPage(shown, inches, dpi).splitTables;
    };
    if (splitOn(QPageLayout::Portrait) == 0)
        return QPageLayout::Portrait;
    return splitOn(QPageLayout::Landscape) == 0 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageLayout pageLayoutFor(const QTextDocument& shown, const PageSetup& setup, double dpi)
{
    return setup.layout(orientationFor(shown, setup, dpi));
}

void print(const QTextDocument& shown, QPagedPaintDevice& device)
{
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Inch);
    const Fitted fitted = fitToPage(shown, area.size(), screenDpi());
    fitted.document->print(&device);
}

} // namespace PrintFit
