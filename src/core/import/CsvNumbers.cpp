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
    // No sign or code begins or ends with a digit: most money is written without one.
    if (!t.empty() && isDigit(front ? t.front() : t.back()))
        return std::nullopt;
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

// sign, then digits grouped by three with group or not grouped, then mark and digits. The plain
// decimal goes to out when one is given; fraction is the digits after the mark.
bool read(std::string_view t, char mark, char group, std::string* out, std::string_view& fraction)
{
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        if (t[0] == '-' && out)
            *out += '-';
        t.remove_prefix(1);
    }
    const size_t markAt = t.find(mark);
    std::string_view whole = t.substr(0, markAt);
    fraction = markAt == std::string_view::npos ? std::string_view() : t.substr(markAt + 1);
    if (whole.empty() || (markAt != std::string_view::npos && fraction.empty()))
        return false;
    if (!std::all_of(fraction.begin(), fraction.end(), isDigit))
        return false;
    // Groups, when there are any, start after one to three digits and hold three each.
    const size_t first = std::min(whole.find(group), whole.size());
    if (first == 0 || (first < whole.size() && (first > 3 || (whole.size() - first) % 4 != 0)))
        return false;
    for (size_t at = 0; at < whole.size(); ++at) {
        const bool groupHere = at >= first && (at - first) % 4 == 0;
        if (groupHere ? whole[at] != group : !isDigit(whole[at]))
            return false;
        if (!groupHere && out)
            *out += whole[at];
    }
    if (!fraction.empty() && out)
        out->append(1, '.').append(fraction);
    return true;
}

char markOf(Style style)
{
    return style == Style::Point ? '.' : ',';
}

char groupOf(Style style)
{
    return style == Style::Point ? ',' : '.';
}

// Reads in the style and holds what the figure may hold; out gets the plain decimal when given.
bool readAs(std::string_view number, Style style, Figure figure, std::string* out)
{
    std::string_view fraction;
    if (!read(number, markOf(style), groupOf(style), out, fraction))
        return false;
    return figure == Figure::Decimal ||
           std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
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

std::optional<std::string> readIn(std::string_view number, Style style, Figure figure)
{
    std::string plain;
    if (!readAs(number, style, figure, &plain))
        return std::nullopt;
    return plain;
}

bool readsIn(std::string_view number, Style style, Figure figure)
{
    return readAs(number, style, figure, nullptr);
}

Readings readings(std::string_view number, Figure figure)
{
    return {readIn(number, Style::Point, figure), readIn(number, Style::Comma, figure)};
}

bool hasFraction(std::string_view number, Style style)
{
    return readsIn(number, style, Figure::Decimal) && !readsIn(number, style, Figure::Whole);
}

void StyleVote::add(const Readings& r)
{
    add(bool(r.point), bool(r.comma));
}

void StyleVote::add(bool point, bool comma)
{
    if (point && !comma)
        ++m_point;
    else if (comma && !point)
        ++m_comma;
}

} // namespace CsvNumbers
