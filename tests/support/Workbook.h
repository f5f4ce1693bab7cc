/*
 * Reads a workbook back so that a test can check its cells. readSheet unpacks the shared strings,
 * the styles and the first sheet, turns the first two into lists, and resolves each cell against
 * them by position. Those lists must therefore keep the order and length of the XML. A caller
 * checks error first, then asks at() for cells.
 */
#pragma once

#include "support/XmlElements.h"

#include <QHash>
#include <QProcess>
#include <QString>

#include <optional>

// The first sheet of an .xlsx workbook as a spreadsheet reads it: each cell's number or text,
// its number format and whether it is bold. The workbook is a zip; "unzip -p" takes its parts
// out, Expat reads them.
struct SheetCell
{
    // Set only for a cell with a value and no type attribute; text is then empty.
    std::optional<double> number;
    QString text;
    QString numberFormat; // "General" unless the cell has one of its own
    bool bold = false;
};

struct Sheet
{
    QHash<QString, SheetCell> cells; // by reference, "A1"
    XmlDocument xml;                 // the sheet's own XML, for its panes and columns
    QString error;

    // "A1" for row 0, column 0; "AA7" for row 6, column 26.
    static QString reference(int row, int col)
    {
        QString letters;
        // The letters have no zero digit, so c counts from 1 and each step subtracts 1 first.
        // Column 26 starts at c = 27: 26 % 26 gives A, 26 / 26 leaves 1, which gives another A,
        // hence "AA".
        for (int c = col + 1; c > 0; c = (c - 1) / 26)
            letters.prepend(QChar(u'A' + (c - 1) % 26));
        return letters + QString::number(row + 1);
    }
    // Null when the sheet holds no such cell; the pointer goes stale once cells is changed.
    const SheetCell* at(int row, int col) const
    {
        const auto it = cells.constFind(reference(row, col));
        return it == cells.constEnd() ? nullptr : &it.value();
    }
};

inline QByteArray zipEntry(const QString& zip, const QString& entry)
{
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    if (!p.waitForFinished(60'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return p.readAllStandardOutput();
}

// The number formats Excel knows by number and a workbook does not spell out.
inline QString builtInNumberFormat(int id)
{
    static const QHash<int, QString> formats{
        {0, QStringLiteral("General")},  {1, QStringLiteral("0")},
        {2, QStringLiteral("0.00")},     {3, QStringLiteral("#,##0")},
        {4, QStringLiteral("#,##0.00")}, {9, QStringLiteral("0%")},
        {10, QStringLiteral("0.00%")},   {49, QStringLiteral("@")}};
    // An id outside the table yields a text such as "built-in 14", so a failed comparison shows
    // which id was met.
    return formats.value(id, QStringLiteral("built-in %1").arg(id));
}

inline Sheet readSheet(const QString& xlsx)
{
    Sheet sheet;
    // Keeps only the first failure, named by its part; the later parts are still read.
    const auto part = [&](const char* name) {
        const XmlDocument doc = parseXml(zipEntry(xlsx, QString::fromLatin1(name)));
        if (!doc.ok() && sheet.error.isEmpty())
            sheet.error = QString::fromLatin1(name) + QStringLiteral(": ") + doc.error;
        return doc;
    };
    const XmlDocument strings = part("xl/sharedStrings.xml");
    const XmlDocument styles = part("xl/styles.xml");
    sheet.xml = part("xl/worksheets/sheet1.xml");
    if (!sheet.error.isEmpty())
        return sheet;

    QStringList shared;
    for (int si : strings.named(QStringLiteral("si"))) {
        const int t = strings.child(si, QStringLiteral("t"));
        // An entry without a t still adds an empty string, since skipping it would shift the index
        // of every later one.
        shared << (t < 0 ? QString() : strings.elements[t].text);
    }
    QHash<int, QString> customFormats;
    for (int f : styles.named(QStringLiteral("numFmt")))
        customFormats.insert(
            styles.elements[f].attributes.value(QStringLiteral("numFmtId")).toInt(),
            styles.elements[f].attributes.value(QStringLiteral("formatCode")));
    QList<bool> boldFonts;
    for (int f : styles.named(QStringLiteral("font"))) {
        // Fonts elsewhere in the styles, as in conditional formats, are left out because fontId
        // counts only those under "fonts".
        if (styles.elements[styles.elements[f].parent].name == QStringLiteral("fonts"))
            boldFonts << (styles.child(f, QStringLiteral("b")) >= 0);
    }
    QList<std::pair<QString, bool>> cellStyles;
    for (int xf : styles.named(QStringLiteral("xf"))) {
        // "cellStyleXfs" holds xf elements too, but a cell's s attribute indexes "cellXfs" alone.
        if (styles.elements[styles.elements[xf].parent].name != QStringLiteral("cellXfs"))
            continue;
        const auto& a = styles.elements[xf].attributes;
        const int id = a.value(QStringLiteral("numFmtId")).toInt();
        // A format spelled out in the workbook wins over the built-in one of the same id.
        cellStyles << std::pair{customFormats.value(id, builtInNumberFormat(id)),
                                boldFonts.value(a.value(QStringLiteral("fontId")).toInt())};
    }

    for (int c : sheet.xml.named(QStringLiteral("c"))) {
        const auto& a = sheet.xml.elements[c].attributes;
        const int v = sheet.xml.child(c, QStringLiteral("v"));
        SheetCell cell;
        // A cell without an s attribute reads as index 0 and takes the first style; the plain
        // default serves only an index beyond the list.
        const auto style = cellStyles.value(a.value(QStringLiteral("s")).toInt(),
                                            {QStringLiteral("General"), false});
        cell.numberFormat = style.first;
        cell.bold = style.second;
        const QString value = v < 0 ? QString() : sheet.xml.elements[v].text;
        // Type "s" makes the value an index into the shared strings. Other types keep their raw
        // value as text, as does an untyped cell without a value, whose text is empty.
        if (a.value(QStringLiteral("t")) == QStringLiteral("s"))
            cell.text = shared.value(value.toInt());
        else if (!a.contains(QStringLiteral("t")) && v >= 0)
            cell.number = value.toDouble();
        else
            cell.text = value;
        sheet.cells.insert(a.value(QStringLiteral("r")), cell);
    }
    return sheet;
}
