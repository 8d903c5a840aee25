#pragma once

#include "foldednames.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <unordered_map>
#include <vector>

// The names an item's lines hold, each spelling numbered once, and each
// number tied to the number its spelling has without regard to ASCII case.
// A pass over the item then compares and collects names as numbers in
// vectors instead of hashing their texts again. Numbers are never taken
// back: a table kept across edits grows with the spellings it has seen.
class TNameTable {
public:
    // The spelling's number, given the first time it is seen.
    int intern(QStringView spelling);
    // The spelling's number, or -1 when it was never seen.
    int find(QStringView spelling) const;

    // The number shared by every spelling of the name in any case.
    int folded(int name) const { return fFolded[size_t(name)]; }
    const QString& text(int name) const { return fTexts[name]; }
    int size() const { return int(fTexts.size()); }
    int foldedCount() const { return int(fByFolded.size()); }

private:
    QList<QString> fTexts; // the views below point into these
    std::vector<int> fFolded;
    std::unordered_map<QStringView, int, foldednames::ExactHash> fBySpelling;
    foldednames::Map<int> fByFolded;
};
