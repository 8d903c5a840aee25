#pragma once

#include "xrefindex.h"

#include <QList>
#include <QString>

// The calls around one item as a tree: what it calls (and what those call),
// or who calls it (and who calls those). An item that is already on the way
// from the root is shown once more, marked as a cycle, and not followed.
// The tree is asked for a level at a time (the panel fills a branch when it
// is opened), or whole for a printed answer.
enum class TXrefDirection { Callees, Callers };

struct TXrefTreeNode {
    TXrefKey key; // the item of the node; empty for an unresolved or indirect call
    TXrefKey from; // the item whose line makes the call
    int line = 0; // that line, from 1
    QString text; // that line's text
    QString name; // the name called
    TXrefUseKind kind = TXrefUseKind::Call;
    bool cycle = false;
    bool unresolved = false;
    bool hasChildren = false; // a level below it can be asked for
    QList<TXrefTreeNode> children; // filled by xrefCallTree only
};

// The children of the last item of `path`, the items from the root down to
// it: a child already on the path is a cycle and has no children.
QList<TXrefTreeNode> xrefCallTreeLevel(
    const TXrefIndex& index, const QList<TXrefKey>& path, TXrefDirection direction);

// The whole tree, level by level; it stops growing at `maxDepth` levels and
// `maxNodes` nodes (a large account's callers of a common subroutine could
// otherwise grow without end).
TXrefTreeNode xrefCallTree(const TXrefIndex& index, const TXrefKey& root, TXrefDirection direction,
    int maxDepth = 64, int maxNodes = 20000);
