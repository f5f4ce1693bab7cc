#pragma once

#include <QSortFilterProxyModel>

#include <vector>

class NavTreeModel;

// The navigation tree with a search text applied (see nodesShown), for the tree view.
class NavTreeFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit NavTreeFilterModel(NavTreeModel* source, QObject* parent = nullptr);

    QString filterText() const { return m_text; }
    void setFilterText(const QString& text);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    NavTreeModel* m_source;
    QString m_text;
    mutable std::vector<bool> m_shown;
    mutable bool m_stale = true; // the tree changed since m_shown was worked out
};
