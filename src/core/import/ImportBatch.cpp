/*
 * Turns the outcomes of a batch of imports into a headline with totals, a paragraph for each file
 * and a flag for problems. summarizeImports() goes through the outcomes once, taking each
 * paragraph from fileParagraph() and adding the counts of imported files to separate totals for
 * keyword lines and search terms. The same two count functions word both the paragraphs and the
 * headline, so a change to their text shows in both.
 */
#include "core/import/ImportBatch.h"

#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

QString lineCounts(int64_t stored, int64_t alreadyStored, int64_t refused)
{
    // The already stored count appears even when zero, the refused count only above zero: 1, 0, 0
    // gives "1 line stored, 0 already stored".
    QString text = QCoreApplication::translate("ImportBatch", "%1 %2 stored, %3 already stored")
                       .arg(stored)
                       .arg(stored == 1 ? QCoreApplication::translate("ImportBatch", "line")
                                        : QCoreApplication::translate("ImportBatch", "lines"))
                       .arg(alreadyStored);
    if (refused > 0)
        text += QCoreApplication::translate("ImportBatch", ", %1 refused").arg(refused);
    return text;
}

} // namespace

QString termCounts(int64_t stored, int64_t alreadyStored, int64_t refused)
{
    QString text = QCoreApplication::translate("ImportBatch", "search terms report: %1 %2 stored")
                       .arg(stored)
                       .arg(stored == 1 ? QCoreApplication::translate("ImportBatch", "term")
                                        : QCoreApplication::translate("ImportBatch", "terms"));
    // Unlike in lineCounts(), a zero is left out here.
    if (alreadyStored > 0)
        text +=
            QCoreApplication::translate("ImportBatch", ", %1 already stored").arg(alreadyStored);
    if (refused > 0)
        text += QCoreApplication::translate("ImportBatch", ", %1 refused").arg(refused);
    return text;
}

namespace {

QString fileParagraph(const ImportOutcome& o)
{
    const QString name = QFileInfo(o.path).fileName();
    // Without a result there are no counts to read, so the reason comes from the outcome itself;
    // an unreadable file has a result, which carries its own error.
    if (!o.result)
        return name + QCoreApplication::translate("ImportBatch", ": not imported. ") + o.failure;
    const ImportResult& r = *o.result;
    if (r.unreadable)
        return name + QCoreApplication::translate("ImportBatch", ": not imported. ") + r.error;
    QString text = name + u": "_s +
                   (r.searchTerms ? termCounts(r.stored, r.alreadyStored, r.refused)
                                  : lineCounts(r.stored, r.alreadyStored, r.refused)) +
                   u'.';
    // An import that stopped midway still shows its counts first, followed by the reason.
    if (!r.ok())
        text += QCoreApplication::translate("ImportBatch", " The import stopped: ") + r.error;
    if (r.refused > 0)
        text += u'\n' + refusalSummary(r, o.path, 3);
    return text;
}

bool imported(const ImportOutcome& o)
{
    // A file whose import stopped midway still counts as imported; only a missing result or an
    // unreadable file does not.
    return o.result && !o.result->unreadable;
}

} // namespace

ImportBatchSummary summarizeImports(const std::vector<ImportOutcome>& outcomes,
                                    const QStringList& refusedFiles)
{
    ImportBatchSummary s;
    int64_t stored = 0, alreadyStored = 0, refused = 0;
    int64_t terms = 0, termsAlready = 0, termsRefused = 0;
    int files = 0, termFiles = 0;
    QStringList paragraphs;
    for (const ImportOutcome& o : outcomes) {
        paragraphs << fileParagraph(o);
        // A file that was not imported keeps its paragraph but adds nothing to the totals or to
        // the number of imported files.
        if (!imported(o)) {
            s.problems = true;
            continue;
        }
        ++files;
        const ImportResult& r = *o.result;
        if (r.searchTerms) {
            ++termFiles;
            terms += r.stored;
            termsAlready += r.alreadyStored;
            termsRefused += r.refused;
        } else {
            stored += r.stored;
            alreadyStored += r.alreadyStored;
            refused += r.refused;
        }
        // Refused lines raise the flag even when the import ran to its end; lines already stored
        // do not.
        s.problems = s.problems || !o.result->ok() || o.result->refused > 0;
    }
    for (const QString& r : refusedFiles)
        paragraphs << r + u'.';
    s.problems = s.problems || !refusedFiles.isEmpty();

    // Refused files count as offered: two imported outcomes and one refused file read "Imported 2
    // of 3 files".
    const qsizetype offered = qsizetype(outcomes.size()) + refusedFiles.size();
    // With both kinds imported the two counts are joined by "; ". With only search terms reports
    // the line counts are dropped, and with nothing imported they stay, as zeros, so the headline
    // never ends in an empty list.
    QStringList counts;
    // Terms are no keyword lines: each kind of report says what it stored.
    if (termFiles == 0 || termFiles < files)
        counts << lineCounts(stored, alreadyStored, refused);
    if (termFiles > 0)
        counts << termCounts(terms, termsAlready, termsRefused);
    s.headline = QCoreApplication::translate("ImportBatch", "Imported %1 of %2 %3: ")
                     .arg(files)
                     .arg(offered)
                     .arg(offered == 1 ? QCoreApplication::translate("ImportBatch", "file")
                                       : QCoreApplication::translate("ImportBatch", "files")) +
                 counts.join(u"; "_s) + u'.';
    s.details = paragraphs.join(u"\n\n"_s);
    return s;
}
