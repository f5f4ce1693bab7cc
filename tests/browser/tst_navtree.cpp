/*
 * Checks the navigation tree made from the stored lines: the nodes' keys, texts and order, the SQL
 * filters they carry, and that a tree read piece by piece ends up equal to one read at once. Its
 * levels are root, campaign, ad group, search or content side, keyword and match type, and a
 * node's key begins with its depth. Each test gets an empty database from init(), writes its lines
 * with line() and only then builds a tree. outline() turns a tree into a list of texts, so that
 * whole trees can be compared.
 */
#include "core/db/Rollups.h"
#include "core/db/SqlStatement.h"
#include "core/stats/NavTree.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QCoreApplication>

#include <algorithm>

using namespace Qt::StringLiterals;

class TestNavTree : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void emptyTableHasRootOnly();
    void wholeTree();
    void paddedValuesMatchTheirNode();
    void openTreeReadsWhatIsOpened();

private:
    // The defaults start at the root, node 0; the recursion passes the other nodes.
    QStringList outline(const NavTree& tree, int node = 0, int depth = 0) const;
    void line(const QString& c, const QString& a, const QString& k, const QString& t,
              const QString& net, const QString& day);
    QTemporaryDir m_dir;
    // Replaced by init() for each test. Declared after the directory, so it is destroyed first and
    // the file is let go before its folder is removed.
    DatabasePtr m_db;
};

void TestNavTree::init()
{
    // One file for each test function, so no test sees the lines of another.
    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()));
    QVERIFY(createDatabaseFile(file).ok());
    m_db = openDatabaseFile(file).take();
}

// Writes one line with a single click. The texts are passed on as given, blanks included, since
// several tests are about how such spellings are merged.
void TestNavTree::line(const QString& c, const QString& a, const QString& k, const QString& t,
                       const QString& net, const QString& day)
{
    insertLine(*m_db, {{u"Campaign"_s, c},
                       {u"Adgroup"_s, a},
                       {u"KeyWord"_s, k},
                       {u"kwType"_s, t},
                       {u"AdwordsTyp"_s, net},
                       {u"GoogleDate"_s, day},
                       {u"Clicks"_s, 1}});
}

// Every node in display order: indentation by depth, then key and text.
QStringList TestNavTree::outline(const NavTree& tree, int node, int depth) const
{
    const NavNode& n = tree.node(node);
    QStringList out{QString(depth, u' ') + n.key + u" | "_s + n.text};
    // Children follow their parent in the order the tree lists them, so the order of siblings is
    // compared too. Nodes that a partly read tree has not read yet do not appear.
    for (int child : n.children)
        out += outline(tree, child, depth + 1);
    return out;
}

// Without lines there is still a root, which carries the given name and a filter that limits
// nothing.
void TestNavTree::emptyTableHasRootOnly()
{
    auto tree = buildNavTree(*m_db, u"fixture"_s);
    QVERIFY(tree.ok());
    QCOMPARE(outline(tree.value()), QStringList{u"0-Campaign Summary | fixture"_s});
    QCOMPARE(tree.value().node(0).filter, NodeFilter::root());
}

