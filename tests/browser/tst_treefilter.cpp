#include "core/db/Rollups.h"
#include "core/stats/NavTreeFilter.h"
#include "gui/browser/NavTreeFilterModel.h"
#include "gui/browser/NavTreeModel.h"
#include "support/TestDb.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QApplication>

using namespace Qt::StringLiterals;

// The search field above the tree: the nodes whose text holds the typed text and their
// ancestors, from the core function and through the tree view's proxy model.
class TestTreeFilter : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void shown_data();
    void shown();
    void searchReadsWhatItShows_data();
    void searchReadsWhatItShows();
    void searchStopsAtItsLimit();
    void searchMarksNamesSpelledWithBlanks_data();
    void searchMarksNamesSpelledWithBlanks();
    void proxyFollowsTextAndTree();

private:
    QTemporaryDir m_dir;
    DatabasePtr m_db;
    // Filled once in initTestCase and only read afterwards; it outlives the database handle it was
    // built from.
    NavTree m_tree;
};

namespace {

// The shown nodes in display order, indented by depth.
QStringList outline(const NavTree& tree, const std::vector<bool>& shown, int node = 0,
                    int depth = 0)
{
    // A hidden node ends the walk for its whole subtree. A match whose ancestor was wrongly left
    // hidden is therefore missing from the outline, and the comparison fails.
    if (!shown[size_t(node)])
        return {};
    // One blank per level: "Shoes" at depth 2 becomes "  Shoes".
    QStringList out{QString(depth, u' ') + tree.node(node).text};
    for (int child : tree.node(node).children)
        out += outline(tree, shown, child, depth + 1);
    return out;
}

// The invalid default parent stands for the model's top level, so the tree's root comes out as a
// row at depth 0, just as node 0 does in the overload above.
QStringList outline(const QAbstractItemModel& model, const QModelIndex& parent = {}, int depth = 0)
{
    QStringList out;
    for (int r = 0; r < model.rowCount(parent); ++r) {
        const QModelIndex i = model.index(r, 0, parent);
        out << QString(depth, u' ') + i.data().toString();
        out += outline(model, i, depth + 1);
    }
    return out;
}

} // namespace

void TestTreeFilter::initTestCase()
{
    const QString file = m_dir.filePath(u"tree.vtr"_s);
    QVERIFY(createDatabaseFile(file).ok());
    m_db = openDatabaseFile(file).take();
    auto& db = m_db;
    const char* const lines[][4] = {{"Spring Sale", "Shoes", "red shoes", "Exact"},
                                    {"Winter", "Boots", "snow boots", "Broad"},
                                    {"Winter", "Boots", "SHOES outlet", "Phrase"}};
    for (const auto& l : lines)
        insertLine(*db, {{u"Campaign"_s, QString::fromLatin1(l[0])},
                         {u"Adgroup"_s, QString::fromLatin1(l[1])},
                         {u"KeyWord"_s, QString::fromLatin1(l[2])},
                         {u"kwType"_s, QString::fromLatin1(l[3])},
                         {u"AdwordsTyp"_s, u"Search Only"_s},
                         {u"GoogleDate"_s, u"2007-03-05"_s}});
    // The search reads the sums, which lines written behind the import's back leave stale.
    QVERIFY(Rollups::rebuild(*db).ok());
    auto tree = buildNavTree(*db, u"tree"_s);
    QVERIFY(tree);
    m_tree = tree.take();
}

