#include "xrefcalltree.h"

namespace {

class TreeMaker {
public:
    TreeMaker(const TXrefIndex& index, TXrefDirection direction, int maxDepth, int maxNodes)
        : fIndex(index)
        , fDirection(direction)
        , fMaxDepth(maxDepth)
        , fNodesLeft(maxNodes)
    {
    }

    void grow(TXrefTreeNode& node, QList<TXrefKey>& path)
    {
        if (int(path.size()) >= fMaxDepth)
            return;
        path.append(node.key);
        if (fDirection == TXrefDirection::Callees)
            growCallees(node, path);
        else
            growCallers(node, path);
        path.removeLast();
    }

private:
    bool add(TXrefTreeNode& parent, TXrefTreeNode child, QList<TXrefKey>& path)
    {
        if (fNodesLeft <= 0)
            return false;
        --fNodesLeft;
        child.cycle = !child.key.item.isEmpty() && path.contains(child.key);
        parent.children.append(std::move(child));
        TXrefTreeNode& added = parent.children.last();
        if (!added.cycle && !added.unresolved && !added.key.item.isEmpty())
            grow(added, path);
        return true;
    }

    void growCallees(TXrefTreeNode& node, QList<TXrefKey>& path)
    {
        QList<TXrefKey> seen;
        for (const auto& [use, target] : fIndex.callsOf(node.key)) {
            if (!target.key.item.isEmpty() && seen.contains(target.key))
                continue;
            seen << target.key;
            TXrefTreeNode child;
            child.key = target.key;
            child.from = node.key;
            child.line = use.line;
            child.name = use.name;
            child.kind = use.kind;
            child.unresolved = use.kind == TXrefUseKind::Call && target.how == TXrefResolution::Unresolved;
            if (!add(node, std::move(child), path))
                return;
        }
    }

    void growCallers(TXrefTreeNode& node, QList<TXrefKey>& path)
    {
        QList<TXrefKey> seen;
        for (const TXrefHit& hit : fIndex.callersOf(node.key)) {
            if (seen.contains(hit.from))
                continue;
            seen << hit.from;
            TXrefTreeNode child;
            child.key = hit.from;
            child.from = hit.from;
            child.line = hit.use.line;
            child.name = hit.use.name;
            if (!add(node, std::move(child), path))
                return;
        }
    }

    const TXrefIndex& fIndex;
    TXrefDirection fDirection;
    int fMaxDepth;
    int fNodesLeft;
};

} // namespace

TXrefTreeNode xrefCallTree(
    const TXrefIndex& index, const TXrefKey& root, TXrefDirection direction, int maxDepth, int maxNodes)
{
    TXrefTreeNode top;
    top.key = root;
    top.name = root.item;
    QList<TXrefKey> path;
    TreeMaker(index, direction, maxDepth, maxNodes).grow(top, path);
    return top;
}
