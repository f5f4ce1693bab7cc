/*
 * Reads a written HTML report into a QTextDocument, passing the text through htmlForView so that
 * its style rules take effect. The base address is set before the HTML, ready for resolving
 * relative picture names.
 */
#include "core/report/ReportDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace ReportDocument {

QString htmlForView(const QString& html)
{
    // The three groups keep the opening tag, the rules and the closing tag:
    // "<style><!--.a{}--></style>" becomes "<style>.a{}</style>". The lazy middle group stops at
    // the first end marker that a closing tag follows.
    static const QRegularExpression styleBlock(u"(<style[^>]*>)\\s*<!--(.*?)-->\\s*(</style>)"_s,
                                               QRegularExpression::CaseInsensitiveOption |
                                                   QRegularExpression::DotMatchesEverythingOption);
    return QString(html).replace(styleBlock, u"\\1\\2\\3"_s);
}

Result<std::shared_ptr<QTextDocument>> load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return Result<std::shared_ptr<QTextDocument>>::failure(
            u"The report \"%1\" could not be read: %2"_s.arg(path, f.errorString()));
    auto doc = std::make_shared<QTextDocument>();
    // The picture is named relative to the report, so the document looks beside the file.
    doc->setBaseUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath() + u'/'));
    doc->setHtml(htmlForView(QString::fromUtf8(f.readAll())));
    return Result<std::shared_ptr<QTextDocument>>::success(std::move(doc));
}

} // namespace ReportDocument
