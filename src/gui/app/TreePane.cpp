/*
 * Shows the navigation tree with a search field above it and keeps its current row in step with
 * the browsing state. A row the user picks goes through chooseNode into the state, and a change of
 * the state comes back through showNode. Typing goes to searchTree, which either reads the tree
 * again or only narrows the filter. The view works on the filter model, so its indexes must pass
 * through nodeAt or viewIndexOf to match node numbers.
 */
#include "gui/app/TreePane.h"

#include "core/stats/BrowseState.h"
#include "core/stats/NavTreeFilter.h"
#include "gui/browser/NavTreeFilterModel.h"
#include "gui/browser/NavTreeModel.h"
#include "gui/ui/Dialogs.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Counted in widths of the letter x when the view's minimum width is worked out.
constexpr int kReadableNameLength = 14;

} // namespace

TreePane::TreePane(BrowseState& state, QWidget* parent) : QGroupBox(parent), m_state(state)
{
    setObjectName(u"treePane"_s);
    m_search = new QLineEdit;
    m_search->setObjectName(u"treeSearch"_s);
    m_search->setPlaceholderText(tr("Search the tree"));
    m_search->setClearButtonEnabled(true);
    m_searchNote = new QLabel(tr("There are more matches than shown: type more of the name."));
    m_searchNote->setObjectName(u"treeSearchNote"_s);
    m_searchNote->setWordWrap(true);
    m_searchNote->hide();
    m_tree = new QTreeView;
    m_tree->setObjectName(u"tree"_s);
    m_tree->setHeaderHidden(true);
    // However narrow the window, a campaign's name keeps room beside its icon, two levels in.
    m_tree->setMinimumWidth(2 * m_tree->indentation() +
                            style()->pixelMetric(QStyle::PM_SmallIconSize) +
                            fontMetrics().horizontalAdvance(QString(kReadableNameLength, u'x')));
    // Every row is one line of text: the view need not measure each row it lays out.
    m_tree->setUniformRowHeights(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_search);
    layout->addWidget(m_searchNote);
    layout->addWidget(m_tree);

    m_treeModel = new NavTreeModel(this);
    m_treeModel->setNodeIcon(style()->standardIcon(QStyle::SP_DirIcon));
    connect(m_treeModel, &NavTreeModel::readFailed, this,
            [this](const QString& error) { Dialogs::warn(this, error); });
    m_treeFilter = new NavTreeFilterModel(m_treeModel, this);
    m_tree->setModel(m_treeFilter);
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would not be to this one.
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid())
                    return; // the search hid the node: the grid keeps it
                if (Status s = chooseNode(nodeAt(current)); !s)
                    Dialogs::warn(this, s.error);
            });
    connect(&m_state, &BrowseState::viewChanged, this, &TreePane::showNode);
    connectSearch();
}

