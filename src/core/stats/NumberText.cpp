/*
 * Reads numbers from text and writes them back, rounding on decimal digits instead of on the
 * binary value. toDecimal() splits a double into 15 significant digits and an exponent, and both
 * plain() and roundHalfEven() work on that form. finalForm() chains the two: first round, then
 * write, then add the sign and zero asked for.
 */
#include "core/stats/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace NumberText {

namespace {

// v as 15 significant decimal digits and the power of ten of the first digit.
struct Decimal
{
    bool negative = false;
    std::string digits; // 15 digits, the first non-zero unless v is 0
    int exponent = 0;
};

// 1234.5 gives the digits 123450000000000 and exponent 3. Fifteen digits hide binary noise: 0.1 +
// 0.2 comes out as a clean 3 followed by zeros.
Decimal toDecimal(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", v); // d.ddddddddddddddde+XX
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits += *p;
    }
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return d;
}

double fromText(const std::string& s)
{
    double out = 0;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return out;
}

} // namespace

// Reading stops at the first character that cannot belong to a number, so "12.5%" gives 12.5.
double value(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    std::string s;
    // from_chars takes no leading plus, so that sign is dropped here.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            s += '-';
        ++i;
    }
    // Only ASCII digits, point and exponent characters can belong to the number.
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        const bool part = (c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' ||
                          c == u'+' || c == u'-';
        if (!part)
            break;
        s += char(c);
    }
    const char* begin = s.data();
    const char* end = s.data() + s.size();
    const bool negative = begin != end && *begin == '-';
    if (negative)
        ++begin;
    double out = 0;
    const auto r = std::from_chars(begin, end, out);
    // A text without a number and one beyond the range of double both give 0.
    if (r.ec != std::errc())
        return 0;
    return negative ? -out : out;
}

// Zero before the point is left out: 0.5 becomes ".5". From 1E+15 up and below 0.0001 the exponent
// form is used, so 0.00001 becomes "1E-05".
QString plain(double v)
{
    if (v == 0 || !std::isfinite(v))
        return QStringLiteral("0");
    Decimal d = toDecimal(v);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    const int n = int(d.digits.size());
    std::string out = d.negative ? "-" : "";
    if (d.exponent >= 15 || d.exponent < -4) {
        out += d.digits[0];
        if (n > 1)
            out += '.' + d.digits.substr(1);
        char e[16];
        std::snprintf(e, sizeof e, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        out += e;
    } else if (d.exponent < 0) {
        out += '.' + std::string(size_t(-d.exponent - 1), '0') + d.digits;
    } else if (n <= d.exponent + 1) {
        // 1200 has the digits "12" and exponent 3, so two zeros are added. 12.5 has "125" and
        // exponent 1 and is split after the second digit below.
        out += d.digits + std::string(size_t(d.exponent + 1 - n), '0');
    } else {
        out += d.digits.substr(0, size_t(d.exponent + 1)) + '.' +
               d.digits.substr(size_t(d.exponent + 1));
    }
    return QString::fromLatin1(out);
}

double roundHalfEven(double v, int decimals)
{
    if (v == 0 || !std::isfinite(v))
        return v;
    const Decimal d = toDecimal(v);
    // digits[i] stands for 10^(exponent - i); the last one kept stands for 10^-decimals.
    const int keep = d.exponent + decimals;
    if (keep >= int(d.digits.size()) - 1)
        return v;
    // At -1 the first digit is still the one that decides: 0.006 to 2 decimals becomes 0.01. Below
    // that the value is under a tenth of the last place and can only round to 0.
    if (keep < -1)
        return 0;
    long long whole = 0;
    for (int i = 0; i <= keep; ++i)
        whole = whole * 10 + (d.digits[size_t(i)] - '0');
    const char next = d.digits[size_t(keep + 1)];
    const bool restNonZero = d.digits.find_first_not_of('0', size_t(keep + 2)) != std::string::npos;
    if (next > '5' || (next == '5' && (restNonZero || whole % 2 == 1)))
        ++whole;
    // Reading "268e-2" back gives the double nearest to 2.68, with no error from multiplying by a
    // power of ten.
    std::string text(d.negative ? "-" : "");
    text += std::to_string(whole);
    text += 'e';
    text += std::to_string(-decimals);
    return fromText(text);
}

// The percent sign is only appended; the value is not multiplied by 100. 0.125 with 2 decimals,
// percent and leadingZero gives "0.12%".
QString finalForm(double v, int decimals, bool percent, bool leadingZero)
{
    QString t = plain(roundHalfEven(v, decimals));
    if (percent)
        t += u'%';
    if (leadingZero && t.startsWith(u'.'))
        t.prepend(u'0');
    return t;
}

} // namespace NumberText
