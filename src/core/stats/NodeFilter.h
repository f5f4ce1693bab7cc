#pragma once

#include <QString>
#include <QStringList>

class SqlStatement;

// Which lines of tblGoogleDays a tree node stands for, as structured data. Every consumer
// (statistics, chart, report details) reads this one structure; it becomes SQL only as
// conditions with bound parameters.
enum class Network
{
    Any,
    Search, // "Search Only"
    Content // "Content Only"
};

QString networkValue(Network n); // the stored AdwordsTyp text, empty for Any

// A stored value as the tree shows and keys it: without surrounding blanks (spaces), as the
// engine's TRIM removes them.
QString trimBlanks(QStringView text);

struct NodeFilter
{
    int level = 0; // 0 root, 1 campaign, 2 ad group, 3 network side, 4 keyword, 5 keyword type
    QString campaign;
    QString adgroup;
    Network network = Network::Any;
    QString keyword;
    QString kwType; // level 5 only: the keyword's match type
    // Set when some stored value on the node's path carries surrounding blanks: the
    // conditions then compare trimmed values (slower, as no index serves them).
    bool paddedValues = false;

    static NodeFilter root();
    NodeFilter child(int childLevel, const QString& value) const;

    // " AND Campaign = ? AND ..." for the node's conditions; empty for the root. A stored value
    // matches when it equals the node's value ignoring letter case (and surrounding blanks
    // when paddedValues is set).
    QString conditions() const;
    // The values of conditions() in order.
    QStringList values() const;
    // Binds values() from index first on; returns the next free index.
    int bind(SqlStatement& st, int first) const;

    // The column whose value names a grid row at this level, and the grid's first caption.
    QString groupColumn() const;
    QString levelCaption() const;

    // The tree's key ("0-Campaign Summary", "1-Campain: 'c'", ...) and its path text.
    QString key() const;
    QString pathText() const;
    // What this node adds to its parent's path text ("Campain: 'c'", " > Adgroup: 'a'", ...).
    QString pathStep() const;
    // The same appended to out, so a path grows in place without a text per step.
    void appendPathStep(QString& out) const;

    bool operator==(const NodeFilter&) const = default;
};