// Lists the whole tree for a few lines chosen for their order, blanks and apostrophe, then looks
// at the filters of two nodes.
void TestNavTree::wholeTree()
{
    // Exact is written before Broad, and this campaign before the others, while the tree lists
    // Broad and alpha first: the order comes from the names, not from the lines.
    line(u"O'Brien"_s, u"Spring"_s, u"shoes"_s, u"Exact"_s, u"Search Only"_s, u"2007-03-05"_s);
    line(u"O'Brien"_s, u"Spring"_s, u"shoes"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-06"_s);
    // Only content lines: still listed under the search side.
    line(u"O'Brien"_s, u"Spring"_s, u"boots"_s, u"Broad"_s, u"Content Only"_s, u"2007-03-05"_s);
    // Surrounding blanks at two levels: one campaign, one ad group.
    line(u"  alpha "_s, u"g1"_s, u"k"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-05"_s);
    line(u"alpha"_s, u" g1"_s, u"k"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-06"_s);
    line(u"Beta"_s, u"b"_s, u"kw"_s, u"Phrase"_s, u"Search Only"_s, u"2007-03-05"_s);

    auto tree = buildNavTree(*m_db, u"fixture"_s);
    QVERIFY(tree.ok());
    // The common part of the keys of one ad group. Nodes are found by the exact key, so the
    // spelling counts; the apostrophe of O'Brien is not escaped in it.
    const QString a = u"Campain: 'alpha' > Adgroup: 'g1'"_s;
    const QString b = u"Campain: 'Beta' > Adgroup: 'b'"_s;
    const QString o = u"Campain: 'O'Brien' > Adgroup: 'Spring'"_s;
    // Siblings are sorted with letter case ignored, alpha before Beta. Each ad group gets both
    // sides, whether it has such lines or not, and the content side has no children.
    const QStringList expected{
        u"0-Campaign Summary | fixture"_s,
        u" 1-Campain: 'alpha' | alpha"_s,
        u"  2-"_s + a + u" | g1"_s,
        u"   3-"_s + a + u" > Search keywords | Search keywords"_s,
        u"    4-"_s + a + u" > Search keywords > Keyword: 'k' | k"_s,
        u"     5-"_s + a + u" > Search keywords > Keyword: 'k' > KeywordType: 'Broad' | Broad"_s,
        u"   3-"_s + a + u" > Content | Content"_s,
        u" 1-Campain: 'Beta' | Beta"_s,
        u"  2-"_s + b + u" | b"_s,
        u"   3-"_s + b + u" > Search keywords | Search keywords"_s,
        u"    4-"_s + b + u" > Search keywords > Keyword: 'kw' | kw"_s,
        u"     5-"_s + b + u" > Search keywords > Keyword: 'kw' > KeywordType: 'Phrase' | Phrase"_s,
        u"   3-"_s + b + u" > Content | Content"_s,
        u" 1-Campain: 'O'Brien' | O'Brien"_s,
        u"  2-"_s + o + u" | Spring"_s,
        u"   3-"_s + o + u" > Search keywords | Search keywords"_s,
        u"    4-"_s + o + u" > Search keywords > Keyword: 'boots' | boots"_s,
        u"     5-"_s + o +
            u" > Search keywords > Keyword: 'boots' > KeywordType: 'Broad' | Broad"_s,
        u"    4-"_s + o + u" > Search keywords > Keyword: 'shoes' | shoes"_s,
        u"     5-"_s + o +
            u" > Search keywords > Keyword: 'shoes' > KeywordType: 'Broad' | Broad"_s,
        u"     5-"_s + o +
            u" > Search keywords > Keyword: 'shoes' > KeywordType: 'Exact' | Exact"_s,
        u"   3-"_s + o + u" > Content | Content"_s,
    };
    QCOMPARE(outline(tree.value()), expected);

    // The filters are structured values; the apostrophe travels as a bound value.
    const NavTree& t = tree.value();
    // find() gives the index of the node with that key, and node() takes such an index.
    const NodeFilter shoesExact =
        t.node(t.find(u"5-"_s + o +
                      u" > Search keywords > Keyword: 'shoes' > KeywordType: 'Exact'"_s))
            .filter;
    // In the order of the question marks in the conditions below; the two lists must stay in step.
    QCOMPARE(shoesExact.values(),
             (QStringList{u"O'Brien"_s, u"Spring"_s, u"Search Only"_s, u"shoes"_s, u"Exact"_s}));
    // Starts with AND, so it can be appended to a query that already has a WHERE.
    QCOMPARE(shoesExact.conditions(), u" AND Campaign = ? AND Adgroup = ? AND AdwordsTyp = ? "
                                      "AND KeyWord = ? AND kwType = ?"_s);
    // None of this campaign's lines was stored with surrounding blanks, so plain equality finds
    // them.
    QVERIFY(!shoesExact.paddedValues);
    const NodeFilter content = t.node(t.find(u"3-"_s + o + u" > Content"_s)).filter;
    QCOMPARE(content.network, Network::Content);
    QCOMPARE(content.values(), (QStringList{u"O'Brien"_s, u"Spring"_s, u"Content Only"_s}));
    QCOMPARE(t.find(u"no such key"_s), -1);
}

// Checks that nodes are marked when a stored value has surrounding blanks, and then counts the
// lines each filter finds in the database.
void TestNavTree::paddedValuesMatchTheirNode()
{
    line(u"  alpha "_s, u"g1"_s, u"k"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-05"_s);
    line(u"alpha"_s, u" g1"_s, u"k"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-06"_s);
    line(u"ALPHA"_s, u"g1"_s, u"k"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-07"_s);
    // Begins like alpha but is a campaign of its own: it must neither share the node nor be
    // counted with it.
    line(u"alphabet"_s, u"g1"_s, u"k"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-05"_s);
    // Blanks around the match type alone.
    line(u"beta"_s, u"g1"_s, u"k"_s, u"Broad "_s, u"Search Only"_s, u"2007-03-05"_s);
    line(u"beta"_s, u"g1"_s, u"k"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-06"_s);
    line(u"beta"_s, u"g1"_s, u"k"_s, u" Exact"_s, u"Search Only"_s, u"2007-03-06"_s);
    line(u"beta"_s, u"g1"_s, u"k"_s, u"Phrase"_s, u"Search Only"_s, u"2007-03-06"_s);
    auto tree = buildNavTree(*m_db, u"fixture"_s);
    QVERIFY(tree.ok());
    const NavTree& t = tree.value();
    // The key has the name without its blanks, whatever the lines hold.
    const NodeFilter alpha = t.node(t.find(u"1-Campain: 'alpha'"_s)).filter;
    const NodeFilter group = t.node(t.find(u"2-Campain: 'alpha' > Adgroup: 'g1'"_s)).filter;
    QVERIFY(alpha.paddedValues);
    // One of the lines spells the group " g1".
    QVERIFY(group.paddedValues);
    QVERIFY(!t.node(t.find(u"1-Campain: 'alphabet'"_s)).filter.paddedValues);
    const QString beta = u"5-Campain: 'beta' > Adgroup: 'g1' > Search keywords > Keyword: 'k' > "
                         "KeywordType: "_s;
    const int types[] = {t.find(beta + u"'Broad'"_s), t.find(beta + u"'Exact'"_s),
                         t.find(beta + u"'Phrase'"_s)};
    // A missing key gives -1, which must not be passed to node().
    QVERIFY(std::ranges::all_of(types, [](int i) { return i >= 0; }));
    const NodeFilter broad = t.node(types[0]).filter;
    const NodeFilter exact = t.node(types[1]).filter;
    const NodeFilter phrase = t.node(types[2]).filter;
    // One of its two lines is stored as "Broad " with a blank; Phrase has none and stays unmarked.
    QVERIFY(broad.paddedValues);
    QVERIFY(!phrase.paddedValues);
    // A node selects its lines whatever blanks or letter case they were stored with.
    const std::pair<NodeFilter, int> expected[] = {
        {alpha, 3}, {group, 3}, {broad, 2}, {exact, 1}, {phrase, 1}};
    // alpha finds its three spellings, "  alpha ", "alpha" and "ALPHA". Broad finds its line with
    // the blank and the one without.
    for (const auto& [f, lines] : expected) {
        // "WHERE 1" is true for each line and gives the conditions, which begin with AND,
        // something to follow.
        SqlStatement q(
            *m_db, ("SELECT COUNT(*) FROM tblGoogleDays WHERE 1" + f.conditions()).toStdString());
        // Bound parameters are counted from 1 in SQLite.
        f.bind(q, 1);
        QVERIFY(q.step());
        QCOMPARE(q.columnInt(0), lines);
    }
}

// Reads a tree on demand and compares it with one built whole from the same lines, at first only
// for the nodes read, at the end altogether.
void TestNavTree::openTreeReadsWhatIsOpened()
{
    // Two campaigns; the first with two ad groups, one of them with three keywords.
    line(u"Winter"_s, u"Boots"_s, u"snow boots"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-05"_s);
    // The blank before Exact marks this match type's filter as padded, which is checked once the
    // node has been revealed.
    line(u"Winter"_s, u"Boots"_s, u"snow boots"_s, u" Exact"_s, u"Search Only"_s, u"2007-03-05"_s);
    line(u"Winter"_s, u"Boots"_s, u"ski boots"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-05"_s);
    line(u"Winter"_s, u"Boots"_s, u"boots"_s, u"Broad"_s, u"Content Only"_s, u"2007-03-05"_s);
    line(u"Winter"_s, u"Hats"_s, u"wool hat"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-05"_s);
    line(u"Summer"_s, u"Towels"_s, u"towel"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-05"_s);
    line(u"Summer "_s, u"Towels"_s, u"towel"_s, u"Broad"_s, u"Search Only"_s, u"2007-03-06"_s);
    // Lines written behind the import's back: the sums the open tree reads are built first.
    QVERIFY(Rollups::rebuild(*m_db).ok());
    QVERIFY(Rollups::current(*m_db));
    auto whole = buildNavTree(*m_db, u"fixture"_s);
    auto open = openNavTree(*m_db, u"fixture"_s);
    QVERIFY(whole.ok() && open.ok());
    // Not const, as settling, revealing and loading add to the tree or change it.
    NavTree& t = open.value();
    // The root and its two campaigns, the campaigns' children not read yet.
    QCOMPARE(t.size(), 3);
    const int winter = t.find(u"1-Campain: 'Winter'"_s);
    // 0 is the root and -1 means not found, so a campaign's index is above 0.
    QVERIFY(winter > 0);
    QVERIFY(!t.node(winter).loaded);
    QVERIFY(t.node(winter).children.empty());
    // Having no children in memory does not mean having none; this is what tells a node not read
    // yet from a leaf.
    QVERIFY(t.mayHaveChildren(winter));
    // The campaigns were listed without their lines' spellings: Summer, spelled with a blank
    // on one line, is marked so once it is settled.
    const int summer = t.find(u"1-Campain: 'Summer'"_s);
    QVERIFY(!t.node(summer).settled);
    // Settles the filter only. It adds no nodes, as the count after revealing shows, which has
    // none below Summer.
    QVERIFY(t.settle(summer).ok());
    QVERIFY(t.node(summer).settled);
    QVERIFY(t.node(summer).filter.paddedValues);

    // A match type found by its key reads its path: Winter's 2 ad groups, the 2 sides of
    // Boots, its 3 keywords and the 2 match types of snow boots.
    const QString exact = u"5-Campain: 'Winter' > Adgroup: 'Boots' > Search keywords > "
                          "Keyword: 'snow boots' > KeywordType: 'Exact'"_s;
    const auto found = t.reveal(exact);
    QVERIFY(found.ok());
    // The result is the node's index. A key that does not exist is no error but gives -1, as for
    // Phrase further down.
    QVERIFY(found.value() > 0);
    // Revealing a node also settles the campaign it passes through.
    QVERIFY(t.node(winter).settled);
    // 12 nodes: the root and two campaigns, then only what lies along the path.
    QCOMPARE(t.size(), 3 + 2 + 2 + 3 + 2);
    QCOMPARE(t.find(u"1-Campain: 'Summer' > Adgroup: 'Towels'"_s), -1);
    QVERIFY(!t.mayHaveChildren(t.find(u"3-Campain: 'Winter' > Adgroup: 'Boots' > Content"_s)));
    // Every node read is the node of the whole tree, with its filter and its place.
    for (const NavNode& n : t.nodes()) {
        if (!n.settled)
            continue; // a campaign not opened nor chosen: its filter is not final yet
        // Looked up by key, because the two trees read their nodes in different orders and so
        // number them differently.
        const int w = whole.value().find(n.key);
        QVERIFY2(w >= 0, qPrintable(n.key));
        const NavNode& same = whole.value().node(w);
        QCOMPARE(n.text, same.text);
        QCOMPARE(n.filter, same.filter);
        QCOMPARE(n.row, same.row);
    }
    QVERIFY(t.node(found.value()).filter.paddedValues);
    QCOMPARE(t.reveal(u"5-Campain: 'Winter' > Adgroup: 'Boots' > Search keywords > "
                      "Keyword: 'snow boots' > KeywordType: 'Phrase'"_s)
                 .value(),
             -1);
    // Once every node is read, the tree is the whole tree.
    QVERIFY(t.loadAll().ok());
    // The count rules out nodes that hang nowhere; the outlines then compare depth, keys, texts
    // and order.
    QCOMPARE(t.size(), whole.value().size());
    QCOMPARE(outline(t), outline(whole.value()));
}

// The tree needs no widgets, so a QCoreApplication is enough.
VENTAREL_TEST_MAIN(TestNavTree, QCoreApplication)
#include "tst_navtree.moc"
