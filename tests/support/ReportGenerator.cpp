/*
 * Writes a made-up keyword report of a given size, as XML or as comma or tab separated text.
 * generateReport numbers the lines and takes them through a fixed chain: identityOf turns a number
 * into campaign, ad group, keyword, type and day, drawFigures adds the amounts, appendRow or
 * appendCsvRow formats them, and ReportOut writes the text in blocks. Identities depend only on
 * the number and the shape, and the figures come from a generator with a fixed seed, so the same
 * arguments give the same file.
 */
#include "support/ReportGenerator.h"

#include <QDate>
#include <QFile>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Names with padding, quotes, markup, ampersands and multi-byte letters, so that escaping gets
// exercised. When more campaigns are wanted than there are names, identityOf reuses them with a
// number added: campaign 12 is "Müller's Schuhe 12".
const char* const kCampaignNames[] = {
    "Müller's Schuhe", "  padded campaign  ", "Shoes & Boots",      "Café \"crème\"",
    "Ærøskøbing sale", "kids campaign",       "<b>bold</b> offers", "Łódź winter",
    "trail running",   "O'Brien & Sons",      "ñandú outdoor",      "summer 2007",
};
// identityOf picks a word with keyword % 10, so the list must not have fewer than ten entries.
const char* const kKeywordWords[] = {"shoes", "boots",   "sandals", "Straße", "café",
                                     "trail", "leather", "O'Neil",  "R&D",    "niño"};
const char* const kKwTypes[] = {"Broad", "Phrase", "Exact"};

