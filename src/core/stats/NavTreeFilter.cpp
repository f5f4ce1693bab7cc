#include "core/stats/NavTreeFilter.h"

std::vector<bool> nodesShown(const NavTree& tree, QStringView typed)
{
    const QStringView text = typed.trimmed();
    std::vector<bool> shown(size_t(tree.size()), text.isEmpty());
    if (text.isEmpty() || shown.empty())
        return shown;
    // A child is always added after its parent, so one backward pass carries every match up.
    for (int i = tree.size() - 1; i > 0; --i) {
        const NavNode& n = tree.node(i);
        if (!shown[size_t(i)] && n.text.contains(text, Qt::CaseInsensitive))
            shown[size_t(i)] = true;
        if (shown[size_t(i)])
            shown[size_t(n.parent)] = true;
    }
    shown[0] = true;
    return shown;
}
