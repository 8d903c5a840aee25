#include "completion.h"

#include "basicmemo.h"

#include <Qsci/qsciabstractapis.h>
#include <Qsci/qscilexer.h>

#include <QKeyEvent>

// The control asks its lexer's word list for the entries of the pop-up; this
// one answers from the owner's words.
class TCompletionList : public QsciAbstractAPIs {
public:
    TCompletionList(QsciLexer& lexer, TEditorCompletion::WordSource words)
        : QsciAbstractAPIs(&lexer)
        , fWords(std::move(words))
    {
    }

    // The words that start with the one being typed (the last of the
    // context), without the typed word itself.
    void updateAutoCompletionList(const QStringList& context, QStringList& list) override
    {
        const QString typed = context.isEmpty() ? QString() : context.last();
        for (const QString& word : fWords()) {
            if (word.startsWith(typed, Qt::CaseInsensitive) && word.compare(typed, Qt::CaseInsensitive) != 0)
                list.append(word);
        }
    }

    QStringList callTips(const QStringList&, int, QsciScintilla::CallTipsStyle, QList<int>&) override
    {
        return {};
    }

private:
    TEditorCompletion::WordSource fWords;
};

TEditorCompletion::TEditorCompletion(TBasicMemo& memo, WordSource words)
    : QObject(&memo)
    , fMemo(memo)
{
    new TCompletionList(*memo.lexer(), std::move(words)); // owned by the lexer
    memo.setAutoCompletionSource(QsciScintilla::AcsAPIs);
    memo.setAutoCompletionThreshold(Threshold);
    memo.setAutoCompletionCaseSensitivity(false);
    memo.setAutoCompletionUseSingle(QsciScintilla::AcusNever);
    memo.installEventFilter(this);
}

TEditorCompletion* TEditorCompletion::attach(TBasicMemo& memo, WordSource words)
{
    return new TEditorCompletion(memo, std::move(words));
}

void TEditorCompletion::showList() { fMemo.autoCompleteFromAPIs(); }

bool TEditorCompletion::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &fMemo && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (!fMemo.isListActive())
            fAskedFor = false;
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::ControlModifier) {
            showList();
            fAskedFor = true;
            return true;
        }
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && fMemo.isListActive() && !fAskedFor)
            fMemo.cancelList(); // the key goes on to the control and ends the line
    }
    return QObject::eventFilter(watched, event);
}
