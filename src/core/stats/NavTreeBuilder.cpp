/*
 * Gathers name rows into nested maps and turns them into a complete navigation tree. addRows()
 * files each row under case-folded, trimmed keys, so spellings that differ only in ASCII case or
 * outer blanks share one entry. Rows cut short leave their blank-carrying names in a separate set
 * of paths, which tree() consults when it sets each filter's padded flag. Several queries can
 * therefore feed one builder before tree() is called.
 */
#include "core/stats/NavTreeBuilder.h"

#include "core/db/SqlStatement.h"

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;

namespace {

// A value as it sorts and merges: trimmed, ASCII letters folded, as UTF-8.
QByteArray sortKey(const QString& trimmed)
{
    // Bytes of non-ASCII letters lie outside A to Z and stay as they are, so "Ä" and "ä" remain
    // two keys. The maps' key order becomes the sibling order.
    QByteArray k = trimmed.toUtf8();
    for (char& ch : k) {
        if (ch >= 'A' && ch <= 'Z')
            ch = char(ch - 'A' + 'a');
    }
    return k;
}

template <typename Entry>
Entry& entryFor(std::map<QByteArray, Entry>& map, std::string_view raw, bool padded)
{
    const QString rawText = QString::fromUtf8(raw.data(), qsizetype(raw.size()));
    const QString trimmed = trimBlanks(rawText);
    Entry& e = map[sortKey(trimmed)];
    // A null text marks an entry just created, so the first spelling met is the one shown: "Shop"
    // followed by " SHOP" stays "Shop" and becomes padded.
    if (e.text.isNull())
        e.text = trimmed.isNull() ? u""_s : trimmed;
    e.padded = e.padded || padded || trimmed.size() != rawText.size();
    return e;
}

NodeFilter padded(NodeFilter f, bool isPadded)
{
    f.paddedValues = f.paddedValues || isPadded;
    return f;
}

} // namespace

int64_t NavTreeBuilder::addRows(SqlStatement& q, const Depth& depth, int64_t limit)
{
    const bool flags = q.columnCount() >= 8;
    // Rows mostly come sorted, repeating the campaign, ad group and keyword of the last.
    std::string lastC, lastA, lastK;
    CampaignEntry* c = nullptr;
    AdgroupEntry* a = nullptr;
    KeywordEntry* k = nullptr;
    int64_t added = 0;
    while (q.step()) {
        const std::string_view names[4] = {q.columnView(0), q.columnView(1), q.columnView(2),
                                           q.columnView(3)};
        bool blanks[4] = {};
        for (int i = 0; i < 4; ++i) {
            blanks[i] =
                flags ? q.columnInt(4 + i) != 0
                      : !names[i].empty() && (names[i].front() == ' ' || names[i].back() == ' ');
        }
        const int whole = q.columnIsNull(2) ? 2 : 4;
        // A NULL keyword caps the row at two names, whatever depth asks for. The default limit of
        // -1 never equals the count, and rows that add nothing do not use the limit up.
        int take = depth ? std::min(depth(names), whole) : whole;
        if (take > 0 && added == limit) {
            m_leftOut = true;
            break; // the rest would be left out too
        }
        if (take < whole)
            notePadded(names, blanks);
        if (take == 0)
            continue;
        ++added;
        // A flagged name is looked up again even when it repeats, because only entryFor() records
        // the flag. Otherwise the pointer is reused; std::map insertions do not move existing
        // entries.
        if (!c || lastC != names[0] || blanks[0]) {
            c = &entryFor(m_campaigns, names[0], blanks[0]);
            lastC = names[0];
            // The old ad group belongs to the previous campaign; kept, an equal ad group name
            // would file its keywords there.
            a = nullptr;
        }
        if (take < 2)
            continue;
        if (!a || lastA != names[1] || blanks[1]) {
            a = &entryFor(c->adgroups, names[1], blanks[1]);
            lastA = names[1];
            k = nullptr;
        }
        if (take < 3)
            continue;
        if (!k || lastK != names[2] || blanks[2]) {
            k = &entryFor(a->keywords, names[2], blanks[2]);
            lastK = names[2];
        }
        entryFor(k->types, names[3], blanks[3]);
    }
    // An error ends the loop just as the last row does, so it is told apart here.
    q.throwIfFailed();
    return added;
}

void NavTreeBuilder::notePadded(const std::string_view (&names)[4], const bool (&blanks)[4])
{
    if (std::ranges::none_of(blanks, [](bool b) { return b; }))
        return;
    // The path grows name by name: "Shop", " Sale" records only "shop\0sale", not "shop". The NUL
    // keeps "ab", "c" apart from "a", "bc".
    QByteArray path;
    for (int i = 0; i < 4; ++i) {
        if (i > 0)
            path.append('\0');
        path.append(
            sortKey(trimBlanks(QString::fromUtf8(names[i].data(), qsizetype(names[i].size())))));
        if (blanks[i])
            m_paddedPaths.insert(path);
    }
}

NavTree NavTreeBuilder::tree(const QString& rootText) const
{
    NavTree tree(rootText);
    const NodeFilter root = NodeFilter::root();
    // Must join keys exactly as notePadded() does, or the recorded paths would not be found.
    const auto below = [](const QByteArray& path, const QByteArray& key) {
        return path + '\0' + key;
    };
    for (const auto& [ck, c] : m_campaigns) {
        const QByteArray& cp = ck;
        const NodeFilter cf = padded(root.child(1, c.text), c.padded || isPadded(cp));
        const int cNode = tree.add(0, c.text, cf);
        for (const auto& [ak, a] : c.adgroups) {
            const QByteArray ap = below(cp, ak);
            const NodeFilter af = padded(cf.child(2, a.text), a.padded || isPadded(ap));
            const int aNode = tree.add(cNode, a.text, af);
            // Both sides are added even for an ad group without keywords, Search first.
            const NodeFilter sf = af.child(3, networkValue(Network::Search));
            const int sNode = tree.add(aNode, u"Search keywords"_s, sf);
            tree.add(aNode, u"Content"_s, af.child(3, networkValue(Network::Content)));
            for (const auto& [kk, k] : a.keywords) {
                const QByteArray kp = below(ap, kk);
                const NodeFilter kf = padded(sf.child(4, k.text), k.padded || isPadded(kp));
                const int kNode = tree.add(sNode, k.text, kf);
                for (const auto& [tk, t] : k.types)
                    tree.add(kNode, t.text,
                             padded(kf.child(5, t.text), t.padded || isPadded(below(kp, tk))));
            }
        }
    }
    return tree;
}
