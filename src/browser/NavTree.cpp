/*
 * Builds the navigation tree from the distinct campaign, ad group, keyword and keyword type values
 * of tblGoogleDays. buildNavTree first gathers them in nested maps, where spellings that differ
 * only in ASCII case or outer blanks merge, then walks the maps in key order and adds the nodes,
 * parents before children. Nodes live in one vector and refer to each other by index; the root is
 * node 0.
 */
#include "browser/NavTree.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <map>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// A value as it sorts and merges: trimmed, ASCII letters folded, as UTF-8.
QByteArray sortKey(const QString& trimmed)
{
    // Folding single bytes is enough for UTF-8: a multi-byte character has no byte in the range A
    // to Z, so accented letters pass unchanged and their two cases stay apart.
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
    // The first spelling to arrive stays the text: after "Shoes", a value " SHOES " finds the same
    // entry and only sets padded.
    if (e.text.isNull())
        e.text = trimmed.isNull() ? u""_s : trimmed;
    e.padded = e.padded || trimmed.size() != rawText.size();
    return e;
}

NodeFilter padded(NodeFilter f, bool isPadded)
{
    // An existing mark is kept: a false isPadded does not clear it.
    f.paddedValues = f.paddedValues || isPadded;
    return f;
}

} // namespace

// Compares byte by byte with ASCII letters folded: "abc" equals "ABC", and "ab" comes before "ABC"
// as the shorter of two texts with the same start. Bytes are taken as unsigned, so non-ASCII
// characters sort after ASCII ones.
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

int NavTree::add(int parent, const QString& text, const NodeFilter& filter)
{
    NavNode n;
    n.key = filter.key();
    n.text = text;
    n.filter = filter;
    n.parent = parent;
    // The row is the number of children the parent has so far, 0 for the first, so it is read
    // before the new index is appended.
    n.row = int(m_nodes[size_t(parent)].children.size());
    const int index = size();
    m_nodes.push_back(std::move(n));
    // The parent is looked up again by index because push_back may move the nodes; a reference
    // taken earlier would dangle.
    m_nodes[size_t(parent)].children.push_back(index);
    return index;
}

Result<NavTree> buildNavTree(SQLite::Database& db, const QString& rootText)
{
    std::map<QByteArray, CampaignEntry> campaigns;
    try {
        // The identity index starts with these four columns, so this reads the index alone.
        SQLite::Statement q(db, "SELECT DISTINCT Campaign, Adgroup, KeyWord, kwType "
                                "FROM tblGoogleDays ORDER BY Campaign, Adgroup, KeyWord, kwType");
        // Rows arrive sorted, so most repeat the campaign, ad group and keyword of the last.
        std::string lastC, lastA, lastK;
        // These pointers stay valid while the maps grow, since std::map does not move its
        // elements.
        CampaignEntry* c = nullptr;
        AdgroupEntry* a = nullptr;
        KeywordEntry* k = nullptr;
        while (q.executeStep()) {
            const char* rawC = q.getColumn(0).getText();
            const char* rawA = q.getColumn(1).getText();
            const char* rawK = q.getColumn(2).getText();
            if (!c || lastC != rawC) {
                c = &entryFor(campaigns, rawC);
                lastC = rawC;
                // The same ad group name can follow under the next campaign; without the reset its
                // keywords would land under the old one.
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
            entryFor(k->types, q.getColumn(3).getText());
        }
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
            // The content side gets no children; keywords hang under the search side only.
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
