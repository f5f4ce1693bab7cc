#include "core/stats/NavTree.h"

#include "core/db/PeriodLines.h"
#include "core/db/Rollups.h"
#include "core/db/SqlStatement.h"
#include "core/stats/NavTreeBuilder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>

#include <string>

using namespace Qt::StringLiterals;

namespace {

NodeFilter padded(NodeFilter f, bool isPadded)
{
    f.paddedValues = f.paddedValues || isPadded;
    return f;
}

QString readFailure(const SQLite::Exception& e)
{
    return u"The navigation tree could not be read from the database: "_s +
           QString::fromUtf8(e.what());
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
    m_byKey.insert(root.key, 0);
    m_nodes.push_back(std::move(root));
}

int NavTree::find(const QString& key) const
{
    return m_byKey.value(key, -1);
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
    m_byKey.insert(n.key, index);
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

void NavTree::setSource(SQLite::Database* db)
{
    m_source = db;
    if (db && m_nodes.size() == 1)
        m_nodes[0].loaded = false;
}

bool NavTree::mayHaveChildren(int node) const
{
    const NavNode& n = m_nodes[size_t(node)];
    if (n.loaded)
        return !n.children.empty();
    // Every campaign has an ad group, every ad group its two sides, every keyword a match
    // type; only the search side lists keywords.
    return n.filter.level < 5 && !(n.filter.level == 3 && n.filter.network == Network::Content);
}

namespace {

// The stored names of one level below parent, in the engine's case-blind order, and whether
// a spelling of each carried blanks.
struct LevelName
{
    QString name;
    bool padded = false;
};

// Lines of reports without days have no sums: their names come from their own table.
std::vector<LevelName> readLevel(SQLite::Database& db, const NodeFilter& parent, int depth,
                                 bool periods)
{
    static const char* const sums[] = {"campaign", "adgroup", "keyword", "kwType"};
    static const char* const lines[] = {"Campaign", "Adgroup", "KeyWord", "kwType"};
    const QString values[] = {parent.campaign, parent.adgroup, parent.keyword};
    std::string sql;
    if (periods) {
        const std::string name = std::string("TRIM(") + lines[depth] + ")";
        sql = "SELECT " + name + ", MAX(length(" + lines[depth] + ") <> length(" + name +
              ")) FROM tblGooglePeriods WHERE 1";
        for (int i = 0; i < depth; ++i)
            sql += std::string(" AND TRIM(") + lines[i] + ") = ?" + std::to_string(i + 1) +
                   " COLLATE NOCASE";
        sql += " GROUP BY 1 COLLATE NOCASE ORDER BY 1 COLLATE NOCASE";
    } else {
        sql = std::string("SELECT ") + sums[depth] + ", MAX(" + sums[depth] +
              "Padded) FROM tblRollupKeywords WHERE 1";
        for (int i = 0; i < depth; ++i)
            sql += std::string(" AND ") + sums[i] + " = ?" + std::to_string(i + 1);
        sql += std::string(" GROUP BY ") + sums[depth] + " ORDER BY " + sums[depth];
    }
    SqlStatement q(db, sql);
    for (int i = 0; i < depth; ++i)
        q.bind(i + 1, values[i]);
    std::vector<LevelName> out;
    while (q.step())
        out.push_back({q.columnText(0), q.columnInt(1) != 0});
    q.throwIfFailed();
    return out;
}

// The campaigns of the sums, one probe of the table's key each: a campaign's entries are
// skipped, not read, so the tree's first level costs what it shows. Whether a name carries
// blanks is left for NavTree::settle.
std::vector<LevelName> sumCampaigns(SQLite::Database& db)
{
    std::vector<LevelName> out;
    SqlStatement first(db, "SELECT campaign FROM tblRollupKeywords ORDER BY campaign LIMIT 1");
    SqlStatement next(db, "SELECT campaign FROM tblRollupKeywords WHERE campaign > ?1 "
                          "ORDER BY campaign LIMIT 1");
    for (bool more = first.step(); more; more = next.step()) {
        out.push_back({(out.empty() ? first : next).columnText(0), false});
        next.reset();
        next.bind(1, out.back().name);
    }
    first.throwIfFailed();
    next.throwIfFailed();
    return out;
}

// The names of the sums and of the period lines as one list: a name in both is one entry,
// spelled as the sums spell it, padded when either spelling is.
std::vector<LevelName> merged(std::vector<LevelName> sums, const std::vector<LevelName>& periods)
{
    if (periods.empty())
        return sums;
    std::vector<LevelName> out;
    out.reserve(sums.size() + periods.size());
    auto p = periods.begin();
    for (LevelName& s : sums) {
        const QByteArray key = s.name.toUtf8();
        int c = 0;
        while (p != periods.end() && (c = nocaseCompare(p->name.toUtf8(), key)) < 0)
            out.push_back(*p++);
        if (p != periods.end() && c == 0)
            s.padded = s.padded || (p++)->padded;
        out.push_back(std::move(s));
    }
    out.insert(out.end(), p, periods.end());
    return out;
}

} // namespace

Status NavTree::settle(int node)
{
    NavNode& n = m_nodes[size_t(node)];
    if (n.settled || !m_source)
        return Status::success();
    try {
        SqlStatement sums(*m_source, "SELECT MAX(campaignPadded) FROM tblRollupKeywords "
                                     "WHERE campaign = ?1");
        sums.bind(1, n.filter.campaign);
        bool padded = sums.step() && sums.columnInt(0) != 0;
        sums.throwIfFailed();
        if (!padded && PeriodLines::any(*m_source)) {
            SqlStatement periods(*m_source,
                                 "SELECT MAX(length(Campaign) <> length(TRIM(Campaign))) FROM "
                                 "tblGooglePeriods WHERE TRIM(Campaign) = ?1 COLLATE NOCASE");
            periods.bind(1, n.filter.campaign);
            padded = periods.step() && periods.columnInt(0) != 0;
            periods.throwIfFailed();
        }
        n.filter.paddedValues = n.filter.paddedValues || padded;
        n.settled = true;
    } catch (const SQLite::Exception& e) {
        return Status::failure(readFailure(e));
    }
    return Status::success();
}

Result<std::vector<NavChild>> NavTree::readChildren(int node)
{
    using Read = Result<std::vector<NavChild>>;
    // The children's filters start from their parent's.
    if (Status s = settle(node); !s)
        return Read::failure(s.error);
    const NodeFilter& parent = m_nodes[size_t(node)].filter;
    std::vector<NavChild> children;
    if (!mayHaveChildren(node) || !m_source)
        return Read::success(std::move(children));
    if (parent.level == 2) {
        for (Network side : {Network::Search, Network::Content}) {
            const QString value = networkValue(side);
            children.push_back({side == Network::Search ? u"Search keywords"_s : u"Content"_s,
                                parent.child(3, value)});
        }
        return Read::success(std::move(children));
    }
    // The network side adds no name: below it come the keywords of its ad group.
    const int depth = parent.level == 0 ? 0 : parent.level == 1 ? 1 : parent.level == 3 ? 2 : 3;
    const int level = parent.level + 1;
    try {
        const bool periods = PeriodLines::any(*m_source);
        const auto names = merged(
            depth == 0 ? sumCampaigns(*m_source) : readLevel(*m_source, parent, depth, false),
            periods ? readLevel(*m_source, parent, depth, true) : std::vector<LevelName>());
        children.reserve(names.size());
        for (const LevelName& n : names)
            children.push_back({n.name, padded(parent.child(level, n.name), n.padded)});
    } catch (const SQLite::Exception& e) {
        return Read::failure(readFailure(e));
    }
    return Read::success(std::move(children));
}

void NavTree::addChildren(int node, std::vector<NavChild> children)
{
    m_nodes[size_t(node)].children.reserve(children.size());
    for (NavChild& c : children) {
        const int child = add(node, std::move(c.text), std::move(c.filter));
        NavNode& added = m_nodes[size_t(child)];
        added.loaded = false; // its own children are read when asked for
        added.settled = added.filter.level != 1 || !m_source;
    }
    m_nodes[size_t(node)].loaded = true;
}

Status NavTree::loadChildren(int node)
{
    if (m_nodes[size_t(node)].loaded)
        return Status::success();
    auto children = readChildren(node);
    if (!children)
        return Status::failure(children.error());
    addChildren(node, children.take());
    return Status::success();
}

Status NavTree::loadAll()
{
    // Children come after their parents, so one pass reaches every node.
    for (int i = 0; i < size(); ++i) {
        if (Status s = loadChildren(i); !s)
            return s;
    }
    return Status::success();
}

int NavTree::childTowards(int node, const QString& key) const
{
    // A key is the level digit, "-" and the path, and a path starts with its parents' paths.
    const QStringView path = QStringView(key).mid(1);
    int towards = -1;
    for (int child : m_nodes[size_t(node)].children) {
        const QString& k = m_nodes[size_t(child)].key;
        if (k == key)
            return child;
        const QStringView step = QStringView(k).mid(1);
        if (towards < 0 && path.startsWith(step) && path.mid(step.size()).startsWith(u" > "))
            towards = child;
    }
    return towards;
}

Result<int> NavTree::reveal(const QString& key)
{
    int node = 0;
    while (node >= 0 && m_nodes[size_t(node)].key != key) {
        if (Status s = loadChildren(node); !s)
            return Result<int>::failure(s.error);
        node = childTowards(node, key);
    }
    if (node >= 0) {
        if (Status s = settle(node); !s)
            return Result<int>::failure(s.error);
    }
    return Result<int>::success(node);
}

Result<NavTree> openNavTree(SQLite::Database& db, const QString& rootText)
{
    try {
        if (!Rollups::current(db)) {
            // While the sums are rebuilt, the lines give the whole tree at once.
            NavTreeBuilder builder;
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
            builder.addRows(q);
            return Result<NavTree>::success(builder.tree(rootText));
        }
    } catch (const SQLite::Exception& e) {
        return Result<NavTree>::failure(readFailure(e));
    }
    NavTree tree(rootText);
    tree.setSource(&db);
    // Only the root's children are read now; the rest when they are opened.
    if (Status s = tree.loadChildren(0); !s)
        return Result<NavTree>::failure(s.error);
    return Result<NavTree>::success(std::move(tree));
}

Result<NavTree> buildNavTree(SQLite::Database& db, const QString& rootText)
{
    auto tree = openNavTree(db, rootText);
    if (!tree)
        return tree;
    if (Status s = tree.value().loadAll(); !s)
        return Result<NavTree>::failure(s.error);
    return tree;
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
        return Found::failure(readFailure(e));
    }
    auto tree = openNavTree(db, QString());
    if (!tree)
        return Found::failure(tree.error());
    const auto i = tree.value().reveal(asked.key());
    if (!i)
        return Found::failure(i.error());
    return Found::success(i.value() < 0
                              ? std::nullopt
                              : std::optional<NodeFilter>(tree.value().node(i.value()).filter));
}
