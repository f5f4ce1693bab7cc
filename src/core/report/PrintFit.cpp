#include "core/report/PrintFit.h"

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

void limitWidth(QTextDocument& doc, const Picture& p, double maxWidth)
{
    if (p.natural.width() <= 0)
        return;
    const double k = std::min(1.0, maxWidth / p.natural.width());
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

double screenDpi()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

} // namespace

Fitted fitToPage(const QTextDocument& shown, QSizeF printableInches, double dpi)
{
    Fitted out;
    out.document.reset(shown.clone());
    QTextDocument& doc = *out.document;
    // A name is never broken inside a word: its table grows instead.
    QTextOption option = doc.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    doc.setDefaultTextOption(option);
    const std::vector<Picture> pictures = takePictures(doc, shown);
    std::vector<Table> tables;
    takeTables(doc.rootFrame(), tables);

    const QSizeF page = printableInches * dpi;
    const double margin = kMarginInches * dpi;
    const double text = std::max(page.width() - 2 * margin, 1.0);
    // Pictures and tables at most as wide as the text; what is still wider is a table whose
    // words do not fit. The first pass finds how far each table sits inside the text.
    for (const Picture& p : pictures)
        limitWidth(doc, p, text);
    doc.setDocumentMargin(0);
    doc.setTextWidth(text);
    double needed = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (const Table& t : tables)
            limitWidth(t, text);
        needed = neededWidth(doc, tables);
    }
    // The layout rounds the document's width up to a whole pixel too.
    out.scale = needed > std::ceil(text) ? text / needed : 1.0;

    // The page in document pixels at that scale, so that it prints on the paper's page.
    for (const Picture& p : pictures)
        limitWidth(doc, p, text / out.scale);
    for (const Table& t : tables)
        limitWidth(t, text / out.scale);
    doc.setDocumentMargin(margin / out.scale);
    doc.setPageSize(page / out.scale);
    return out;
}

void print(const QTextDocument& shown, QPagedPaintDevice& device)
{
    const QRectF area = device.pageLayout().paintRect(QPageLayout::Inch);
    const Fitted fitted = fitToPage(shown, area.size(), screenDpi());
    fitted.document->print(&device);
}

} // namespace PrintFit
