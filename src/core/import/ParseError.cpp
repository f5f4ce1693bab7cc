/*
 * Lays out a parse error as one text of labelled lines, with number, reason, place, source text
 * and document path; zeros and empty strings are written as they stand, not left out.
 */
#include "core/import/ParseError.h"

using namespace Qt::StringLiterals;

QString parseErrorText(const ParseError& e)
{
    return u"Your XML Document failed to load"_s + u"due the following error."_s + u'\n' +
           u"Error #: "_s + QString::number(e.code) + u": "_s + e.reason + u'\n' + u"Line #: "_s +
           QString::number(e.line) + u'\n' + u"Line Position: "_s +
           QString::number(e.linePosition) + u'\n' + u"Position In File: "_s +
           QString::number(e.filePosition) + u'\n' + u"Source Text: "_s + e.sourceText + u'\n' +
           u"Document URL: "_s + e.url;
}
