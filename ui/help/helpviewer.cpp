/*
 * A read-only help window. buildLayout stacks a caption label over a word-wrapping memo. ShowHelp
 * and showKeywordHelp load a title and text, making the memo writable only for the load. The
 * IEditWindow overrides accept only the listed capabilities and pass search, printing, saving,
 * font and go-to commands to the shared MemoTextCommands helpers that work on the memo.
 */
#include "helpviewer.h"

#include "basicmemo.h"
#include "editordialogs.h"
#include "findinfo.h"
#include "interaction.h"
#include "memoprinter.h"
#include "memotextcommands.h"
#include "recordlines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TfHelp::TfHelp(QWidget* parent)
    : TDocumentWindow(parent)
{
    setObjectName(QStringLiteral("Help"));
    setWindowTitle(QStringLiteral("Help"));
    buildLayout();
}

void TfHelp::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(this);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(4, 2, 4, 2);
    fCaptionLabel = new QLabel(QStringLiteral("Untitled"), toolbar);
    toolbarLayout->addWidget(fCaptionLabel, 1);
    fMemo = new TBasicMemo(this);
    // Help texts are prose: long lines wrap at the window's edge.
    fMemo->setMemoWordWrap(true);
    fMemo->setReadOnly(true);
    // Calls raiseActivate whenever the memo is entered, so clicking into the text does what
    // activating this document window does.
    connect(fMemo, &TBasicMemo::entered, this, [this] { raiseActivate(); });
    layout->addWidget(toolbar);
    layout->addWidget(fMemo, 1);
}

QString TfHelp::captionLabelText() const { return fCaptionLabel->text(); }

void TfHelp::ShowHelp(const QString& title, const QString& text)
{
    fCaptionLabel->setText(title);
    // setAllText is called while the memo is writable. Read-only is restored straight after, and
    // the caret returns to the top so each new text opens at its start.
    fMemo->setReadOnly(false);
    fMemo->setAllText(RecordLines::NormalisedText(text));
    fMemo->setMemoModified(false); // no bar of changed lines in a text that cannot change
    fMemo->setReadOnly(true);
    fMemo->setCaret(0, 0);
}

void TfHelp::showKeywordHelp(const QString& context, const QString& keyword, const QString& text)
{
    fContext = context;
    fKeyword = keyword;
    // The title joins context and keyword with one space: context "Basic" and keyword "PRINT" give
    // "Basic PRINT".
    ShowHelp(context + QLatin1Char(' ') + keyword, text);
}

// --- IEditWindow

bool TfHelp::can(int action)
{
    // Only saving, printing and the two find capabilities are offered; no editing capability is
    // granted.
    return action == cpSaveLocal || action == cpPrint || action == cpFind || action == cpFindUse;
}

bool TfHelp::fetch(int action, QString& value)
{
    // Only fcBuildCommand is answered, with an empty value and true. Any other request is false
    // and leaves value untouched.
    if (action != fcBuildCommand)
        return false;
    value.clear();
    return true;
}

bool TfHelp::doAction(int action)
{
    switch (action) {
    case acSaveLocal:
        SaveLocal();
        break;
    case acClose:
        close();
        break;
    case acPrint:
        PrintAll();
        break;
    case acCopy:
    case acCut: // the text is read-only: cut copies
        fMemo->copy();
        break;
    case acGoToLine:
    case acGoToCol:
        MemoTextCommands::askGoTo(*fMemo, interaction(), action == acGoToCol);
        break;
    default:
        break;
    }
    return false;
}

bool TfHelp::doAction(int action, int params)
{
    // Numeric commands all go to the memo helper, and its answer is passed back unchanged.
    return MemoTextCommands::numberCommand(*fMemo, action, params);
}

bool TfHelp::doAction(int action, const QString& params)
{
    switch (action) {
    case acFontName:
        MemoTextCommands::setFontName(*fMemo, params);
        return true;
    case acSaveLocal:
        // True is returned once the action is recognised, whatever the write reports; the error
        // text is dropped.
        SaveLocal(params);
        return true;
    default:
        return false;
    }
}

bool TfHelp::doAction(int action, const TFindInfo& findInfo)
{
    if (action != acFind)
        return false;
    MemoTextCommands::find(*fMemo, findInfo);
    return true;
}

// --- Commands

void TfHelp::PrintAll()
{
    TMemoPrintOptions options;
    // fKeyword is set only by showKeywordHelp. A text shown through ShowHelp alone prints under
    // the keyword of the last showKeywordHelp call, or just "Help " if there was none.
    options.title = QStringLiteral("Help ") + fKeyword;
    options.jobName = QStringLiteral("Torvane Print");
    MemoTextCommands::print(*fMemo, interaction(), dialogs(), options);
}

bool TfHelp::SaveLocal()
{
    // askAndSaveLocal receives a writer that stores the memo's whole text; its result is the
    // answer.
    return askAndSaveLocal(QString(), [this](const QString& path, QString& error) {
        return MemoTextCommands::saveLocal(path, fMemo->allText(), error);
    });
}

bool TfHelp::SaveLocal(const QString& path)
{
    QString error;
    // Only the success flag reaches the caller; the error message stays local.
    return MemoTextCommands::saveLocal(path, fMemo->allText(), error);
}
