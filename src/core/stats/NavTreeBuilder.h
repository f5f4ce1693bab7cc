#pragma once

#include "core/stats/NavTree.h"

#include <QByteArray>

#include <map>
#include <set>

#include <functional>
#include <string_view>

class SqlStatement;

// A complete tree gathered from rows of names in any order: campaign, ad group, keyword and
// match type as stored (with or without blanks around them), optionally followed by four
// columns that are 1 where a spelling of that name carried blanks. A NULL keyword adds the ad
// group alone. Names equal after trimming, ignoring letter case, make one node.
class NavTreeBuilder
{
public:
    // How many names of a row to add (0 to 4), given its four names as stored.
    using Depth = std::function<int(const std::string_view (&names)[4])>;

    // Adds every row; with depth, only its first names, and stops before the row past limit.
    // A row added in part, or not at all, still marks the names it spells with blanks as
    // padded. Returns the rows added.
    int64_t addRows(SqlStatement& rows, const Depth& depth = {}, int64_t limit = -1);
    NavTree tree(const QString& rootText) const;
    // Whether a row was left out for the limit.
    bool leftOut() const { return m_leftOut; }

private:
    struct Named
    {
        QString text;
        bool padded = false;
    };
    struct KeywordEntry : Named
    {
        std::map<QByteArray, Named> types;
    };
    struct AdgroupEntry : Named
    {
        std::map<QByteArray, KeywordEntry> keywords;
    };
    struct CampaignEntry : Named
    {
        std::map<QByteArray, AdgroupEntry> adgroups;
    };

    void notePadded(const std::string_view (&names)[4], const bool (&blanks)[4]);
    bool isPadded(const QByteArray& path) const { return m_paddedPaths.count(path) > 0; }

    std::map<QByteArray, CampaignEntry> m_campaigns;
    // The case-blind paths ("c", "c\0a", ...) of names some row spells with blanks.
    std::set<QByteArray> m_paddedPaths;
    bool m_leftOut = false;
};
