#pragma once

#include <QString>

enum TFindMode { fmFind, fmReplace, fmReplaceAll };
enum TFindDirection { fdUp, fdDown };

// The find and replace options that the search panel hands to a document
// window.
class TFindInfo {
public:
    TFindInfo() { Clear(); }
    void Clear();

    TFindMode FindMode = fmFind;
    QString FindText;
    QString ReplaceText;
    bool MatchCase = false;
    bool WholeWord = false;
    TFindDirection Direction = fdDown;
};
