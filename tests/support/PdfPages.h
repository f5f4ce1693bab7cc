#pragma once

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

// The pages of a PDF file as pictures, rendered by pdftoppm at dpi into files beside the PDF
// (page-1.png, page-2.png, ...), so that a test can tell what is on paper and a person can
// look at the same pictures. Empty when pdftoppm fails.
inline QList<QImage> pdfPages(const QString& pdf, int dpi = 50)
{
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), pdf, prefix});
    if (!p.waitForFinished(60'000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    QList<QImage> pages;
    const QFileInfo info(prefix);
    const QStringList files =
        QDir(info.absolutePath())
            .entryList(QStringList{info.fileName() + QStringLiteral("-*.png")}, QDir::Files,
                       QDir::Name);
    for (const QString& f : files)
        pages << QImage(info.absolutePath() + u'/' + f).convertToFormat(QImage::Format_RGB32);
    return pages;
}

// The bounding box of the pixels of a page that match.
inline QRect pixelsWhere(const QImage& page, const std::function<bool(QColor)>& match)
{
    QRect box;
    for (int y = 0; y < page.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            if (match(QColor(line[x])))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}
