/*
 * Turns a report into a PDF in two stages. exportPdf has the report written as HTML with its
 * picture into a temporary folder, loads it back as a document and hands that to writePdf, which
 * fits it to the page and prints it into a QSaveFile. Each stage returns early with a Status on
 * failure, so path is not replaced until commit succeeds.
 */
#include "core/report/PdfExport.h"

#include "core/report/PrintFit.h"
#include "core/report/ReportDocument.h"
#include "core/report/ReportWriter.h"

#include <QPdfWriter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace PdfExport {

namespace {

Status pdfFailure(const QString& path, const QString& reason)
{
    // Both values go into one arg call, so a "%2" inside the path stays as it is.
    return Status::failure(u"The PDF file could not be written to \"%1\": %2"_s.arg(path, reason));
}

} // namespace

Status writePdf(const QTextDocument& shown, const QString& path, const PageSetup& setup)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return pdfFailure(path, file.errorString());
    {
        // The inner scope destroys the writer before the file is checked and committed, so its
        // output is complete by then.
        QPdfWriter writer(&file);
        writer.setCreator(u"Ventarel"_s);
        writer.setTitle(u"Ventarel Report"_s);
        writer.setPageLayout(PrintFit::pageLayoutFor(shown, setup, PrintFit::screenDpi()));
        PrintFit::print(shown, writer);
    }
    if (file.error() != QFileDevice::NoError || file.size() <= 0) {
        // Taken before cancelWriting, which sets an error text of its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return pdfFailure(path, reason);
    }
    if (!file.commit())
        return pdfFailure(path, file.errorString());
    return Status::success();
}

Status exportPdf(const QString& path, bool doColor, const ReportInput& in,
                 const ReportOptions& opts, const PageSetup& setup)
{
    // Must live until writePdf returns: its destructor deletes the picture, which the document may
    // load as late as layout.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return pdfFailure(path, u"no temporary folder for its report: "_s + folder.errorString());
    const QString report = folder.filePath(u"Report.html"_s);
    const ExportResult written = doExport(report, doColor, in, opts);
    if (!written.report)
        return written.report;
    if (!written.graphSaved)
        return pdfFailure(path,
                          u"its chart could not be saved: "_s + written.graphErrorDescription);
    auto doc = ReportDocument::load(report);
    if (!doc)
        return Status::failure(doc.error());
    return writePdf(*doc.value(), path.trimmed(), setup);
}

} // namespace PdfExport
