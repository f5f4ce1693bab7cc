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
               return x == y || std::tolower(static_cast<unsigned char>(x)) ==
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

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The text of a figure cell before it is read: without the bound of "< 10%", its "%" and a
// money cell's currency (put in currency when given); none when the cell has no value. It points
// into the cell, or into held where a currency sign had to be taken off.
std::optional<std::string_view> figureView(std::string_view c, CsvValue kind, std::string& held,
                                           std::string* currency)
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
        return t;
    // Digits at both ends (after a minus) leave no currency or blank to take off.
    const size_t digitFrom = t[0] == '-' && t.size() > 1 ? 1 : 0;
    if (isDigit(t[digitFrom]) && isDigit(t.back())) {
        if (currency)
            currency->clear();
        return t;
    }
    std::optional<CsvNumbers::Priced> p = CsvNumbers::withoutCurrency(t);
    if (!p)
        return t; // read as it stands, and refused as no number
    if (currency)
        *currency = p->currency;
    held = std::move(p->number);
    return std::string_view(held);
}

// Digits after an optional minus, with a decimal point and digits after it where allowed.
bool isPlainDecimal(std::string_view t, bool fraction)
{
    if (!t.empty() && t[0] == '-')
        t.remove_prefix(1);
    const size_t point = fraction ? t.find('.') : std::string_view::npos;
    const std::string_view whole = t.substr(0, point);
    const std::string_view after =
        point == std::string_view::npos ? std::string_view() : t.substr(point + 1);
    return !whole.empty() && std::all_of(whole.begin(), whole.end(), isDigit) &&
           (point == std::string_view::npos || !after.empty()) &&
           std::all_of(after.begin(), after.end(), isDigit);
}

CsvNumbers::Figure figureOf(CsvValue kind)
{
    return kind == CsvValue::Whole ? CsvNumbers::Figure::Whole : CsvNumbers::Figure::Decimal;
}

} // namespace

void vote(CsvNumbers::StyleVote& vote, std::string_view c, CsvValue kind)
{
    std::string held;
    const std::optional<std::string_view> t = figureView(c, kind, held, nullptr);
    if (!t)
        return;
    const CsvNumbers::Figure figure = figureOf(kind);
    vote.add(CsvNumbers::readsIn(*t, CsvNumbers::Style::Point, figure),
             CsvNumbers::readsIn(*t, CsvNumbers::Style::Comma, figure));
}

NumberFault appendNumber(std::string& out, std::string_view c, CsvValue kind,
                         const NumberStyle& style, std::string* currency)
{
    std::string held;
    std::string sign;
    const std::optional<std::string_view> t = figureView(c, kind, held, &sign);
    if (!t)
        return NumberFault::None;
    const int shift = kind == CsvValue::Money ? 6 : kind == CsvValue::Percent ? -2 : 0;
    if (!style.mixed && style.style == CsvNumbers::Style::Point &&
        isPlainDecimal(*t, kind != CsvValue::Whole)) {
        // The text is its own reading in a file of decimal points, and no other style counts.
        appendShifted(out, *t, shift);
        if (currency)
            *currency = sign;
        return NumberFault::None;
    }
    const CsvNumbers::Figure figure = figureOf(kind);
    const auto other = style.style == CsvNumbers::Style::Point ? CsvNumbers::Style::Comma
                                                               : CsvNumbers::Style::Point;
    const std::optional<std::string> chosen = CsvNumbers::readIn(*t, style.style, figure);
    if (!chosen) {
        // "1.5" impressions in a file of decimal points is a fraction, not another style.
        if (kind == CsvValue::Whole && CsvNumbers::hasFraction(*t, style.style))
            return NumberFault::Fraction;
        return CsvNumbers::readsIn(*t, other, figure) ? NumberFault::OtherStyle
                                                      : NumberFault::NotANumber;
    }
    // Only a file of both styles asks how the other style reads the value.
    if (style.mixed) {
        const std::optional<std::string> second = CsvNumbers::readIn(*t, other, figure);
        if (second && *second != *chosen)
            return NumberFault::TwoWays;
    }
    appendShifted(out, *chosen, shift);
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
