#include "core/stats/NavTree.h"

#include "core/db/PeriodLines.h"
#include "core/db/Rollups.h"
#include "core/db/SqlStatement.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// A value as it sorts and merges: trimmed, ASCII letters folded, as UTF-8.
QByteArray sortKey(const QString& trimmed)
{
    QByteArray k = trimmed.toUtf8();
    for (char& ch : k) {
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    }
    return k;
}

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

template <typename Entry> Entry& entryFor(std::map<QByteArray, Entry>& map, const char* raw)
{
    const QString rawText = QString::fromUtf8(raw);
    const QString trimmed = trimBlanks(rawText);
    Entry& e = map[sortKey(trimmed)];
    if (e.text.isNull())
        e.text = trimmed.isNull() ? u""_s : trimmed;
    e.padded = e.padded || trimmed.size() != rawText.size();
    return e;
}

NodeFilter padded(NodeFilter f, bool isPadded)
{
    f.paddedValues = f.paddedValues || isPadded;
    return f;
}

} // namespace

int nocaseCompare(const QByteArray& a, const QByteArray& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        auto fold = [](char ch) {
            const auto u = static_cast<unsigned char>(ch);
            return u >= 'A' && u <= 'Z' ? u - 'A' + 'a' : u;
        };
        const int d = int(fold(a[i])) - int(fold(b[i]));
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool nocaseLess(const QString& a, const QString& b)
{
    return nocaseCompare(a.toUtf8(), b.toUtf8()) < 0;
}

NavTree::NavTree(const QString& rootText)
{
    NavNode root;
    root.filter = NodeFilter::root();
    root.key = root.filter.key();
    root.text = rootText;
    m_nodes.push_back(std::move(root));
}

int NavTree::find(const QString& key) const
{
    for (int i = 0; i < size(); ++i) {
        if (m_nodes[size_t(i)].key == key)
            return i;
    }
    return -1;
}

int NavTree::add(int parent, QString text, NodeFilter filter)
{
    const int index = append(parent, std::move(text), std::move(filter));
    NavNode& up = m_nodes[size_t(parent)];
    m_nodes[size_t(index)].row = int(up.children.size());
    up.children.push_back(index);
    return index;
}

int NavTree::append(int parent, QString text, NodeFilter filter)
{
    NavNode n;
    // A child's path repeats its parent's, so the key grows from the parent's key.
    if (parent == 0) {
        n.key = filter.key();
    } else {
        const QString& up = m_nodes[size_t(parent)].key;
        // The longest step is " > KeywordType: '" and the value with its closing quote.
        const QString& value = filter.level == 1   ? filter.campaign
                               : filter.level == 2 ? filter.adgroup
                               : filter.level == 4 ? filter.keyword
                                                   : filter.kwType;
        n.key.reserve(up.size() + value.size() + 20);
        n.key.append(QChar(u'0' + filter.level)).append(QStringView(up).mid(1));
        filter.appendPathStep(n.key);
    }
    n.text = std::move(text);
    n.filter = std::move(filter);
    n.parent = parent;
    const int index = size();
    m_nodes.push_back(std::move(n));
    return index;
}

void NavTree::linkChildren()
{
    std::vector<int> counts(m_nodes.size(), 0);
    for (size_t i = 1; i < m_nodes.size(); ++i)
        ++counts[size_t(m_nodes[i].parent)];
    // A parent comes before its children, so its list is sized before the first one joins it.
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        NavNode& n = m_nodes[i];
        n.children.clear();
        n.children.reserve(size_t(counts[i]));
        if (i == 0)
            continue;
        std::vector<int>& siblings = m_nodes[size_t(n.parent)].children;
        n.row = int(siblings.size());
        siblings.push_back(int(i));
    }
}

void NavTree::setPaddedValues(int node)
{
    m_nodes[size_t(node)].filter.paddedValues = true;
}

