#include "core/import/CsvNumbers.h"

#include "core/import/LineValues.h"

#include <algorithm>
#include <array>

namespace CsvNumbers {

namespace {

// Signs seen before or after money, and the currency each names; "$" and "¥" stand for
// several currencies and are logged as written.
struct Sign
{
    std::string_view sign;
    std::string_view currency;
};
constexpr std::array<Sign, 15> kSigns = {{
    {"US$", "USD"},
    {"CA$", "CAD"},
    {"AU$", "AUD"},
    {"A$", "AUD"},
    {"NZ$", "NZD"},
    {"HK$", "HKD"},
    {"MX$", "MXN"},
    {"R$", "BRL"},
    {"$", "$"},
    {"\xE2\x82\xAC", "EUR"},  // €
    {"\xC2\xA3", "GBP"},      // £
    {"\xE2\x82\xB9", "INR"},  // ₹
    {"\xC2\xA5", "\xC2\xA5"}, // ¥
    {"\xE2\x82\xA9", "KRW"},  // ₩
    {"\xE2\x82\xBD", "RUB"},  // ₽
}};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isUpper(char c)
{
    return c >= 'A' && c <= 'Z';
}

// Blanks around a sign: spaces and the no-break spaces of spreadsheets.
std::string_view withoutBlanks(std::string_view t)
{
    for (;;) {
        t = LineValues::trimmed(t);
        if (t.starts_with("\xC2\xA0"))
            t.remove_prefix(2);
        else if (t.ends_with("\xC2\xA0"))
            t.remove_suffix(2);
        else if (t.starts_with("\xE2\x80\xAF"))
            t.remove_prefix(3);
        else if (t.ends_with("\xE2\x80\xAF"))
            t.remove_suffix(3);
        else
            return t;
    }
}

// The currency of a sign or a three-letter code at the front (or back) of t, and its length.
std::optional<std::pair<std::string_view, size_t>> currencyAt(std::string_view t, bool front)
{
    for (const Sign& s : kSigns) {
        if (front ? t.starts_with(s.sign) : t.ends_with(s.sign))
            return std::pair(s.currency, s.sign.size());
    }
    if (t.size() >= 3) {
        const std::string_view code = front ? t.substr(0, 3) : t.substr(t.size() - 3);
        const bool letters = std::all_of(code.begin(), code.end(), isUpper);
        // A code stands apart from the digits or touches them, but is no part of a word.
        const bool apart = t.size() == 3 || !isUpper(front ? t[3] : t[t.size() - 4]);
        if (letters && apart)
            return std::pair(code, size_t(3));
    }
    return std::nullopt;
}

// sign, then digits grouped by three with group or not grouped, then mark and digits.
std::optional<std::string> read(std::string_view t, char mark, char group)
{
    std::string out;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        if (t[0] == '-')
            out += '-';
        t.remove_prefix(1);
    }
    const size_t markAt = t.find(mark);
    std::string_view whole = t.substr(0, markAt);
    const std::string_view fraction =
        markAt == std::string_view::npos ? std::string_view() : t.substr(markAt + 1);
    if (whole.empty() || (markAt != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    if (!std::all_of(fraction.begin(), fraction.end(), isDigit))
        return std::nullopt;
    // Groups, when there are any, start after one to three digits and hold three each.
    const size_t first = std::min(whole.find(group), whole.size());
    if (first == 0 || (first < whole.size() && (first > 3 || (whole.size() - first) % 4 != 0)))
        return std::nullopt;
    for (size_t at = 0; at < whole.size(); ++at) {
        const bool groupHere = at >= first && (at - first) % 4 == 0;
        if (groupHere ? whole[at] != group : !isDigit(whole[at]))
            return std::nullopt;
        if (!groupHere)
            out += whole[at];
    }
    if (!fraction.empty())
        out.append(1, '.').append(fraction);
    return out;
}

bool wholeNumber(const std::string& plain)
{
    const size_t point = plain.find('.');
    return point == std::string::npos || std::all_of(plain.begin() + long(point) + 1, plain.end(),
                                                     [](char c) { return c == '0'; });
}

} // namespace

std::optional<Priced> withoutCurrency(std::string_view cell)
{
    std::string_view t = withoutBlanks(cell);
    Priced p;
    const bool negativeFirst = t.starts_with('-');
    if (negativeFirst)
        t = withoutBlanks(t.substr(1));
    if (const auto c = currencyAt(t, true)) {
        p.currency = c->first;
        t = withoutBlanks(t.substr(c->second));
    }
    if (const auto c = currencyAt(t, false)) {
        if (!p.currency.empty())
            return std::nullopt;
        p.currency = c->first;
        t = withoutBlanks(t.substr(0, t.size() - c->second));
    }
    if (negativeFirst) {
        if (t.starts_with('-') || t.starts_with('+'))
            return std::nullopt;
        // Not `= "-"`: g++ 12 at -O2 warns falsely about it (-Wrestrict).
        p.number.assign(1, '-');
    }
    p.number.append(t);
    return p;
}

Readings readings(std::string_view number, Figure figure)
{
    Readings r{read(number, '.', ','), read(number, ',', '.')};
    if (figure == Figure::Whole) {
        if (r.point && !wholeNumber(*r.point))
            r.point.reset();
        if (r.comma && !wholeNumber(*r.comma))
            r.comma.reset();
    }
    return r;
}

bool hasFraction(std::string_view number, Style style)
{
    const std::optional<std::string> r =
        style == Style::Point ? read(number, '.', ',') : read(number, ',', '.');
    return r && !wholeNumber(*r);
}

void StyleVote::add(const Readings& r)
{
    if (r.onlyPoint())
        ++m_point;
    else if (r.onlyComma())
        ++m_comma;
}

} // namespace CsvNumbers