// Works byte by byte, which leaves UTF-8 intact because the bytes of a multi-byte letter are all
// 0x80 or above. The apostrophe can stay as it is, since appendAttr puts values in double quotes.
void appendEscaped(std::string& out, const std::string& text)
{
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

struct Identity
{
    std::string campaign, adgroup, keyword, kwType;
    int creativeId = 0;
    int year = 0, month = 0, day = 0;
};

// Reads u as a number with mixed digits: type changes fastest, then keyword, ad group, campaign
// and day. With 2 campaigns, 3 ad groups and 5 keywords a day holds 2 * 3 * 5 * 3 = 90 identities;
// u = 100 is then type 1 (Phrase), keyword 33 % 5 = 3, ad group 6 % 3 = 0, campaign 2 % 2 = 0 and
// day index 1, the 2nd of January. The three sizes must be above zero, as the code divides by
// them.
Identity identityOf(int64_t u, const ReportShape& s)
{
    Identity id;
    const int64_t perDay = int64_t(s.campaigns) * s.adgroups * s.keywords * 3;
    QDate randomDay;
    if (s.randomYears > 0) {
        // A multiplicative step by a prime that divides no factor of the space visits every
        // identity once, in an order with no pattern the import could profit from.
        const QDate first(s.firstYear, 1, 1);
        const int64_t days = first.daysTo(QDate(s.firstYear + s.randomYears, 1, 1));
        const int64_t space = perDay * days;
        // The product is formed in 128 bits, because wrapping at 64 bits before the remainder
        // could send two numbers to the same identity. The sequence starts over after space lines.
        u = int64_t((unsigned __int128)(u + 1) * 2654435761u % (unsigned __int128)space);
        randomDay = first.addDays(u / perDay);
        // What is left is the place within the day, so dayIndex below comes out as 0 and the date
        // made from it is replaced by randomDay at the end.
        u %= perDay;
    }
    const int type = int(u % 3);
    const int keyword = int(u / 3 % s.keywords);
    const int adgroup = int(u / (3 * s.keywords) % s.adgroups);
    const int campaign = int(u / (3 * s.keywords * s.adgroups) % s.campaigns);
    const int64_t dayIndex = u / perDay;
    const int names = int(sizeof(kCampaignNames) / sizeof(*kCampaignNames));
    id.campaign = kCampaignNames[campaign % names];
    if (campaign >= names)
        id.campaign.append(1, ' ').append(std::to_string(campaign));
    id.adgroup = std::string("group ")
                     .append(std::to_string(campaign))
                     .append(1, '-')
                     .append(std::to_string(adgroup));
    id.keyword =
        std::string(kKeywordWords[keyword % 10]).append(1, ' ').append(std::to_string(keyword));
    id.kwType = kKwTypes[type];
    // Campaign 2, ad group 4 gives 1204. Ids are unique only up to 100 ad groups: campaign 0,
    // group 100 would share 1100 with campaign 1, group 0.
    id.creativeId = 1000 + campaign * 100 + adgroup;
    // Consecutive days from 1 January; 28-day months keep the arithmetic simple and valid.
    id.year = s.firstYear + int(dayIndex / (12 * 28));
    // Day index 400, with 12 * 28 = 336 days to a year, falls in the second year: 400 / 28 = 14
    // and 14 % 12 + 1 = month 3, then 400 % 28 + 1 = day 9.
    id.month = int(dayIndex / 28 % 12) + 1;
    id.day = int(dayIndex % 28) + 1;
    if (randomDay.isValid()) {
        id.year = randomDay.year();
        id.month = randomDay.month();
        id.day = randomDay.day();
    }
    return id;
}

void appendAttr(std::string& out, const char* name, const std::string& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

// The figures of one line, drawn once and written in either layout. Money is in whole cents,
// as today's downloads write it, so both layouts hold the same amounts.
struct Figures
{
    int imps = 0, clicks = 0, conv = 0;
    // In millionths of the currency unit, the scale that money expects: 10'000 is one cent.
    long long cpc = 0, cost = 0, convCost = 0, budget = 0;
    int ctrBasisPoints = 0;
    char pos[16] = {}, value[32] = {};
};

// Later figures depend on earlier ones: without impressions there are no clicks, and without
// clicks price, cost and conversions are 0, which also keeps the divisions off zero. The number of
// rng calls varies with the values, so adding or moving a draw changes the lines that follow.
Figures drawFigures(std::mt19937& rng)
{
    Figures f;
    f.imps = int(rng() % 5000);
    f.clicks = f.imps ? int(rng() % (f.imps / 20 + 1)) : 0;
    // Cuts to whole cents: 50'000 + 123'456 = 173'456 becomes 170'000. The lowest price is 50'000,
    // so a line with clicks has a cost above zero.
    f.cpc = f.clicks ? (50'000 + rng() % 2'000'000) / 10'000 * 10'000 : 0;
    f.conv = f.clicks ? int(rng() % (f.clicks / 10 + 1)) : 0;
    f.cost = f.cpc * f.clicks;
    f.convCost = f.conv ? f.cost / f.conv / 10'000 * 10'000 : 0;
    f.ctrBasisPoints = f.imps ? int(int64_t(f.clicks) * 10'000 / f.imps) : 0;
    // A keyword shown too rarely has no position; the report then writes 0.
    std::snprintf(f.pos, sizeof f.pos, "%.1f", f.imps < 250 ? 0.0 : 1.0 + rng() % 90 / 10.0);
    std::snprintf(f.value, sizeof f.value, "%.2f", f.conv * 25.37);
    f.budget = 40'000'000 + rng() % 4 * 10'000'000;
    return f;
}

// The eighth keyword of an ad group is on the content network too.
bool isContent(const Identity& id)
{
    // Uses the identity alone, so a repeat and both layouts agree on the network. 1000 and
    // campaign * 100 divide by 5, so the first test takes ad groups 4, 9, 14 and so on; the second
    // takes the keywords numbered 7, 17, 27.
    return id.creativeId % 5 == 4 || id.keyword.back() == '7';
}

void appendRow(std::string& out, const Identity& id, bool repeat, const Figures& f)
{
    char date[16], ctr[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", id.year, id.month, id.day);
    std::snprintf(ctr, sizeof ctr, "%d.%04d", f.ctrBasisPoints / 10'000, f.ctrBasisPoints % 10'000);
    const std::string campaign = repeat ? " " + id.campaign + " " : id.campaign;
    out += "<row";
    appendAttr(out, "campaign", campaign);
    appendAttr(out, "adgroup", id.adgroup);
    appendAttr(out, "keyword", id.keyword);
    appendAttr(out, "kwType", id.kwType);
    // The network belongs to the identity: a repeat keeps it, in other letter case.
    const bool content = isContent(id);
    appendAttr(out, "adwordsType",
               content ? (repeat ? "content only" : "Content Only")
                       : (repeat ? "SEARCH ONLY" : "Search Only"));
    appendAttr(out, "date", date);
    appendAttr(out, "imps", std::to_string(f.imps));
    appendAttr(out, "clicks", std::to_string(f.clicks));
    appendAttr(out, "ctr", ctr);
    appendAttr(out, "cpc", std::to_string(f.cpc));
    appendAttr(out, "cost", std::to_string(f.cost));
    appendAttr(out, "pos", f.pos);
    appendAttr(out, "conv", std::to_string(f.conv));
    appendAttr(out, "convCost", std::to_string(f.convCost));
    appendAttr(out, "convValue", f.value);
    appendAttr(out, "transactions", std::to_string(f.conv / 2));
    appendAttr(out, "maxCpc", std::to_string(f.cpc + 250'000));
    appendAttr(out, "maxContentCpc", std::to_string(f.clicks % 3 ? f.cpc / 2 : 0));
    // The campaign's budget of the day, written on each of its lines; it changes during a day.
    appendAttr(out, "budget", std::to_string(f.budget));
    appendAttr(out, "creativeid", std::to_string(id.creativeId));
    appendAttr(out, "headline", "Buy " + id.keyword + " now");
    appendAttr(out, "desc1", "Free shipping & returns");
    appendAttr(out, "desc2", "Order today, it's easy");
    appendAttr(out, "creativeVisUrl", "www.example.com");
    appendAttr(out, "creativeDestUrl",
               "http://www.example.com/?c=" + std::to_string(id.creativeId) + "&g=landing");
    appendAttr(out, "kwDestUrl", "");
    appendAttr(out, "kwStatus", "Active");
    appendAttr(out, "agStatus", "Enabled");
    appendAttr(out, "campStatus", "Active");
    appendAttr(out, "creativeStatus", "Active");
    appendAttr(out, "keywordMinCpc", "50000");
    appendAttr(out, "leads", std::to_string(f.conv));
    appendAttr(out, "pageviews", std::to_string(f.clicks * 3));
    appendAttr(out, "purchases", std::to_string(f.conv / 3));
    out += "/>\n";
}

// In the order of the cells in appendCsvRow; a column added here needs its cell there. The names
// are written without quoting, so they must not contain a separator.
const char* const kCsvHeaders[] = {"Campaign",
                                   "Ad group",
                                   "Keyword",
                                   "Match type",
                                   "Day",
                                   "Network (with search partners)",
                                   "Device",
                                   "Impr.",
                                   "Clicks",
                                   "CTR",
                                   "Avg. CPC",
                                   "Cost",
                                   "Avg. position",
                                   "Conversions",
                                   "Cost / conv.",
                                   "Conv. value",
                                   "Transactions",
                                   "Max. CPC",
                                   "Budget",
                                   "First page bid est.",
                                   "Keyword status",
                                   "Ad group status",
                                   "Campaign status",
                                   "Currency code"};

// Quotes on a comma or a tab whichever separator is in use, so 1,234 is quoted in the tab layout
// too. A quote inside is doubled: the phrase keyword "shoes 0", which carries its own quotes,
// becomes """shoes 0""".
void appendCsvCell(std::string& out, const std::string& text, char sep)
{
    if (text.find_first_of("\"\r\n\t,") == std::string::npos &&
        text.find(sep) == std::string::npos) {
        out += text;
    } else {
        out += '"';
        for (const char c : text) {
            if (c == '"')
                out += '"';
            out += c;
        }
        out += '"';
    }
}

std::string grouped(long long n)
{
    std::string digits = std::to_string(n);
    // Goes from the right, so the places still to come do not shift: 1234567 becomes 1234,567 and
    // then 1,234,567. A minus sign would count as a digit, so n must not be negative.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(size_t(i), 1, ',');
    return digits;
}

std::string money(long long millionths)
{
    char text[32];
    // Cuts off what is below a cent: 1'735'000 gives 1.73.
    std::snprintf(text, sizeof text, "%lld.%02lld", millionths / 1'000'000,
                  millionths % 1'000'000 / 10'000);
    return text;
}

void appendCsvRow(std::string& out, const Identity& id, const Figures& f, char sep)
{
    char date[16], ctr[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", id.year, id.month, id.day);
    // Here the rate is a percentage: 160 basis points give 1.60%, where appendRow writes 0.0160.
    std::snprintf(ctr, sizeof ctr, "%d.%02d%%", f.ctrBasisPoints / 100, f.ctrBasisPoints % 100);
    // The match type also shows in the keyword, with brackets for exact and quotes for phrase. The
    // test depends on letter case, which holds because repeats, whose type is in capitals, do not
    // reach this function.
    const std::string keyword = id.kwType == "Exact"    ? "[" + id.keyword + "]"
                                : id.kwType == "Phrase" ? "\"" + id.keyword + "\""
                                                        : id.keyword;
    // Without conversions the cost per conversion is a dash text, not a number, and impressions
    // from 1,000 up carry a separator that forces quoting. The budget is a fixed 70.00 here, not
    // the drawn one.
    const std::string cells[] = {id.campaign,
                                 id.adgroup,
                                 keyword,
                                 id.kwType + " match",
                                 date,
                                 isContent(id) ? "Display Network" : "Google search",
                                 "Computers",
                                 grouped(f.imps),
                                 std::to_string(f.clicks),
                                 ctr,
                                 money(f.cpc),
                                 money(f.cost),
                                 f.pos,
                                 grouped(f.conv) + ".00",
                                 f.conv ? money(f.convCost) : " --",
                                 f.value,
                                 std::to_string(f.conv / 2),
                                 money(f.cpc + 250'000),
                                 money(70'000'000),
                                 money(50'000),
                                 "Enabled",
                                 "Enabled",
                                 "Enabled",
                                 "EUR"};
    bool first = true;
    for (const std::string& c : cells) {
        if (!first)
            out += sep;
        first = false;
        appendCsvCell(out, c, sep);
    }
    out += '\n';
}

// The same names in the same order as the attributes appendRow writes, so the header describes the
// rows; change both together.
const char* const kColumnNames[] = {"campaign",
                                    "adgroup",
                                    "keyword",
                                    "kwType",
                                    "adwordsType",
                                    "date",
                                    "imps",
                                    "clicks",
                                    "ctr",
                                    "cpc",
                                    "cost",
                                    "pos",
                                    "conv",
                                    "convCost",
                                    "convValue",
                                    "transactions",
                                    "maxCpc",
                                    "maxContentCpc",
                                    "budget",
                                    "creativeid",
                                    "headline",
                                    "desc1",
                                    "desc2",
                                    "creativeVisUrl",
                                    "creativeDestUrl",
                                    "kwDestUrl",
                                    "kwStatus",
                                    "agStatus",
                                    "campStatus",
                                    "creativeStatus",
                                    "keywordMinCpc",
                                    "leads",
                                    "pageviews",
                                    "purchases"};

// Writes text in the file's encoding: UTF-8 as it is, UTF-16 little endian converted.
class ReportOut
{
public:
    ReportOut(std::FILE* f, bool utf16) : m_file(f), m_utf16(utf16) {}
    std::string text;

    // Waits for 1 MiB of text unless always is set. The text must end on a whole character, since
    // the UTF-16 path converts each block by itself and a letter cut in two would be lost;
    // generateReport flushes between rows.
    void flush(bool always)
    {
        if (!always && text.size() < (1 << 20))
            return;
        if (m_utf16) {
            const QString s = QString::fromUtf8(text.data(), qsizetype(text.size()));
            const size_t bytes = size_t(s.size()) * 2;
            std::vector<unsigned char> le(bytes);
            for (qsizetype i = 0; i < s.size(); ++i) {
                le[size_t(i) * 2] = uchar(s[i].unicode() & 0xFF);
                le[size_t(i) * 2 + 1] = uchar(s[i].unicode() >> 8);
            }
            written += int64_t(std::fwrite(le.data(), 1, bytes, m_file));
        } else {
            written += int64_t(std::fwrite(text.data(), 1, text.size(), m_file));
        }
        text.clear();
    }

    int64_t written = 0;

private:
    std::FILE* m_file;
    bool m_utf16;
};

} // namespace

GeneratedReport generateReport(const QString& path, const ReportShape& s, ReportLayout layout)
{
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return {};
    const bool csv = layout != ReportLayout::Xml;
    const char sep = layout == ReportLayout::CsvUtf16 ? '\t' : ',';
    ReportOut out(f, layout == ReportLayout::CsvUtf16);
    // The byte order mark goes straight to the file, ahead of the buffered text, and is counted by
    // hand.
    if (layout == ReportLayout::CsvUtf16)
        out.written += int64_t(std::fwrite("\xFF\xFE", 1, 2, f));
    if (csv) {
        out.text = "Search keyword report\n\"All time\"\n";
        bool first = true;
        for (const char* h : kCsvHeaders) {
            if (!first)
                out.text += sep;
            first = false;
            out.text += h;
        }
        out.text += '\n';
    } else {
        out.text = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<report>\n<table>\n<columns>\n";
        for (const char* name : kColumnNames)
            out.text += std::string("<column name=\"") + name + "\" display=\"" + name + "\"/>\n";
        out.text += "</columns>\n<rows>\n";
    }
    std::mt19937 rng(20070305);
    GeneratedReport g;
    for (int64_t n = 0; n < s.lines; ++n) {
        const bool repeat =
            s.repeatEvery > 0 && g.uniqueLines > 0 && n % s.repeatEvery == s.repeatEvery - 1;
        // A repeat takes a line written a little earlier, in other letter case and with blanks.
        Identity id = identityOf(
            s.firstLine + (repeat ? g.uniqueLines - 1 - (n % 7) % g.uniqueLines : g.uniqueLines),
            s);
        if (repeat) {
            for (char& c : id.kwType)
                c = char(std::toupper(static_cast<unsigned char>(c)));
        } else {
            ++g.uniqueLines;
        }
        // Drawn for repeats too, even where CSV drops them, so the random sequence keeps step and
        // a line has the same figures in each layout.
        const Figures figures = drawFigures(rng);
        // A CSV download holds each line once: the lines the XML repeats are never stored.
        if (!csv)
            appendRow(out.text, id, repeat, figures);
        else if (!repeat)
            appendCsvRow(out.text, id, figures, sep);
        out.flush(false);
    }
    if (csv)
        out.text += std::string("Total: Account") + sep + "\n";
    else
        out.text += "</rows>\n</table>\n<totals>\n<grandtotal/>\n</totals>\n</report>\n";
    out.flush(true);
    g.bytes = out.written;
    g.lines = csv ? g.uniqueLines : s.lines;
    // fclose writes what is still buffered, so a full disk may show only here; the result is then
    // empty, as when the file cannot be opened.
    if (std::fclose(f) != 0)
        return {};
    return g;
}
