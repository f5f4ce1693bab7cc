#pragma once

#include "core/db/Result.h"

#include <QString>

#include <memory>

class QTextDocument;

// A written report file as a document to show and print: its picture found beside it.
namespace ReportDocument {

// The report's text as a document needs it: Qt's rich text ignores a style block whose rules
// sit inside comment markers, so the markers go (the file keeps them).
QString htmlForView(const QString& html);

// The report file read into a document; the reason when it cannot be read.
Result<std::shared_ptr<QTextDocument>> load(const QString& path);

} // namespace ReportDocument
