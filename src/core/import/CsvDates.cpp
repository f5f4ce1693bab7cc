/*
 * Turns date texts into days and report periods. day() is the base: dateLine() splits a line into
 * its ends and has range() read both through day(), and titleDate() hands the text in parentheses
 * to dateLine(). fileNameDates() goes its own way, since its dotted digits are none of the
 * spellings day() knows. Text that does not fit yields an invalid date or no period.
 */
#include "core/import/CsvDates.h"

#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <array>

using namespace Qt::StringLiterals;

namespace CsvDates {

namespace {

// Every spelling of a day the downloads were seen to use; "d" also reads "01".
constexpr std::array kDayFormats = {
    "yyyy-MM-dd"_L1, "MMMM d, yyyy"_L1, "MMM d, yyyy"_L1, "d MMMM yyyy"_L1, "d MMM yyyy"_L1,
};

// Two equal days make a period of one day; a last day before the first makes none.
std::optional<ReportPeriod> range(QStringView first, QStringView last)
{
    const QDate a = day(first), b = day(last);
    if (!a.isValid() || !b.isValid() || b < a)
        return std::nullopt;
    return ReportPeriod{a, b};
}

} // namespace

QDate day(QStringView text)
{
    const QString t = text.trimmed().toString();
    // The C locale has English month names, whatever language the machine uses.
    const QLocale c = QLocale::c();
    for (const QLatin1StringView format : kDayFormats) {
        const QDate d = c.toDate(t, format);
        if (d.isValid())
            return d;
    }
    return {};
}

std::optional<ReportPeriod> dateLine(QStringView line)
{
    const QStringView t = line.trimmed();
    if (t.compare("All time"_L1, Qt::CaseInsensitive) == 0)
        return ReportPeriod{};
    // A hyphen or an en dash parts the two ends.
    for (const QStringView dash : {QStringView(u" - "), QStringView(u" \u2013 ")}) {
        // The blanks around the dash keep the hyphens within a date from splitting it: "2026-03-01
        // - 2026-03-31" parts at 10, and the second day starts at 13.
        if (const qsizetype at = t.indexOf(dash); at >= 0)
            return range(t.left(at), t.mid(at + dash.size()));
    }
    return range(t, t);
}

std::optional<ReportPeriod> titleDate(QStringView title)
{
    // The last pair counts, so "Report (EU) (Jun 14, 2016)" still gives its date.
    const qsizetype open = title.lastIndexOf(u'(');
    const qsizetype close = title.lastIndexOf(u')');
    if (open < 0 || close < open)
        return std::nullopt;
    const std::optional<ReportPeriod> p = dateLine(title.mid(open + 1, close - open - 1));
    if (p && p->allTime())
        return std::nullopt;
    return p;
}

std::optional<ReportPeriod> fileNameDates(QStringView fileName)
{
    static const QRegularExpression kDates(
        u"\\((\\d{4})\\.(\\d{2})\\.(\\d{2})(?:-(\\d{4})\\.(\\d{2})\\.(\\d{2}))?\\)"_s);
    const QRegularExpressionMatch m = kDates.match(fileName.toString());
    if (!m.hasMatch())
        return std::nullopt;
    const auto at = [&](int from) {
        return QDate(m.capturedView(from).toInt(), m.capturedView(from + 1).toInt(),
                     m.capturedView(from + 2).toInt());
    };
    const QDate first = at(1);
    // Groups 4 to 6 are empty when the name holds a single day, which then serves as both ends.
    const QDate last = m.capturedView(4).isEmpty() ? first : at(4);
    // The pattern checks digits only; "(2026.02.30)" matches but is no real day.
    if (!first.isValid() || !last.isValid() || last < first)
        return std::nullopt;
    return ReportPeriod{first, last};
}

} // namespace CsvDates
