#include "core/import/CsvValues.h"

#include "core/import/CsvDates.h"
#include "core/import/LineValues.h"

#include <QString>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace CsvValues {

namespace {

bool equalsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Moves the decimal point of a plain decimal by shift places to the right (left when negative),
// exactly, without the float that would turn 1.70 into 1699999.
void appendShifted(std::string& out, std::string_view t, int shift)
{
    const bool negative = t[0] == '-';
    if (t[0] == '-' || t[0] == '+')
        t.remove_prefix(1);
    const size_t dot = t.find('.');
    std::string digits(t.substr(0, dot));
    if (dot != std::string_view::npos)
        digits.append(t.substr(dot + 1));
    long point = long(dot == std::string_view::npos ? t.size() : dot) + shift;
    if (point > long(digits.size()))
        digits.append(size_t(point) - digits.size(), '0');
    if (point < 1) {
        digits.insert(0, size_t(1 - point), '0');
        point = 1;
    }
    std::string_view whole(digits.data(), size_t(point));
    std::string_view fraction(digits.data() + point, digits.size() - size_t(point));
    while (whole.size() > 1 && whole[0] == '0')
        whole.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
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

std::optional<std::string> figureText(std::string_view c, CsvValue kind, std::string* currency)
{
    std::string_view t = cell(c);
    if (kind == CsvValue::Percent) {
        // Impression shares read "< 10%" or "> 90%": the bound is the figure.
        if (!t.empty() && (t[0] == '<' || t[0] == '>'))
            t = LineValues::trimmed(t.substr(1));
        if (!t.empty() && t.back() == '%')
            t = LineValues::trimmed(t.substr(0, t.size() - 1));
    }
    if (t.empty())
        return std::nullopt;
    if (kind != CsvValue::Money)
        return std::string(t);
    std::optional<CsvNumbers::Priced> p = CsvNumbers::withoutCurrency(t);
    if (!p)
        return std::string(t); // read as it stands, and refused as no number
    if (currency)
        *currency = p->currency;
    return std::move(p->number);
}

std::optional<CsvNumbers::Readings> readings(std::string_view c, CsvValue kind)
{
    const std::optional<std::string> t = figureText(c, kind);
    if (!t)
        return std::nullopt;
    return CsvNumbers::readings(*t, kind == CsvValue::Whole ? CsvNumbers::Figure::Whole
                                                            : CsvNumbers::Figure::Decimal);
}

NumberFault appendNumber(std::string& out, std::string_view c, CsvValue kind,
                         const NumberStyle& style, std::string* currency)
{
    std::string sign;
    const std::optional<std::string> t = figureText(c, kind, &sign);
    if (!t)
        return NumberFault::None;
    const bool whole = kind == CsvValue::Whole;
    const CsvNumbers::Readings r =
        CsvNumbers::readings(*t, whole ? CsvNumbers::Figure::Whole : CsvNumbers::Figure::Decimal);
    const bool point = style.style == CsvNumbers::Style::Point;
    const std::optional<std::string>& chosen = point ? r.point : r.comma;
    if (!chosen) {
        // "1.5" impressions in a file of decimal points is a fraction, not another style.
        if (whole && CsvNumbers::hasFraction(*t, style.style))
            return NumberFault::Fraction;
        return r.point || r.comma ? NumberFault::OtherStyle : NumberFault::NotANumber;
    }
    if (style.mixed && r.twoWays())
        return NumberFault::TwoWays;
    switch (kind) {
    case CsvValue::Money:
        appendShifted(out, *chosen, 6);
        break;
    case CsvValue::Percent:
        appendShifted(out, *chosen, -2);
        break;
    default:
        appendShifted(out, *chosen, 0);
        break;
    }
    if (currency)
        *currency = sign;
    return NumberFault::None;
}

bool appendNumber(std::string& out, std::string_view c, CsvValue kind)
{
    return appendNumber(out, c, kind, NumberStyle()) == NumberFault::None;
}

std::optional<std::string_view> matchType(std::string_view c)
{
    std::string_view t = cell(c);
    for (const std::string_view suffix : {" (close variant)", " match"}) {
        if (t.size() > suffix.size() && equalsNoCase(t.substr(t.size() - suffix.size()), suffix))
            t.remove_suffix(suffix.size());
    }
    for (const std::string_view type : {"Broad", "Phrase", "Exact"}) {
        if (equalsNoCase(t, type))
            return type;
    }
    return std::nullopt;
}

Keyword keyword(std::string_view c)
{
    const std::string_view t = cell(c);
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
    if (t.empty())
        return t;
    for (const auto& [name, stored] : kNetworks) {
        if (equalsNoCase(t, name))
            return stored;
    }
    return std::nullopt;
}

void appendDay(std::string& out, std::string_view c)
{
    const std::string_view t = cell(c);
    if (LineValues::parseDate(t)) {
        out.append(t);
        return;
    }
    const QDate d = CsvDates::day(QString::fromUtf8(t.data(), qsizetype(t.size())));
    if (d.isValid())
        out.append(d.toString(Qt::ISODate).toStdString());
    else
        out.append(t);
}

} // namespace CsvValues