namespace {

bool sameName(const char* a, const char* b)
{
    // Sorted rows mostly repeat the last name byte for byte.
    if (std::strcmp(a, b) == 0)
        return true;
    return nocaseCompare(QByteArray::fromRawData(a, qsizetype(std::strlen(a))),
                         QByteArray::fromRawData(b, qsizetype(std::strlen(b)))) == 0;
}

// A keyword and match type of the lines of reports without days, which have no sums: the
// trimmed names and whether a stored spelling of each carried blanks.
struct PeriodKey
{
    std::string names[4]; // campaign, ad group, keyword, match type
    bool padded[4];
};

// In the engine's case-blind order, as the sums' entries come.
std::vector<PeriodKey> periodKeys(SQLite::Database& db)
{
    std::vector<PeriodKey> keys;
    if (!PeriodLines::any(db))
        return keys;
    SqlStatement q(db, "SELECT TRIM(Campaign), TRIM(Adgroup), TRIM(KeyWord), TRIM(kwType), "
                       "MAX(length(Campaign) <> length(TRIM(Campaign))), "
                       "MAX(length(Adgroup) <> length(TRIM(Adgroup))), "
                       "MAX(length(KeyWord) <> length(TRIM(KeyWord))), "
                       "MAX(length(kwType) <> length(TRIM(kwType))) FROM tblGooglePeriods "
                       "GROUP BY 1 COLLATE NOCASE, 2 COLLATE NOCASE, 3 COLLATE NOCASE, "
                       "4 COLLATE NOCASE ORDER BY 1 COLLATE NOCASE, 2 COLLATE NOCASE, "
                       "3 COLLATE NOCASE, 4 COLLATE NOCASE");
    while (q.step()) {
        PeriodKey k;
        for (int i = 0; i < 4; ++i) {
            k.names[i] = q.columnView(i).data();
            k.padded[i] = q.columnInt(i + 4) != 0;
        }
        keys.push_back(std::move(k));
    }
    q.throwIfFailed();
    return keys;
}

int compareKey(const char* const (&row)[4], const PeriodKey& key)
{
    for (int i = 0; i < 4; ++i) {
        const int c = nocaseCompare(
            QByteArray::fromRawData(row[i], qsizetype(std::strlen(row[i]))),
            QByteArray::fromRawData(key.names[i].data(), qsizetype(key.names[i].size())));
        if (c != 0)
            return c;
    }
    return 0;
}

// The tree from its own sum table: one row per entry, trimmed and in the engine's case-blind
// order, so each node is made as its first row arrives. The few keywords of reports without
// days are merged in along the way.
NavTree treeFromSums(SQLite::Database& db, const QString& rootText)
{
    NavTree tree(rootText);
    const std::vector<PeriodKey> periods = periodKeys(db);
    // Every row is a match type; keywords, ad groups and their sides add about a third more.
    const int rows = int(SqlStatement::queryInt64(db, "SELECT COUNT(*) FROM tblRollupKeywords")) +
                     int(periods.size());
    tree.reserve(rows + rows / 2 + 1);
    std::vector<bool> padded(1, false);
    padded.reserve(size_t(rows + rows / 2 + 1));
    const auto add = [&](int parent, const QString& text, int level, const QString& value) {
        const int i = tree.append(parent, text, tree.node(parent).filter.child(level, value));
        padded.push_back(false);
        return i;
    };
    // Columns read by number keep the wrapper's per-value objects out of a 150,000-row read.
    SqlStatement st(db, "SELECT campaign, adgroup, keyword, kwType, campaignPadded, "
                        "adgroupPadded, keywordPadded, kwTypePadded FROM tblRollupKeywords "
                        "ORDER BY campaign, adgroup, keyword, kwType");
    st.throwIfFailed();
    // The engine ends every text it hands out with a NUL.
    const auto text = [&st](int i) { return st.columnView(i).data(); };
    // A handful of match types name most nodes: each spelling becomes a text once.
    std::vector<std::pair<std::string, QString>> typeTexts;
    const auto typeText = [&typeTexts](const char* rawType) {
        for (const auto& [spelling, name] : typeTexts) {
            if (spelling == rawType)
                return name;
        }
        const QString name = QString::fromUtf8(rawType);
        if (typeTexts.size() < 16)
            typeTexts.emplace_back(rawType, name);
        return name;
    };
    const QString searchText = u"Search keywords"_s, contentText = u"Content"_s;
    const QString searchValue = networkValue(Network::Search);
    const QString contentValue = networkValue(Network::Content);
    std::string lastC, lastA, lastK;
    int c = -1, a = -1, search = -1, k = -1;
    const auto addEntry = [&](const char* const(&names)[4], const bool(&blanks)[4]) {
        if (c < 0 || !sameName(lastC.c_str(), names[0])) {
            const QString name = QString::fromUtf8(names[0]);
            c = add(0, name, 1, name);
            lastC = names[0];
            a = -1;
        }
        if (a < 0 || !sameName(lastA.c_str(), names[1])) {
            const QString name = QString::fromUtf8(names[1]);
            a = add(c, name, 2, name);
            search = add(a, searchText, 3, searchValue);
            add(a, contentText, 3, contentValue);
            lastA = names[1];
            k = -1;
        }
        if (k < 0 || !sameName(lastK.c_str(), names[2])) {
            const QString name = QString::fromUtf8(names[2]);
            k = add(search, name, 4, name);
            lastK = names[2];
        }
        const QString type = typeText(names[3]);
        const int t = add(k, type, 5, type);
        padded[size_t(t)] = blanks[3];
        padded[size_t(c)] = padded[size_t(c)] || blanks[0];
        padded[size_t(a)] = padded[size_t(a)] || blanks[1];
        padded[size_t(k)] = padded[size_t(k)] || blanks[2];
    };
    auto nextPeriod = periods.begin();
    const auto addPeriodKey = [&] {
        const PeriodKey& p = *nextPeriod++;
        const char* const names[4] = {p.names[0].c_str(), p.names[1].c_str(), p.names[2].c_str(),
                                      p.names[3].c_str()};
        addEntry(names, p.padded);
    };
    while (st.step()) {
        const char* const names[4] = {text(0), text(1), text(2), text(3)};
        bool blanks[4];
        for (int i = 0; i < 4; ++i)
            blanks[i] = st.columnInt(4 + i) != 0;
        while (nextPeriod != periods.end() && compareKey(names, *nextPeriod) > 0)
            addPeriodKey();
        // The same entry in the sums: one node, padded when either spelling is.
        if (nextPeriod != periods.end() && compareKey(names, *nextPeriod) == 0) {
            for (int i = 0; i < 4; ++i)
                blanks[i] = blanks[i] || nextPeriod->padded[i];
            ++nextPeriod;
        }
        addEntry(names, blanks);
    }
    while (nextPeriod != periods.end())
        addPeriodKey();
    st.throwIfFailed();
    // A name padded on any of its lines makes its whole branch compare trimmed values.
    for (int i = 1; i < tree.size(); ++i) {
        if (padded[size_t(i)] || tree.node(tree.node(i).parent).filter.paddedValues)
            tree.setPaddedValues(i);
    }
    tree.linkChildren();
    return tree;
}

} // namespace

