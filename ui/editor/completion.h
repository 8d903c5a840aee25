#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class TBasicMemo;

// Word completion in one source editor control: a pop-up list of the words
// its owner hands out that start with the word being typed. It comes up by
// itself once a word has three characters, and at once on Ctrl+Space. The
// words are asked for each time the list comes up, so they follow the text.
// Tab takes the chosen word. Enter takes it only from a list asked for with
// Ctrl+Space: on a list that came up by itself Enter ends the line as typed,
// so typing a name and Enter never turns it into another word.
class TEditorCompletion : public QObject {
    Q_OBJECT
public:
    using WordSource = std::function<QStringList()>;
    static constexpr int Threshold = 3;

    // Lives as long as the control (it is its child).
    static TEditorCompletion* attach(TBasicMemo& memo, WordSource words);

    // Pops the list up for the word left of the caret.
    void showList();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEditorCompletion(TBasicMemo& memo, WordSource words);

    TBasicMemo& fMemo;
    bool fAskedFor = false; // the list showing was asked for with Ctrl+Space
};
