#pragma once

#include "definitionjump.h"
#include "symbolsearch.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class TBasicMemo;
class TCustomLanguage;
class TSymbolPanel;

// The aids of a source window on the word at the caret, over its two
// controls: Find All References into the strip under the text, the hover
// text (mouse dwell, or from the keyboard), rename of a label or variable
// shown before it is applied and applied as one undo step, and a mark on the
// other uses of the word on screen a moment after the caret stops. The
// finding is TSymbolSearch's; this class only shows it.
class TSymbolAids : public QObject {
    Q_OBJECT
public:
    using ActiveMemo = std::function<TBasicMemo*()>;
    using LanguageSource = std::function<const TCustomLanguage*()>;
    // The text's lines and their tokens as the aids' last reading left them,
    // when the text has not changed since; false otherwise.
    using ReadText = std::function<bool(QStringList& lines, QList<TLineTokens>& tokens)>;

    static constexpr int HighlightIndicator = 12;
    // How long the caret rests before the other uses are marked.
    static constexpr int HighlightPauseMs = 250;

    TSymbolAids(TBasicMemo& upper, TBasicMemo& lower, ActiveMemo activeMemo, LanguageSource language,
        TDefinitionActions actions, TSymbolSearch::ItemReader readItem, ReadText readText = {},
        QObject* parent = nullptr);
    ~TSymbolAids() override;

    // The strip for the window to place under the text.
    TSymbolPanel* panel() const;
    // Where a hover finds a keyword's entry.
    void setKeywordText(TSymbolSearch::KeywordText keywordText) { fKeywordText = std::move(keywordText); }

    // Shift+F12: lists the uses of the label, variable or EQU name at the
    // caret; false (and a notice) when the caret is on none.
    bool findReferences();
    // Ctrl+K Ctrl+I: the hover text of the word at the caret, in a tooltip
    // at the caret; false when there is none.
    bool quickInfo();
    // Rename: the strip asks for the new name and shows the changed lines.
    bool startRename();
    // The hover text of a word in a control (empty: none).
    QString hoverAt(const TBasicMemo& memo, int line, int column) const;
    // The text of the last tooltip this class showed.
    QString lastTip() const { return fLastTip; }

    // Marks the uses of the word at the active control's caret on the lines
    // on screen now (instead of after the pause).
    void highlightNow();
    // The marked places, as (line, column), in text order.
    QList<std::pair<int, int>> highlighted() const;

private:
    TSymbolSearch search() const;
    // The memo's lines: the last reading's, with `finder` told their tokens,
    // while the text is as it was read; else read from the memo now.
    QStringList linesFor(const TBasicMemo& memo, TSymbolSearch& finder) const;
    QString ownFile() const;
    void goToUse(const TSymbolUse& use);
    void applyRename(const QString& newName);
    void clearHighlight();
    void showTip(TBasicMemo& memo, const QString& text);

    TBasicMemo& fUpper;
    TBasicMemo& fLower;
    ActiveMemo fActiveMemo;
    LanguageSource fLanguage;
    TDefinitionActions fActions;
    TSymbolSearch::ItemReader fReadItem;
    ReadText fReadText;
    TSymbolSearch::KeywordText fKeywordText;
    QPointer<TSymbolPanel> fPanel;
    QTimer fHighlightPause;
    QString fLastTip;
    // Where the rename started: it is planned again from there when applied.
    int fRenameLine = -1;
    int fRenameColumn = 0;
    QPointer<TBasicMemo> fRenameMemo;
};