Result<NavTree> buildNavTree(SQLite::Database& db, const QString& rootText)
{
    std::map<QByteArray, CampaignEntry> campaigns;
    try {
        if (Rollups::current(db))
            return Result<NavTree>::success(treeFromSums(db, rootText));
        // The identity index starts with these four columns, so this reads the index alone.
        SqlStatement q(db, PeriodLines::any(db)
                               ? "SELECT Campaign, Adgroup, KeyWord, kwType FROM "
                                 "tblGoogleDays UNION SELECT Campaign, Adgroup, KeyWord, "
                                 "kwType FROM tblGooglePeriods ORDER BY Campaign, Adgroup, "
                                 "KeyWord, kwType"
                               : "SELECT DISTINCT Campaign, Adgroup, KeyWord, kwType "
                                 "FROM tblGoogleDays ORDER BY Campaign, Adgroup, KeyWord, "
                                 "kwType");
        q.throwIfFailed();
        // Rows arrive sorted, so most repeat the campaign, ad group and keyword of the last.
        std::string lastC, lastA, lastK;
        CampaignEntry* c = nullptr;
        AdgroupEntry* a = nullptr;
        KeywordEntry* k = nullptr;
        while (q.step()) {
            const char* rawC = q.columnView(0).data();
            const char* rawA = q.columnView(1).data();
            const char* rawK = q.columnView(2).data();
            if (!c || lastC != rawC) {
                c = &entryFor(campaigns, rawC);
                lastC = rawC;
                a = nullptr;
            }
            if (!a || lastA != rawA) {
                a = &entryFor(c->adgroups, rawA);
                lastA = rawA;
                k = nullptr;
            }
            if (!k || lastK != rawK) {
                k = &entryFor(a->keywords, rawK);
                lastK = rawK;
            }
            entryFor(k->types, q.columnView(3).data());
        }
        q.throwIfFailed();
    } catch (const SQLite::Exception& e) {
        return Result<NavTree>::failure(u"The navigation tree could not be read from the "
                                        "database: "_s +
                                        QString::fromUtf8(e.what()));
    }

    NavTree tree(rootText);
    const NodeFilter root = NodeFilter::root();
    for (const auto& [ck, c] : campaigns) {
        const NodeFilter cf = padded(root.child(1, c.text), c.padded);
        const int cNode = tree.add(0, c.text, cf);
        for (const auto& [ak, a] : c.adgroups) {
            const NodeFilter af = padded(cf.child(2, a.text), a.padded);
            const int aNode = tree.add(cNode, a.text, af);
            const NodeFilter sf = af.child(3, networkValue(Network::Search));
            const int sNode = tree.add(aNode, u"Search keywords"_s, sf);
            tree.add(aNode, u"Content"_s, af.child(3, networkValue(Network::Content)));
            for (const auto& [kk, k] : a.keywords) {
                const NodeFilter kf = padded(sf.child(4, k.text), k.padded);
                const int kNode = tree.add(sNode, k.text, kf);
                for (const auto& [tk, t] : k.types)
                    tree.add(kNode, t.text, padded(kf.child(5, t.text), t.padded));
            }
        }
    }
    return Result<NavTree>::success(std::move(tree));
}

