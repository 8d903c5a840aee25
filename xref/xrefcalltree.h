#pragma once

#include "xrefindex.h"

#include <QList>
#include <QString>

// The calls around one item as a tree: what it calls (and what those call),
// or who calls it (and who calls those). An item that is already on the way
// from the root is shown once more, marked as a cycle, and not followed.
enum class TXrefDirection { Callees, Callers };

struct TXrefTreeNode {
    TXrefKey key; // the item of the node; empty for an unresolved or indirect call
    TXrefKey from; // the item whose line makes the call
    int line = 0; // that line, from 1
    QString name; // the name called
    TXrefUseKind kind = TXrefUseKind::Call;
    bool cycle = false;
    bool unresolved = false;
    QList<TXrefTreeNode> children;
};

// The tree stops growing at `maxDepth` levels and `maxNodes` nodes (a large
// account's callers of a common subroutine could otherwise grow without end).
TXrefTreeNode xrefCallTree(const TXrefIndex& index, const TXrefKey& root, TXrefDirection direction,
    int maxDepth = 64, int maxNodes = 20000);
