/*
 * Builds caller or callee trees over a TXrefIndex. calleesOf and callersOf turn one item's calls
 * or callers into nodes, one per distinct target or caller. xrefCallTreeLevel marks, for each of
 * them, whether it repeats an item on the path and whether it can be opened. TreeMaker calls that
 * level function recursively, carrying the path and a node budget shared by the whole tree.
 */
#include "xrefcalltree.h"

namespace {

// Whether the node can be opened: an item of the index, not a cycle, with
// calls (or callers) of its own.
bool hasChildren(const TXrefIndex& index, const TXrefTreeNode& node, TXrefDirection direction)
{
    // An empty item also stops, as for an indirect call or a catalogued name with no known source.
    if (node.cycle || node.unresolved || node.key.item.isEmpty())
        return false;
    return direction == TXrefDirection::Callees ? index.makesCalls(node.key) : index.hasCallers(node.key);
}

QList<TXrefTreeNode> calleesOf(const TXrefIndex& index, const TXrefKey& key)
{
    QList<TXrefTreeNode> nodes;
    QList<TXrefKey> seen;
    for (const auto& [use, target] : index.callsOf(key)) {
        if (!target.key.item.isEmpty() && seen.contains(target.key))
            continue;
        seen << target.key;
        TXrefTreeNode node;
        node.key = target.key;
        node.from = key;
        node.line = use.line;
        node.text = use.text;
        node.name = use.name;
        node.kind = use.kind;
        node.unresolved = use.kind == TXrefUseKind::Call && target.how == TXrefResolution::Unresolved;
        nodes << node;
    }
    return nodes;
}

QList<TXrefTreeNode> callersOf(const TXrefIndex& index, const TXrefKey& key)
{
    QList<TXrefTreeNode> nodes;
    QList<TXrefKey> seen;
    for (const TXrefHit& hit : index.callersOf(key)) {
        // hitsOf sorts by caller, then line, so each caller's node carries its first calling line.
        if (seen.contains(hit.from))
            continue;
        seen << hit.from;
        TXrefTreeNode node;
        node.key = hit.from;
        // The caller's own line makes the call, so key and from are the same item here.
        node.from = hit.from;
        node.line = hit.use.line;
        node.text = hit.use.text;
        node.name = hit.use.name;
        nodes << node;
    }
    return nodes;
}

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
        // path holds the root and node's ancestors. With maxDepth 2, the root's children are grown
        // once more and their children stay leaves; with maxDepth 0, only the root is returned.
        if (int(path.size()) >= fMaxDepth)
            return;
        path.append(node.key);
        for (TXrefTreeNode& child : xrefCallTreeLevel(fIndex, path, fDirection)) {
            // fNodesLeft is shared by every level of the recursion, so maxNodes bounds the whole
            // tree, not one level; the root is not counted.
            if (fNodesLeft <= 0)
                break;
            --fNodesLeft;
            node.children.append(std::move(child));
            TXrefTreeNode& added = node.children.last();
            if (added.hasChildren)
                grow(added, path);
        }
        // Restores path for node's remaining siblings.
        path.removeLast();
    }

private:
    const TXrefIndex& fIndex;
    TXrefDirection fDirection;
    int fMaxDepth;
    int fNodesLeft;
};

} // namespace

QList<TXrefTreeNode> xrefCallTreeLevel(
    const TXrefIndex& index, const QList<TXrefKey>& path, TXrefDirection direction)
{
    if (path.isEmpty())
        return {};
    QList<TXrefTreeNode> nodes = direction == TXrefDirection::Callees ? calleesOf(index, path.last())
                                                                      : callersOf(index, path.last());
    for (TXrefTreeNode& node : nodes) {
        // path ends with the parent itself, so an item that calls itself is marked as a cycle at
        // once.
        node.cycle = !node.key.item.isEmpty() && path.contains(node.key);
        node.hasChildren = hasChildren(index, node, direction);
    }
    return nodes;
}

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
