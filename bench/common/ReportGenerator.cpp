/*
 * Writes an XML report of advertising lines whose content follows from the requested shape and a
 * fixed random seed. Each line number is turned into an identity (names, match type, day), and the
 * row is then completed with random figures. Because an identity can be recomputed from its
 * number, an earlier line can be repeated without keeping any lines in memory. The text gathers in
 * one buffer that is written out in blocks, so memory use does not grow with the report.
 */
#include "ReportGenerator.h"

#include <QDate>
#include <QFile>

#include <cstdio>
#include <random>
#include <string>

namespace {

// The names mix outer blanks, quotes, markup characters and letters beyond ASCII, so a reader of
// the report meets escapes and UTF-8 in ordinary data.
const char* const kCampaignNames[] = {
    "Müller's Schuhe", "  padded campaign  ", "Shoes & Boots",      "Café \"crème\"",
    "Ærøskøbing sale", "kids campaign",       "<b>bold</b> offers", "Łódź winter",
    "trail running",   "O'Brien & Sons",      "ñandú outdoor",      "summer 2007",
};
const char* const kKeywordWords[] = {"shoes", "boots",   "sandals", "Straße", "café",
                                     "trail", "leather", "O'Neil",  "R&D",    "niño"};
const char* const kKwTypes[] = {"Broad", "Phrase", "Exact"};

// Replaces the characters that could end the attribute or start markup: Shoes & Boots becomes
// Shoes &amp; Boots. An apostrophe may stay because values stand in double quotes. Bytes of
// multi-byte UTF-8 letters never equal these ASCII characters, so going byte by byte is enough.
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

// What a repeated line shares with its first appearance; the clicks, costs and other figures are
// not part of it.
struct Identity
{
    std::string campaign, adgroup, keyword, kwType;
    int creativeId = 0;
    int year = 0, month = 0, day = 0;
};

// Depends on nothing but its arguments, so the same number gives the same identity on each call.
// generateReport needs this to repeat a line.
Identity identityOf(int64_t u, const ReportShape& s)
{
    Identity id;
    // The cast comes first so that the whole product is computed in 64 bits.
    const int64_t perDay = int64_t(s.campaigns) * s.adgroups * s.keywords * 3;
    QDate randomDay;
    if (s.randomYears > 0) {
        // A multiplicative step by a prime that divides no factor of the space visits every
        // identity once, in an order with no pattern the import could profit from.
        const QDate first(s.firstYear, 1, 1);
        const int64_t days = first.daysTo(QDate(s.firstYear + s.randomYears, 1, 1));
        const int64_t space = perDay * days;
        // The product can pass the 64-bit range once u reaches a few billion, hence the 128-bit
        // step. The remainder lies between 0 and space - 1, and the sequence starts over after
        // space numbers.
        u = int64_t((unsigned __int128)(u + 1) * 2654435761u % (unsigned __int128)space);
        // The quotient picks the day and the remainder the identity within that day. The day has
        // to be taken first, because the next line overwrites u.
        randomDay = first.addDays(u / perDay);
        u %= perDay;
    }
    // Match type changes fastest, then keyword, ad group, campaign and day. With 50 campaigns, 20
    // ad groups and 1,570 keywords, u = 1,000,000 gives type 1 (Phrase), keyword 493, ad group 12,
    // campaign 10 and day 0.
    const int type = int(u % 3);
    const int keyword = int(u / 3 % s.keywords);
    const int adgroup = int(u / (3 * s.keywords) % s.adgroups);
    const int campaign = int(u / (3 * s.keywords * s.adgroups) % s.campaigns);
    const int64_t dayIndex = u / perDay;
    const int names = int(sizeof(kCampaignNames) / sizeof(*kCampaignNames));
    id.campaign = kCampaignNames[campaign % names];
    // Past the end of the table the names start again, and the number keeps them distinct:
    // campaign 12 becomes Müller's Schuhe 12.
    if (campaign >= names)
        id.campaign.append(1, ' ').append(std::to_string(campaign));
    id.adgroup = std::string("group ")
                     .append(std::to_string(campaign))
                     .append(1, '-')
                     .append(std::to_string(adgroup));
    // The 10 is the length of kKeywordWords and has to change with it. The number makes the
    // keyword unique within its ad group: keyword 493 is Straße 493.
    id.keyword =
        std::string(kKeywordWords[keyword % 10]).append(1, ' ').append(std::to_string(keyword));
    id.kwType = kKwTypes[type];
    // Distinct for each ad group as long as a campaign has no more than 100 of them.
    id.creativeId = 1000 + campaign * 100 + adgroup;
    // Consecutive days from 1 January; 28-day months keep the arithmetic simple and valid.
    id.year = s.firstYear + int(dayIndex / (12 * 28));
    // Day index 30 becomes month 2, day 3; index 336 is 1 January of the next year.
    id.month = int(dayIndex / 28 % 12) + 1;
    id.day = int(dayIndex % 28) + 1;
    // The date stays invalid unless random years were asked for. In that case u is already below
    // perDay, so the date computed above is merely 1 January and is replaced here.
    if (randomDay.isValid()) {
        id.year = randomDay.year();
        id.month = randomDay.month();
        id.day = randomDay.day();
    }
    return id;
}

// The leading blank separates the attribute from whatever precedes it. Only the value is escaped,
// so the name must be plain XML.
void appendAttr(std::string& out, const char* name, const std::string& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

// A repeat draws new figures, so it matches the earlier line in identity but not in its numbers.
// How many values are drawn depends on earlier results, so adding or moving a draw changes the
// rows that follow.
void appendRow(std::string& out, const Identity& id, bool repeat, std::mt19937& rng)
{
    const int imps = int(rng() % 5000);
    // 4,999 impressions allow 0 to 249 clicks. Without impressions there are no clicks, and
    // without clicks neither price nor conversions.
    const int clicks = imps ? int(rng() % (imps / 20 + 1)) : 0;
    const long long cpc = clicks ? 50'000 + rng() % 2'000'000 : 0;
    const int conv = clicks ? int(rng() % (clicks / 10 + 1)) : 0;
    char date[16], ctr[32], pos[16], value[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", id.year, id.month, id.day);
    std::snprintf(ctr, sizeof ctr, "%.6f", imps ? double(clicks) / imps : 0.0);
    // A keyword shown too rarely has no position; the report then writes 0.
    std::snprintf(pos, sizeof pos, "%.1f", imps < 250 ? 0.0 : 1.0 + rng() % 90 / 10.0);
    std::snprintf(value, sizeof value, "%.2f", conv * 25.37);
    const std::string campaign = repeat ? " " + id.campaign + " " : id.campaign;
    out += "<row";
    appendAttr(out, "campaign", campaign);
    appendAttr(out, "adgroup", id.adgroup);
    appendAttr(out, "keyword", id.keyword);
    appendAttr(out, "kwType", id.kwType);
    // The network belongs to the identity: a repeat keeps it, in other letter case.
    // The eighth keyword of an ad group is on the content network too.
    const bool content = id.creativeId % 5 == 4 || id.keyword.back() == '7';
    // As 1000 and 100 are multiples of five, creativeId % 5 equals the ad group's number % 5. Ad
    // groups 4, 9, 14 are therefore content throughout, and elsewhere keywords 7, 17, 27 are.
    appendAttr(out, "adwordsType",
               content ? (repeat ? "content only" : "Content Only")
                       : (repeat ? "SEARCH ONLY" : "Search Only"));
    appendAttr(out, "date", date);
    appendAttr(out, "imps", std::to_string(imps));
    appendAttr(out, "clicks", std::to_string(clicks));
    appendAttr(out, "ctr", ctr);
    appendAttr(out, "cpc", std::to_string(cpc));
    appendAttr(out, "cost", std::to_string(cpc * clicks));
    appendAttr(out, "pos", pos);
    appendAttr(out, "conv", std::to_string(conv));
    // Whole-number division that drops the fraction; the test avoids dividing by zero conversions.
    appendAttr(out, "convCost", std::to_string(conv ? cpc * clicks / conv : 0));
    appendAttr(out, "convValue", value);
    appendAttr(out, "transactions", std::to_string(conv / 2));
    appendAttr(out, "maxCpc", std::to_string(cpc + 250'000));
    appendAttr(out, "maxContentCpc", std::to_string(clicks % 3 ? cpc / 2 : 0));
    // The campaign's budget of the day, written on each of its lines; it changes during a day.
    appendAttr(out, "budget", std::to_string(40'000'000 + rng() % 4 * 10'000'000));
    appendAttr(out, "creativeid", std::to_string(id.creativeId));
    // Built from the unescaped keyword, since appendAttr escapes the whole value once: keyword 8
    // is written as Buy R&amp;D 8 now.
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
    appendAttr(out, "leads", std::to_string(conv));
    appendAttr(out, "pageviews", std::to_string(clicks * 3));
    appendAttr(out, "purchases", std::to_string(conv / 3));
    out += "/>\n";
}

// The same names in the same order as the attributes appendRow writes. An attribute added there
// needs an entry here, or the header will not declare it.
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

} // namespace

// Returns an empty result when the file cannot be opened or closed. Callers in the benchmarks
// detect this by comparing the line count.
GeneratedReport generateReport(const QString& path, const ReportShape& s)
{
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return {};
    std::string out = "<?xml version=\"1.0\" standalone=\"yes\"?>\n<report>\n<table>\n<columns>\n";
    for (const char* name : kColumnNames)
        out += std::string("<column name=\"") + name + "\" display=\"" + name + "\"/>\n";
    out += "</columns>\n<rows>\n";
    std::mt19937 rng(20070305);
    GeneratedReport g;
    for (int64_t n = 0; n < s.lines; ++n) {
        // With repeatEvery = 10, line n = 9 repeats: nine unique lines exist, so it takes number 9
        // - 1 - 9 % 7 = 6. The test on uniqueLines keeps the first line from being a repeat and
        // the modulo from dividing by zero. Unique lines are numbered by their own counter, so
        // repeats leave no gaps.
        const bool repeat =
            s.repeatEvery > 0 && g.uniqueLines > 0 && n % s.repeatEvery == s.repeatEvery - 1;
        // A repeat takes a line written a little earlier, in other letter case and with blanks.
        Identity id = identityOf(
            s.firstLine + (repeat ? g.uniqueLines - 1 - (n % 7) % g.uniqueLines : g.uniqueLines),
            s);
        // Only the match type is changed here; appendRow adds the blanks around the campaign and
        // changes the case of the network. The cast matters because toupper is undefined for
        // negative char values.
        if (repeat) {
            for (char& c : id.kwType)
                c = char(std::toupper(static_cast<unsigned char>(c)));
        } else {
            ++g.uniqueLines;
        }
        appendRow(out, id, repeat, rng);
        // Writes once more than 1 MiB has gathered. The bytes counted are those fwrite reports as
        // written.
        if (out.size() > (1 << 20)) {
            g.bytes += int64_t(std::fwrite(out.data(), 1, out.size(), f));
            out.clear();
        }
    }
    out += "</rows>\n</table>\n<totals>\n<grandtotal/>\n</totals>\n</report>\n";
    g.bytes += int64_t(std::fwrite(out.data(), 1, out.size(), f));
    // Counts repeats too, so lines - uniqueLines is the number of repeated lines.
    g.lines = s.lines;
    // Closing flushes what the C library still buffers, so a full disk may show up only here; the
    // counts are then discarded.
    if (std::fclose(f) != 0)
        return {};
    return g;
}
