#pragma once

#include <QString>
#include <QStringList>

namespace SQLite {
class Statement;
}

// Which lines of tblGoogleDays a tree node stands for, as structured data. Every consumer
// (statistics, chart, report details) reads this one structure; it becomes SQL only as
// conditions with bound parameters.
enum class Network
{
    Any,
    Search,  // "Search Only"
    Content  // "Content Only"
};

QString networkValue(Network n); // the stored AdwordsTyp text, empty for Any

struct NodeFilter
{
    int level = 0; // 0 root, 1 campaign, 2 ad group, 3 network side, 4 keyword, 5 keyword type
    QString campaign;
    QString adgroup;
    Network network = Network::Any;
    QString keyword;
    QString kwType; // level 5 only: shown and keyed, but adds no condition

    static NodeFilter root();
    NodeFilter child(int childLevel, const QString& value) const;

    // " AND Campaign = ? AND ..." for the node's conditions; empty for the root.
    QString conditions() const;
    // The values of conditions() in order.
    QStringList values() const;
    // Binds values() from index first on; returns the next free index.
    int bind(SQLite::Statement& st, int first) const;

    // The column whose value names a grid row at this level, and the grid's first caption.
    QString groupColumn() const;
    QString levelCaption() const;

    // The tree's key ("0-Campaign Summary", "1-Campain: 'c'", ...) and its path text.
    QString key() const;
    QString pathText() const;

    bool operator==(const NodeFilter&) const = default;
};
