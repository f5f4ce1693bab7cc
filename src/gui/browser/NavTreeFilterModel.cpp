#include "gui/browser/NavTreeFilterModel.h"

#include "core/stats/NavTreeFilter.h"
#include "gui/browser/NavTreeModel.h"

NavTreeFilterModel::NavTreeFilterModel(NavTreeModel* source, QObject* parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    // Before the proxy hears of the reset, so no row is judged by the old tree's nodes.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_stale = true; });
    setSourceModel(source);
}

void NavTreeFilterModel::setFilterText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_stale = true;
    invalidateFilter();
}

bool NavTreeFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    // Without a text every row shows, also those a lazy tree reads later.
    if (m_text.trimmed().isEmpty())
        return true;
    if (m_stale) {
        m_shown = nodesShown(m_source->tree(), m_text);
        m_stale = false;
    }
    const int node = m_source->nodeOf(m_source->index(sourceRow, 0, sourceParent));
    return node >= 0 && size_t(node) < m_shown.size() && m_shown[size_t(node)];
}
