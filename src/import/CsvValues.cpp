/*
 * Turns single cells of the report into the texts that are stored, working on views of the
 * caller's data. cell() comes first in each conversion of a cell, so surrounding blanks and the
 * "--" mark are handled in one place. Numbers are checked as plain decimals and then scaled by
 * moving the point within the text, without floating point. The functions keep no state, and those
 * that append leave what out already held untouched.
 */
#include "import/CsvValues.h"

#include "import/LineValues.h"

#include <QLocale>
#include <QString>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace CsvValues {

namespace {

// The sizes are compared first because std::equal is given no end for b. The casts are needed
// since std::tolower is undefined for negative values, which bytes of non-ASCII UTF-8 can be where
// char is signed.
bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// sign, digits, optional point and digits: the plain decimal a cleaned cell must be.
bool isPlainDecimal(std::string_view t)
{
    size_t i = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i]))
            ++digits;
        else if (t[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    // At least one digit is required, so "-", "." and an empty text fail, while ".5" and "5."
    // pass.
    return digits > 0;
}

// Moves the decimal point of a plain decimal by shift places to the right (left when negative),
// exactly, without the float that would turn 1.70 into 1699999.
void appendShifted(std::string& out, std::string_view t, int shift)
{
    // Reads t[0] unchecked and expects digits, so the text must have passed isPlainDecimal().
    const bool negative = t[0] == '-';
    if (t[0] == '-' || t[0] == '+')
        t.remove_prefix(1);
    const size_t dot = t.find('.');
    std::string digits(t.substr(0, dot));
    if (dot != std::string_view::npos)
        digits.append(t.substr(dot + 1));
    // The position of the point within digits after the shift. For "1.70" and 6 it is 1 + 6 = 7,
    // so "170" is filled up with four zeros to "1700000". For "45.5" and -2 it is 0, so one zero
    // goes in front of "455" and the result is "0.455".
    long point = long(dot == std::string_view::npos ? t.size() : dot) + shift;
    if (point > long(digits.size()))
        digits.append(size_t(point) - digits.size(), '0');
    if (point < 1) {
        digits.insert(0, size_t(1 - point), '0');
        point = 1;
    }
    // Both views point into digits, so they are taken only after the last zero has been added.
    std::string_view whole(digits.data(), size_t(point));
    std::string_view fraction(digits.data() + point, digits.size() - size_t(point));
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    // A zero loses its sign: "-0.00" is stored as "0".
    if (negative && (whole != "0" || !fraction.empty()))
        out += '-';
    out.append(whole);
    if (!fraction.empty())
        out.append(1, '.').append(fraction);
}

} // namespace

std::string_view cell(std::string_view raw)
{
    const std::string_view t = LineValues::trimmed(raw);
    return t == "--" ? std::string_view() : t;
}

bool appendNumber(std::string& out, std::string_view c, CsvValue kind)
{
    std::string_view t = cell(c);
    // For a percentage "< 10%" is cut to "10" and stored as "0.1".
    if (kind == CsvValue::Percent) {
        // Impression shares read "< 10%" or "> 90%": the bound is the figure.
        if (!t.empty() && (t[0] == '<' || t[0] == '>'))
            t = LineValues::trimmed(t.substr(1));
        if (!t.empty() && t.back() == '%')
            t.remove_suffix(1);
    }
    // No value counts as success with nothing appended, which the caller tells apart from a text
    // that is not a number.
    if (t.empty())
        return true;
    std::string plain;
    plain.reserve(t.size());
    for (const char ch : t) {
        if (ch != ',')
            plain += ch;
    }
    if (!isPlainDecimal(plain))
        return false;
    switch (kind) {
    case CsvValue::Money:
        appendShifted(out, plain, 6);
        break;
    case CsvValue::Percent:
        appendShifted(out, plain, -2);
        break;
    default:
        appendShifted(out, plain, 0);
        break;
    }
    return true;
}

std::optional<std::string_view> matchType(std::string_view c)
{
    std::string_view t = cell(c);
    // The order of the suffixes matters: "Exact match (close variant)" loses the bracket first and
    // only then ends in " match", leaving "Exact".
    for (const std::string_view suffix : {" (close variant)", " match"}) {
        if (t.size() > suffix.size() && equalsNoCase(t.substr(t.size() - suffix.size()), suffix))
            t.remove_suffix(suffix.size());
    }
    for (const std::string_view type : {"Broad", "Phrase", "Exact"}) {
        // Returns the constant and not the cell, so the stored spelling is uniform and the view
        // outlives the record.
        if (equalsNoCase(t, type))
            return type;
    }
    return std::nullopt;
}

Keyword keyword(std::string_view c)
{
    const std::string_view t = cell(c);
    // The size check keeps a lone quote character from serving as both the opening and the closing
    // one.
    if (t.size() >= 2 && t.front() == '[' && t.back() == ']')
        return {LineValues::trimmed(t.substr(1, t.size() - 2)), "Exact"};
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"')
        return {LineValues::trimmed(t.substr(1, t.size() - 2)), "Phrase"};
    return {t, "Broad"};
}

std::optional<std::string_view> network(std::string_view c)
{
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 10> kNetworks = {{
        {"Google search", "Search Only"},
        {"Search partners", "Search Only"},
        {"Search Network", "Search Only"},
        {"Google Search Network", "Search Only"},
        {"Search", "Search Only"},
        {"Search Only", "Search Only"},
        {"Display Network", "Content Only"},
        {"Google Display Network", "Content Only"},
        {"Display", "Content Only"},
        {"Content Only", "Content Only"},
    }};
    const std::string_view t = cell(c);
    // An empty text here means no value, while nullopt below means a name the table does not list,
    // which makes the caller refuse the row.
    if (t.empty())
        return t;
    for (const auto& [name, stored] : kNetworks) {
        if (equalsNoCase(t, name))
            return stored;
    }
    return std::nullopt;
}

namespace {

QDate englishDate(QStringView text)
{
    // The C locale has English month names whatever the system's language. The full name is tried
    // before the short one, so "April 27, 2026" and "Apr 27, 2026" both give the same day.
    const QLocale c = QLocale::c();
    const QString t = text.trimmed().toString();
    for (const QString& format : {u"MMMM d, yyyy"_s, u"MMM d, yyyy"_s}) {
        const QDate d = c.toDate(t, format);
        if (d.isValid())
            return d;
    }
    return {};
}

} // namespace

void appendDay(std::string& out, std::string_view c)
{
    const std::string_view t = cell(c);
    if (LineValues::parseDate(t)) {
        out.append(t);
        return;
    }
    const QDate d = englishDate(QString::fromUtf8(t.data(), qsizetype(t.size())));
    if (d.isValid())
        out.append(d.toString(Qt::ISODate).toStdString());
    else
        out.append(t);
}

std::optional<std::pair<QDate, QDate>> dateRange(QStringView line)
{
    const QStringView t = line.trimmed();
    if (t.compare(u"All time"_s, Qt::CaseInsensitive) == 0)
        return std::pair<QDate, QDate>();
    // The blanks are part of the separator, and dash + 3 steps over all three characters. Without
    // a separator the line is read as one day that is both first and last.
    const qsizetype dash = t.indexOf(u" - "_s);
    const QDate first = englishDate(dash < 0 ? t : t.left(dash));
    const QDate last = dash < 0 ? first : englishDate(t.mid(dash + 3));
    if (!first.isValid() || !last.isValid())
        return std::nullopt;
    return std::pair(first, last);
}

} // namespace CsvValues