void TestTreeFilter::shown_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    // The lines are all "Search Only", yet a Content node is expected under both ad groups: it
    // belongs to the tree even when nothing lies below it.
    QTest::newRow("empty keeps all") << QString() << QStringList{u"tree"_s,
                                                                 u" Spring Sale"_s,
                                                                 u"  Shoes"_s,
                                                                 u"   Search keywords"_s,
                                                                 u"    red shoes"_s,
                                                                 u"     Exact"_s,
                                                                 u"   Content"_s,
                                                                 u" Winter"_s,
                                                                 u"  Boots"_s,
                                                                 u"   Search keywords"_s,
                                                                 u"    SHOES outlet"_s,
                                                                 u"     Phrase"_s,
                                                                 u"    snow boots"_s,
                                                                 u"     Broad"_s,
                                                                 u"   Content"_s};
    // An ad group and two keywords match; the match types below them and Content do not.
    QTest::newRow("case-blind at every level") << u"shoes"_s
                                               << QStringList{u"tree"_s,
                                                              u" Spring Sale"_s,
                                                              u"  Shoes"_s,
                                                              u"   Search keywords"_s,
                                                              u"    red shoes"_s,
                                                              u" Winter"_s,
                                                              u"  Boots"_s,
                                                              u"   Search keywords"_s,
                                                              u"    SHOES outlet"_s};
    // A match brings in its ancestors but not its descendants: "Boots" does not hold the text, so
    // nothing below Winter stays.
    QTest::newRow("a campaign without its children")
        << u"WINT"_s << QStringList{u"tree"_s, u" Winter"_s};
    // Blanks at both ends have to be dropped before the search, as "snow boots" does not contain "
    // snow " literally.
    QTest::newRow("blanks around the text")
        << u"  snow "_s
        << QStringList{u"tree"_s, u" Winter"_s, u"  Boots"_s, u"   Search keywords"_s,
                       u"    snow boots"_s};
    QTest::newRow("no match keeps the root") << u"zzz"_s << QStringList{u"tree"_s};
}

void TestTreeFilter::shown()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    // The function answers with one flag per node, indexed by node number, which outline reads
    // alongside the tree.
    QCOMPARE(outline(m_tree, nodesShown(m_tree, typed)), expected);
}

void TestTreeFilter::searchReadsWhatItShows_data()
{
    shown_data();
    // The sides' captions are in every ad group.
    QTest::newRow("a side's caption")
        << u"keyw"_s
        << QStringList{
               u"tree"_s,    u" Spring Sale"_s, u"  Shoes"_s,           u"   Search keywords"_s,
               u" Winter"_s, u"  Boots"_s,      u"   Search keywords"_s};
    QTest::newRow("a wildcard of the engine is a letter") << u"_"_s << QStringList{u"tree"_s};
}

void TestTreeFilter::searchReadsWhatItShows()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    // The search reads the nodes it may show from the database, not the whole tree.
    auto found = searchNavTree(*m_db, u"tree"_s, typed);
    QVERIFY2(found.ok(), qPrintable(found.error()));
    QVERIFY(found.value().complete);
    NavTree& t = found.value().tree;
    // Without a text it is the tree the window opens, read as its nodes are opened.
    if (typed.trimmed().isEmpty()) {
        QCOMPARE(t.size(), 3);
        QVERIFY(t.loadAll().ok());
    }
    QCOMPARE(outline(t, nodesShown(t, typed)), expected);
    // Each node found carries the whole tree's filter.
    const std::vector<bool> shown = nodesShown(t, typed);
    for (int i = 0; i < t.size(); ++i) {
        if (!shown[size_t(i)] || typed.trimmed().isEmpty())
            continue;
        const int same = m_tree.find(t.node(i).key);
        QVERIFY2(same >= 0, qPrintable(t.node(i).key));
        QCOMPARE(t.node(i).filter, m_tree.node(same).filter);
    }
}

void TestTreeFilter::searchStopsAtItsLimit()
{
    // Three keyword rows hold an "o", and both sides' captions, which bring the two ad groups:
    // of five rows two are read, and the search says it left some out.
    auto found = searchNavTree(*m_db, u"tree"_s, u"o"_s, 2);
    QVERIFY(found.ok());
    QVERIFY(!found.value().complete);
    const NavTree& t = found.value().tree;
    QCOMPARE(outline(t, nodesShown(t, u"o"_s)).filter(u"    "_s).size(), 2);
    QVERIFY(!searchNavTree(*m_db, u"tree"_s, u"o"_s, 4).value().complete);
    QVERIFY(searchNavTree(*m_db, u"tree"_s, u"o"_s, 5).value().complete);
}