void TreePane::connectSearch()
{
    connect(m_search, &QLineEdit::textChanged, this, &TreePane::searchTree);
    // Ctrl+F goes to the search, Enter on to the nodes found, Esc empties it.
    auto* find = new QAction(tr("Search the Tree"), this);
    // Belongs to the pane with the default window-wide context, so the key works wherever the
    // focus is in the window.
    find->setShortcut(QKeySequence::Find);
    addAction(find);
    connect(find, &QAction::triggered, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    connect(m_search, &QLineEdit::returnPressed, m_tree, qOverload<>(&QWidget::setFocus));
    auto* clearSearch = new QAction(tr("Empty the Tree's Search"), m_search);
    clearSearch->setShortcut(Qt::Key_Escape);
    // Esc empties the field only while the field itself has the focus, and keeps its usual meaning
    // elsewhere.
    clearSearch->setShortcutContext(Qt::WidgetShortcut);
    m_search->addAction(clearSearch);
    connect(clearSearch, &QAction::triggered, m_search, &QLineEdit::clear);
}

Status TreePane::fillTree(SQLite::Database& db, const QString& rootText)
{
    // Later searches read through this pointer, so the database must stay open for as long as the
    // pane may search it.
    m_db = &db;
    m_rootText = rootText;
    const Status s = readTree();
    expandTree();
    return s;
}

// Reads the tree for the text now in the search field. Without a database, or when the read fails,
// the model gets a tree made from the root text alone.
Status TreePane::readTree()
{
    m_searchNote->hide();
    m_readFor = m_search->text().trimmed();
    // Stays false unless the search succeeds and is complete, so after a failure the next
    // keystroke reads again instead of filtering a tree that lacks nodes.
    m_readWhole = false;
    if (!m_db) {
        m_treeModel->setTree(NavTree(m_rootText));
        return Status::success();
    }
    auto found = searchNavTree(*m_db, m_rootText, m_search->text());
    if (!found) {
        m_treeModel->setTree(NavTree(m_rootText));
        return Status::failure(found.error());
    }
    m_searchNote->setVisible(!found.value().complete);
    m_readWhole = found.value().complete;
    m_treeModel->setTree(std::move(found.value().tree));
    return Status::success();
}

QList<QWidget*> TreePane::tabOrder() const
{
    return {m_search, m_tree};
}

const NavTree& TreePane::tree() const
{
    return m_treeModel->tree();
}

Status TreePane::chooseNode(int node)
{
    // Guards against a node number outside the current tree and against a state that has no
    // database yet.
    if (node < 0 || node >= tree().size() || !m_state.database())
        return Status::failure(tr("No node of the tree is selected."));
    auto filter = m_treeModel->settledFilter(node);
    if (!filter)
        return Status::failure(filter.error());
    m_state.setNode(filter.value());
    return Status::success();
}

void TreePane::showNode()
{
    const QModelIndex shown = viewIndexOf(shownNode());
    // When the user's own click changed the state, the row is current already; skipping it avoids
    // a needless scroll and a second round through chooseNode.
    if (shown.isValid() && m_tree->currentIndex() != shown) {
        m_tree->setCurrentIndex(shown);
        m_tree->scrollTo(shown);
    }
}

int TreePane::shownNode()
{
    return m_treeModel->nodeOf(m_treeModel->reveal(m_state.node().key()));
}

void TreePane::reveal(const QString& key)
{
    m_treeModel->reveal(key);
}

int TreePane::nodeAt(const QModelIndex& viewIndex) const
{
    return m_treeModel->nodeOf(m_treeFilter->mapToSource(viewIndex));
}

// The index is invalid when the filter hides the node, so callers test it before use.
QModelIndex TreePane::viewIndexOf(int node) const
{
    return m_treeFilter->mapFromSource(m_treeModel->indexOf(node));
}

void TreePane::expandTree()
{
    // Only a search's tree is read whole: opening all of the lazy one would read every node.
    if (!m_search->text().trimmed().isEmpty()) {
        m_tree->expandAll();
        return;
    }
    // Leaves only the root's direct children in view.
    m_tree->collapseAll();
    m_tree->expand(viewIndexOf(0));
}

void TreePane::searchTree(const QString& text)
{
    // Rows the filter hides move the view's current row; that move is no choice of a node.
    const QSignalBlocker blocker(m_tree->selectionModel());
    // Typing on narrows the last search: its nodes hold every node the longer text finds.
    const QString typed = text.trimmed();
    // After a complete read for "shoe", "shoes" and "red shoe" only filter, while "sho" reads
    // again. m_readFor stays "shoe" meanwhile, so deleting the last letter of "shoes" needs no
    // read either.
    const bool narrows = m_readWhole && !m_readFor.isEmpty() &&
                         typed.contains(m_readFor, Qt::CaseInsensitive);
    const Status read = narrows ? Status::success() : readTree();
    // Set after the read and before the lookups below, so that expanding and finding the shown
    // node work on the rows the new text leaves.
    m_treeFilter->setFilterText(text);
    expandTree();
    const QModelIndex shown = viewIndexOf(shownNode());
    if (shown.isValid()) {
        m_tree->setCurrentIndex(shown);
        m_tree->scrollTo(shown);
    } else {
        // The state's node is filtered out, so no row is marked; the state keeps its node, and a
        // later text that lets it through marks it again.
        m_tree->selectionModel()->clear();
    }
    // With its signals blocked, the selection model does not tell the view about the moved row, so
    // the repaint is asked for here.
    m_tree->viewport()->update();
    // Reported last, once the tree, filter and current row agree again.
    if (!read)
        Dialogs::warn(this, read.error);
}
