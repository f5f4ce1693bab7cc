#pragma once

#include "core/db/Result.h"
#include "core/report/PageSetup.h"
#include "core/report/ReportInput.h"

class QTextDocument;

// The report as a PDF file: the pages printing makes of it, on the paper of the set-up.
namespace PdfExport {

// Writes the shown report's pages to path through a temporary file beside it, so that a
// failure leaves an earlier file in place.
Status writePdf(const QTextDocument& shown, const QString& path, const PageSetup& setup);

// Writes the report of in as printing it would (the report file and its picture in a folder
// of their own, read back as the preview reads them), then its pages to path.
Status exportPdf(const QString& path, bool doColor, const ReportInput& in,
                 const ReportOptions& opts, const PageSetup& setup);

} // namespace PdfExport
