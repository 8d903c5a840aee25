#pragma once

#include <QString>

// A server-side search request: the item ids of FileName whose records hold
// SearchWord. The search panel fills it.
class TEditorFileSearch {
public:
    QString FileName;
    QString SearchWord;
    bool IgnoreCase = true;
};
