#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class TBasicMemo;

// Word completion in one source editor control: a pop-up list of the words
// its owner hands out that start with the word being typed. It comes up by
// itself once a word has three characters, and at once on Ctrl+Space. The
// words are asked for each time the list comes up, so they follow the text.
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
    // The word from its start up to the caret.
    QString typedWord() const;
    // Enter after a whole word (LOOP, then Enter) ends the line; it does not
    // take the list's choice.
    bool typedWordIsComplete() const;

    TBasicMemo& fMemo;
    WordSource fWords;
};