namespace {

// The stored spelling of the asked path and whether its names carry blanks on some line.
std::optional<NodeFilter> lookUp(SQLite::Database& db, const NodeFilter& asked)
{
    const QString names[] = {asked.campaign, asked.adgroup, asked.keyword, asked.kwType};
    static const char* const columns[] = {"campaign", "adgroup", "keyword", "kwType"};
    // Keywords and their types hang under the search side; the network adds no key.
    const int depth = asked.level >= 5 ? 4 : asked.level >= 4 ? 3 : asked.level >= 2 ? 2 : 1;
    std::string where;
    for (int i = 0; i < depth; ++i)
        where += std::string(i ? " AND " : " WHERE ") + columns[i] + " = ?" + std::to_string(i + 1);
    const std::string sql =
        "SELECT campaign, adgroup, keyword, kwType, "
        "(SELECT MAX(campaignPadded) FROM tblRollupKeywords WHERE campaign = ?1), "
        "(SELECT MAX(adgroupPadded) FROM tblRollupKeywords WHERE campaign = ?1 AND adgroup = ?2), "
        "(SELECT MAX(keywordPadded) FROM tblRollupKeywords WHERE campaign = ?1 AND adgroup = ?2 "
        "AND keyword = ?3), kwTypePadded FROM tblRollupKeywords" +
        where + " LIMIT 1";
    SqlStatement q(db, sql);
    for (int i = 0; i < 3; ++i)
        q.bind(i + 1, names[i]);
    if (depth == 4)
        q.bind(4, names[3]);
    if (!q.step()) {
        q.throwIfFailed();
        return std::nullopt;
    }
    auto text = [&q](int i) { return q.columnText(i); };
    NodeFilter f = padded(NodeFilter::root().child(1, text(0)), q.columnInt(4) != 0);
    if (asked.level >= 2)
        f = padded(f.child(2, text(1)), q.columnInt(5) != 0);
    if (asked.level >= 3)
        f = f.child(3, networkValue(asked.network));
    if (asked.level >= 4)
        f = padded(f.child(4, text(2)), q.columnInt(6) != 0);
    if (asked.level >= 5)
        f = padded(f.child(5, text(3)), q.columnInt(7) != 0);
    return f;
}

} // namespace

Result<std::optional<NodeFilter>> findTreeNode(SQLite::Database& db, const NodeFilter& asked)
{
    using Found = Result<std::optional<NodeFilter>>;
    if (asked.level == 0)
        return Found::success(NodeFilter::root());
    try {
        // A keyword of reports without days alone has no sums: the whole tree finds it.
        if (Rollups::current(db)) {
            if (auto found = lookUp(db, asked); found || !PeriodLines::any(db))
                return Found::success(std::move(found));
        }
    } catch (const SQLite::Exception& e) {
        return Found::failure(u"The navigation tree could not be read from the database: "_s +
                              QString::fromUtf8(e.what()));
    }
    auto tree = buildNavTree(db, QString());
    if (!tree)
        return Found::failure(tree.error());
    const int i = tree.value().find(asked.key());
    return Found::success(i < 0 ? std::nullopt
                                : std::optional<NodeFilter>(tree.value().node(i).filter));
}