void TestTreeFilter::searchMarksNamesSpelledWithBlanks_data()
{
    QTest::addColumn<int>("limit");
    QTest::newRow("every match read") << 100;
    QTest::newRow("matches left out") << 1;
}

void TestTreeFilter::searchMarksNamesSpelledWithBlanks()
{
    QFETCH(int, limit);
    const QString file = m_dir.filePath(u"blanks-%1.vtr"_s.arg(limit));
    QVERIFY(createDatabaseFile(file).ok());
    auto db = openDatabaseFile(file).take();
    // Winter is spelled with blanks on one line only, which the search does not find and
    // which comes after the lines it finds.
    const char* const lines[][3] = {{"  Winter ", "Socks", "snow socks"},
                                    {"Winter", "Hats", "ice hat"},
                                    {"Winter", "Hats", "ice cap"}};
    for (const auto& l : lines)
        insertLine(*db, {{u"Campaign"_s, QString::fromLatin1(l[0])},
                         {u"Adgroup"_s, QString::fromLatin1(l[1])},
                         {u"KeyWord"_s, QString::fromLatin1(l[2])},
                         {u"kwType"_s, u"Broad"_s},
                         {u"AdwordsTyp"_s, u"Search Only"_s},
                         {u"GoogleDate"_s, u"2007-03-05"_s}});
    QVERIFY(Rollups::rebuild(*db).ok());
    auto found = searchNavTree(*db, u"tree"_s, u"ice"_s, limit);
    QVERIFY(found.ok());
    QCOMPARE(found.value().complete, limit > 2);
    const NavTree& t = found.value().tree;
    const int winter = t.find(u"1-Campain: 'Winter'"_s);
    QVERIFY(winter > 0);
    // The campaign's lines are selected whatever blanks they carry: all three.
    QVERIFY(t.node(winter).filter.paddedValues);
    const NavTree whole = buildNavTree(*db, u"tree"_s).take();
    QCOMPARE(t.node(winter).filter, whole.node(whole.find(u"1-Campain: 'Winter'"_s)).filter);
    const int hats = t.find(u"2-Campain: 'Winter' > Adgroup: 'Hats'"_s);
    QVERIFY(hats > 0);
    QCOMPARE(t.node(hats).filter, whole.node(whole.find(t.node(hats).key)).filter);
}

void TestTreeFilter::proxyFollowsTextAndTree()
{
    NavTreeModel source;
    source.setTree(m_tree);
    NavTreeFilterModel proxy(&source);
    // Attached before the filter and the tree change, so it checks the proxy's structure and
    // signals through these changes and reports a breach as a test failure.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(outline(proxy), outline(m_tree, nodesShown(m_tree, QString())));
    proxy.setFilterText(u"shoes"_s);
    QCOMPARE(outline(proxy), outline(m_tree, nodesShown(m_tree, u"shoes"_s)));
    // A rebuilt tree (after an import) is filtered by the same text at once.
    NavTree small(u"other"_s);
    // The inner add returns the new node's index, which serves as the parent of "x"; 0 is the
    // root.
    small.add(small.add(0, u"Shoes Co"_s, NodeFilter::root().child(1, u"Shoes Co"_s)), u"x"_s,
              NodeFilter::root().child(1, u"Shoes Co"_s).child(2, u"x"_s));
    source.setTree(small);
    // No second setFilterText call is made: "x" is hidden because the proxy still applies "shoes"
    // to the new tree. The extra parentheses keep the commas in the braces from splitting the
    // macro's arguments.
    QCOMPARE(outline(proxy), (QStringList{u"other"_s, u" Shoes Co"_s}));
    proxy.setFilterText(QString());
    QCOMPARE(outline(proxy), (QStringList{u"other"_s, u" Shoes Co"_s, u"  x"_s}));
}

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
VENTAREL_TEST_MAIN(TestTreeFilter, QApplication)
#include "tst_treefilter.moc"
