#pragma once

#include "blockstructure.h"
#include "definitionjump.h"
#include "outlinebox.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class TAutoIndenter;
class TBasicMemo;
class TBlockMatcher;
class TCustomLanguage;

// The BASIC aids of a source window's two controls over one text: auto-indent,
// go to definition, the outline drop-down, block matching and folding. They
// are on while the window's language is a BASIC one; the block structure and
// the outline are read again a moment after the text stops changing.
class TEditorAids : public QObject {
    Q_OBJECT
public:
    using ActiveMemo = std::function<TBasicMemo*()>;
    // Blocks, folds and the outline read the whole text after every pause in
    // typing; on an item longer than this they stay off, so that opening and
    // typing in a very large item keep their speed.
    static constexpr int MaxLines = 20000;

    TEditorAids(TBasicMemo& upper, TBasicMemo& lower, ActiveMemo activeMemo, TDefinitionActions actions,
        QObject* parent = nullptr);
    ~TEditorAids() override;

    // Null, or a language of another family, turns the aids off.
    void setLanguage(const TCustomLanguage* language);
    const TCustomLanguage* language() const { return fLanguage; }

    // The drop-down for the window to place above the text.
    TOutlineBox* outlineBox() const { return fOutlineBox; }
    // F12: go to the definition of what is under the active control's caret.
    bool goToDefinition();
    // Block Start / Block End: the caret goes to the keyword that opens (or
    // closes) the block it is in.
    bool goToBlockEdge(bool start);
    // Reads the text again at once instead of after the pause.
    void refreshNow();
    const TBlockStructure& structure() const { return fStructure; }

private:
    void caretMoved(TBasicMemo& memo, int line);

    TBasicMemo& fUpper;
    TBasicMemo& fLower;
    ActiveMemo fActiveMemo;
    const TCustomLanguage* fLanguage = nullptr;
    TBlockStructure fStructure;
    QTimer fPause;
    QPointer<TOutlineBox> fOutlineBox;
    TDefinitionJump* fJump;
    TBlockMatcher* fUpperMatcher;
    TBlockMatcher* fLowerMatcher;
};
