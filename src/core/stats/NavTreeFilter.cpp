#include "core/stats/NavTreeFilter.h"

#include "core/db/PeriodLines.h"
#include "core/db/Rollups.h"
#include "core/db/SqlStatement.h"
#include "core/stats/NavTreeBuilder.h"

#include <SQLiteCpp/Exception.h>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

std::vector<bool> nodesShown(const NavTree& tree, QStringView typed)
{
    const QStringView text = typed.trimmed();
    std::vector<bool> shown(size_t(tree.size()), text.isEmpty());
    if (text.isEmpty() || shown.empty())
        return shown;
    // A child is always added after its parent, so one backward pass carries every match up.
    for (int i = tree.size() - 1; i > 0; --i) {
        const NavNode& n = tree.node(i);
        if (!shown[size_t(i)] && n.text.contains(text, Qt::CaseInsensitive))
            shown[size_t(i)] = true;
        if (shown[size_t(i)])
            shown[size_t(n.parent)] = true;
    }
    shown[0] = true;
    return shown;
}

namespace {

// A LIKE pattern that finds text anywhere, its own wildcards taken literally.
QString likePattern(const QString& text)
{
    QString p = u"%"_s;
    for (QChar ch : text) {
        if (ch == u'\\' || ch == u'%' || ch == u'_')
            p += u'\\';
        p += ch;
    }
    return p + u'%';
}

std::string likeConditions(const char* const (&columns)[4], int patterns)
{
    std::string where;
    for (const char* column : columns) {
        for (int i = 1; i <= patterns; ++i)
            where += std::string(where.empty() ? "" : " OR ") + column + " LIKE ?" +
                     std::to_string(i) + " ESCAPE '\\'";
    }
    return where;
}

bool containsText(std::string_view name, const QString& text)
{
    return trimBlanks(QString::fromUtf8(name.data(), qsizetype(name.size())))
        .contains(text, Qt::CaseInsensitive);
}

} // namespace

Result<NavSearch> searchNavTree(SQLite::Database& db, const QString& rootText, QStringView typed,
                                int64_t limit)
{
    using Found = Result<NavSearch>;
    const QString text = typed.trimmed().toString();
    NavSearch found;
    try {
        // While the sums are rebuilt the tree is read whole anyway; nodesShown then prunes it.
        if (text.isEmpty() || !Rollups::current(db)) {
            auto tree = openNavTree(db, rootText);
            if (!tree)
                return Found::failure(tree.error());
            found.tree = tree.take();
            return Found::success(std::move(found));
        }
        // LIKE folds ASCII letters only: other letters are looked for in both cases.
        const bool ascii = std::ranges::all_of(text, [](QChar ch) { return ch.unicode() < 128; });
        const QStringList patterns =
            ascii ? QStringList{likePattern(text)}
                  : QStringList{likePattern(text.toLower()), likePattern(text.toUpper())};
        const int n = int(patterns.size());
        // A row gives its names down to the last one that holds the text.
        const auto depth = [&text](const std::string_view(&names)[4]) {
            int d = 0;
            for (int i = 0; i < 4; ++i) {
                if (containsText(names[i], text))
                    d = i + 1;
            }
            return d;
        };
        static const char* const sums[] = {"campaign", "adgroup", "keyword", "kwType"};
        static const char* const lines[] = {"TRIM(Campaign)", "TRIM(Adgroup)", "TRIM(KeyWord)",
                                            "TRIM(kwType)"};
        NavTreeBuilder builder;
        const std::string columns = "SELECT campaign, adgroup, keyword, kwType, campaignPadded, "
                                    "adgroupPadded, keywordPadded, kwTypePadded FROM "
                                    "tblRollupKeywords WHERE ";
        const std::string blanks =
            "campaignPadded OR adgroupPadded OR keywordPadded OR kwTypePadded";
        const auto none = [](const std::string_view(&)[4]) { return 0; };
        // The names spelled with blanks come along, so that every node found is marked padded;
        // a search that stops at its limit reads them on their own.
        SqlStatement q(db, columns + likeConditions(sums, n) + " OR " + blanks);
        q.bind(1, patterns);
        int64_t added = builder.addRows(q, depth, limit);
        if (builder.leftOut()) {
            SqlStatement b(db, columns + blanks);
            builder.addRows(b, none);
        }
        const bool periods = PeriodLines::any(db);
        if (periods) {
            SqlStatement p(db, "SELECT Campaign, Adgroup, KeyWord, kwType FROM tblGooglePeriods "
                               "WHERE length(Campaign) <> length(TRIM(Campaign)) OR "
                               "length(Adgroup) <> length(TRIM(Adgroup)) OR length(KeyWord) <> "
                               "length(TRIM(KeyWord)) OR length(kwType) <> length(TRIM(kwType))");
            builder.addRows(p, none);
            SqlStatement m(db, "SELECT Campaign, Adgroup, KeyWord, kwType FROM tblGooglePeriods "
                               "WHERE " +
                                   likeConditions(lines, n));
            m.bind(1, patterns);
            added += builder.addRows(m, depth, limit - added);
        }
        // Every ad group has both sides: a text in their captions finds every ad group.
        if (QStringView(u"Search keywords").contains(text, Qt::CaseInsensitive) ||
            QStringView(u"Content").contains(text, Qt::CaseInsensitive)) {
            SqlStatement a(db, "SELECT campaign, adgroup, NULL, NULL, MAX(campaignPadded), "
                               "MAX(adgroupPadded), 0, 0 FROM tblRollupKeywords "
                               "GROUP BY campaign, adgroup");
            added += builder.addRows(a, {}, limit - added);
            if (periods) {
                SqlStatement p(db, "SELECT Campaign, Adgroup, NULL, NULL FROM tblGooglePeriods");
                added += builder.addRows(p, {}, limit - added);
            }
        }
        found.complete = !builder.leftOut();
        found.tree = builder.tree(rootText);
    } catch (const SQLite::Exception& e) {
        return Found::failure(u"The navigation tree could not be searched: "_s +
                              QString::fromUtf8(e.what()));
    }
    return Found::success(std::move(found));
}
