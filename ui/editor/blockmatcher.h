#pragma once

#include <QObject>

class TBasicMemo;
class TBlockStructure;

// Highlights the partner of the block keyword under the caret of one editor
// control (IF ... END, FOR ... NEXT, LOOP ... REPEAT, BEGIN CASE ...
// END CASE), both words boxed. The structure is read, not owned: its owner
// calls refresh after replacing it.
class TBlockMatcher : public QObject {
    Q_OBJECT
public:
    static constexpr int MatchIndicator = 12;

    TBlockMatcher(TBasicMemo& memo, const TBlockStructure& structure, QObject* parent);

    void refresh();
    // Whether the last refresh found a partner to show.
    bool showing() const { return fShowing; }

private:
    void clear();

    TBasicMemo& fMemo;
    const TBlockStructure& fStructure;
    bool fShowing = false;
};
