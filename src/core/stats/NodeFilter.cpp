/*
 * Turns a tree node's level and names into SQL conditions, the values to bind, captions and path
 * text. The level decides how many of the fields count: conditions(), values() and pathText() each
 * run from the campaign down to it, and fields below it are ignored. The placeholders are
 * positional, so conditions() and values() must list the fields in the same order.
 */
#include "core/stats/NodeFilter.h"

#include "core/db/SqlStatement.h"

using namespace Qt::StringLiterals;

QString networkValue(Network n)
{
    switch (n) {
    case Network::Search:
        return u"Search Only"_s;
    case Network::Content:
        return u"Content Only"_s;
    case Network::Any:
        break;
    }
    return {};
}

// Only the space character is cut; a tab or a no-break space stays. A text of nothing but spaces
// gives an empty one, as b runs up to e.
QString trimBlanks(QStringView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text[b] == u' ')
        ++b;
    while (e > b && text[e - 1] == u' ')
        --e;
    return text.mid(b, e - b).toString();
}

NodeFilter NodeFilter::root()
{
    return {};
}

// The copy carries the parent's names and paddedValues along, so a node is built by calling this
// level by level from root().
NodeFilter NodeFilter::child(int childLevel, const QString& value) const
{
    NodeFilter f = *this;
    f.level = childLevel;
    switch (childLevel) {
    case 1:
        f.campaign = value;
        break;
    case 2:
        f.adgroup = value;
        break;
    case 3:
        // Any text but the exact stored one for content counts as the search side, so a level 3
        // child never holds Any.
        f.network = value == networkValue(Network::Content) ? Network::Content : Network::Search;
        break;
    case 4:
        f.keyword = value;
        break;
    case 5:
        f.kwType = value;
        break;
    default:
        break;
    }
    return f;
}

QString NodeFilter::conditions() const
{
    // Each condition starts with AND, so the caller's WHERE needs a condition before it. Only
    // these fixed column names enter the SQL; the names of the node go through placeholders.
    static const char* const columns[] = {"Campaign", "Adgroup", "AdwordsTyp", "KeyWord", "kwType"};
    QString sql;
    for (int i = 0; i < qBound(0, level, 5); ++i) {
        const QString column = QString::fromLatin1(columns[i]);
        sql += paddedValues ? u" AND TRIM("_s + column + u") = ? COLLATE NOCASE"_s
                            : u" AND "_s + column + u" = ?"_s;
    }
    return sql;
}

QStringList NodeFilter::values() const
{
    QStringList v;
    if (level >= 1)
        v << campaign;
    if (level >= 2)
        v << adgroup;
    if (level >= 3)
        v << networkValue(network);
    if (level >= 4)
        v << keyword;
    if (level >= 5)
        v << kwType;
    return v;
}

// With first = 3, a level 2 node fills parameters 3 and 4 and returns 5.
int NodeFilter::bind(SqlStatement& st, int first) const
{
    for (const QString& v : values())
        st.bind(first++, v);
    return first;
}

QString NodeFilter::groupColumn() const
{
    // Indexed by the node's own level, this names the column one level below: the root groups by
    // Campaign, a campaign by Adgroup. Level 5 has nothing below it and repeats kwType.
    static const char* const columns[] = {"Campaign", "Adgroup", "AdwordsTyp",
                                          "KeyWord",  "kwType",  "kwType"};
    return QString::fromLatin1(columns[qBound(0, level, 5)]);
}

QString NodeFilter::levelCaption() const
{
    static const char* const captions[] = {"Campaigns", "Adgroups",     "Search and Content",
                                           "Keywords",  "Keyword Type", "Keyword Type"};
    return QString::fromLatin1(captions[qBound(0, level, 5)]);
}

QString NodeFilter::pathText() const
{
    if (level == 0)
        return u"Campaign Summary"_s;
    QString p;
    for (int l = 1; l <= qMin(level, 5); ++l) {
        // A copy set to level l makes pathStep() write that level's part alone. Campaign c with ad
        // group a gives "Campain: 'c' > Adgroup: 'a'".
        NodeFilter step = *this;
        step.level = l;
        p += step.pathStep();
    }
    return p;
}

QString NodeFilter::pathStep() const
{
    QString step;
    appendPathStep(step);
    return step;
}

void NodeFilter::appendPathStep(QString& out) const
{
    // The opening quote is part of each prefix; only the closing one is added here.
    const auto quoted = [&out](QStringView prefix, const QString& value) {
        out.append(prefix).append(value).append(u'\'');
    };
    switch (level) {
    case 1:
        quoted(u"Campain: '", campaign);
        break;
    case 2:
        quoted(u" > Adgroup: '", adgroup);
        break;
    case 3:
        out.append(network == Network::Content ? u" > Content" : u" > Search keywords");
        break;
    case 4:
        quoted(u" > Keyword: '", keyword);
        break;
    case 5:
        quoted(u" > KeywordType: '", kwType);
        break;
    default:
        out.append(u"Campaign Summary");
        break;
    }
}

QString NodeFilter::key() const
{
    return QString::number(level) + u'-' + pathText();
}
