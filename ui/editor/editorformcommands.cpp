// The commands of the source editor window: the doAction overloads and what
// they run.
#include "editorform.h"

#include "basicmemo.h"
#include "commandnames.h"
#include "compilemarks.h"
#include "conversions.h"
#include "customlanguage.h"
#include "definitionjump.h"
#include "dynarray.h"
#include "editoraids.h"
#include "editordialogs.h"
#include "editorservices.h"
#include "editortexts.h"
#include "interaction.h"
#include "itemlanguage.h"
#include "languagehost.h"
#include "linemessages.h"
#include "localfiles.h"
#include "memoplace.h"
#include "memoprinter.h"
#include "parser.h"
#include "parserstyle.h"
#include "recordtext.h"
#include "symbolaids.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <exception>

// Indent, outdent and trim work without a language too: they are the same
// for every language.
TCustomLanguage& TfEditorForm::anyLanguage()
{
    if (fLanguage)
        return *fLanguage;
    // The fallback is created on the first call only; later calls return the same fPlainLanguage
    // object, so anything it keeps between calls survives.
    if (!fPlainLanguage)
        fPlainLanguage = std::make_unique<TCustomLanguage>();
    return *fPlainLanguage;
}

// --- doAction without argument

bool TfEditorForm::doAction(int action)
{
    // The four groups are tried in turn and the first one that claims the action ends the search.
    // A false result means that no group handled the code. A group can also return false for a
    // code it knows, as acClose and acPrepareRun do. That false then falls through to the later
    // groups, and since none of them lists those codes, the overall result stays false.
    return doPlainAction(action) || doLanguageAction(action) || doBookmarkAction(action)
        || doOpenAction(action);
}

bool TfEditorForm::doPlainAction(int action)
{
    // The active memo is looked up once for every action, including those that never use it, such
    // as save or build.
    TBasicMemo* memo = activeMemo();
    switch (action) {
    case acSave:
        Save();
        return true;
    case acSaveAs:
        SaveAs();
        return true;
    case acClose:
        // A refused close returns false, so the caller of doAction learns that the window stays
        // open.
        if (!canClose())
            return false;
        closeWithoutQuery();
        return true;
    case acSaveLocal:
        SaveLocal();
        return true;
    case acAutoSave:
        AutoSave();
        return true;
    case acBuild:
        Build();
        return true;
    case acPublish:
        Publish();
        return true;
    case acPrint:
        Print();
        return true;
    case acCopy:
        memo->copy();
        return true;
    case acCut:
        // In a read-only window cut turns into copy, so the selection still reaches the clipboard
        // while the text stays unchanged.
        FReadOnly ? memo->copy() : memo->cut();
        return true;
    case acPaste:
        if (!FReadOnly)
            memo->paste();
        return true;
    case acUndo:
        memo->undo();
        return true;
    case acRedo:
        memo->redo();
        return true;
    case acGoToLine:
        askLine(false);
        return true;
    case acGoToCol:
        askLine(true);
        return true;
    case acKeyHelp:
        keyHelp();
        return true;
    case acFindReferences:
        fAids->symbols()->findReferences();
        return true;
    case acQuickInfo:
        fAids->symbols()->quickInfo();
        return true;
    case acRenameSymbol:
        if (!FReadOnly)
            fAids->symbols()->startRename();
        return true;
    case acFocus:
        memo->setFocus();
        return true;
    case acPrepareRun:
        // The result is passed through unchanged, so the caller learns whether the item ended up
        // saved and cleanly built.
        return PrepareRun();
    case acClosing:
        // Unlike acClose, this path does not ask canClose first; the form is marked as closing
        // before it closes.
        fClosing = true;
        closeWithoutQuery();
        return true;
    case acReconnected:
        reopenItem();
        return true;
    default:
        return false;
    }
}

bool TfEditorForm::doLanguageAction(int action)
{
    // The host is dereferenced for every action of this group, including those that never use it.
    TLanguageHost& host = *activeHost();
    // Within this switch only the trim and comment cases consult this flag. The sequence actions
    // check FReadOnly themselves in askSequence.
    const bool changes = !FReadOnly;
    switch (action) {
    case acTrimF:
        // Trimming goes through anyLanguage, so it works even for an item that has no language.
        if (changes)
            anyLanguage().TrimF(host);
        return true;
    case acTrimB:
        if (changes)
            anyLanguage().TrimB(host);
        return true;
    case acGoToLabel:
        askLabel();
        return true;
    case acBlockStart:
    case acBlockEnd:
        // One call serves both edges: true selects the block start, false the block end.
        fAids->goToBlockEdge(action == acBlockStart);
        return true;
    case acNextLabel:
        // Label stepping needs a real language. Without one the action is still reported as
        // handled but does nothing.
        if (fLanguage)
            fLanguage->NextLabel(host);
        return true;
    case acPrevLabel:
        if (fLanguage)
            fLanguage->PrevLabel(host);
        return true;
    case acExpand:
        askExpand();
        return true;
    case acSequence:
        askSequence(false);
        return true;
    case acReSequence:
        askSequence(true);
        return true;
    case acFormat:
        // Formatting is wrapped so that the memo is refreshed and the captured place is restored
        // after the lines change.
        if (fLanguage)
            rewriteLinesInPlace([&] { fLanguage->Format(host); });
        return true;
    case acCommentIn:
    case acCommentOut:
        // Both comment actions share one wrapper; the captured action value chooses CommentIn or
        // CommentOut inside the lambda.
        if (changes && fLanguage)
            rewriteLinesInPlace(
                [&] { action == acCommentIn ? fLanguage->CommentIn(host) : fLanguage->CommentOut(host); });
        return true;
    default:
        return false;
    }
}

void TfEditorForm::rewriteLinesInPlace(const std::function<void()>& rewrite)
{
    TBasicMemo* memo = activeMemo();
    // The place is captured before the rewrite. RefreshMemo runs before restore, so the old place
    // is applied to the refreshed text rather than to the old display.
    const TMemoPlace place(*memo);
    rewrite();
    memo->RefreshMemo();
    place.restore(*memo);
}

bool TfEditorForm::doBookmarkAction(int action)
{
    TBasicMemo* memo = activeMemo();
    switch (action) {
    case acAddBookmark:
        // Bookmarks are set or removed on the caret line of the active memo only.
        memo->setBookmark(memo->CurY(), true);
        return true;
    case acDeleteBookmark:
        memo->setBookmark(memo->CurY(), false);
        return true;
    case acNextBookmark:
        nextBookmark();
        return true;
    case acPreviousBookmark:
        previousBookmark();
        return true;
    case acClearBookmarks:
        // Clearing reaches both memos, unlike add and delete, which touch only the active one.
        fMemo->clearBookmarks();
        fMemo2->clearBookmarks();
        return true;
    default:
        return false;
    }
}

bool TfEditorForm::doOpenAction(int action)
{
    switch (action) {
    case acLoadWord:
        // Each pair of actions shares one helper. The flag chooses a view window (true) or an
        // editing window (false); see openItem.
        openWordAtCursor(false);
        return true;
    case acViewWord:
        openWordAtCursor(true);
        return true;
    case acLoadItem:
        openIncludeAtCursor(false);
        return true;
    case acViewItem:
        openIncludeAtCursor(true);
        return true;
    case acLoadAll:
        openAllIncludes(false);
        return true;
    case acViewAll:
        openAllIncludes(true);
        return true;
    default:
        return false;
    }
}

// --- doAction with a number

bool TfEditorForm::doAction(int action, int params)
{
    switch (action) {
    case acFontSize:
        // A size of zero or less is ignored, yet the action still counts as handled. Both memos
        // get the same size so that the two panes stay alike.
        if (params > 0) {
            fMemo->setFontSize(params);
            fMemo2->setFontSize(params);
        }
        return true;
    case acGoToLine:
        GoToLine(params);
        return true;
    case acGoToValue:
        GoToValue(params);
        return true;
    case acIndent:
    case acOutdent:
        if (action == acIndent || !FReadOnly) {
            // params is passed on as the amount to shift. The memo is refreshed afterwards so the
            // shifted lines are redrawn.
            action == acIndent ? anyLanguage().Indent(*activeHost(), params)
                               : anyLanguage().OutDent(*activeHost(), params);
            activeMemo()->RefreshMemo();
        }
        return true;
    default:
        return false;
    }
}

// --- doAction with a text

bool TfEditorForm::doAction(int action, const QString& params)
{
    switch (action) {
    case acSaveAs: {
        const int mark = int(params.indexOf(FieldMark));
        // params carries a first part and an optional second part, split at the first FieldMark.
        // For example, with a 9-character text whose mark is at index 4, SaveAs gets characters
        // 0–3 and characters 5–8. Without a mark the whole text becomes the first argument and the
        // second is an empty string.
        SaveAs(params.left(mark < 0 ? params.size() : mark), mark < 0 ? QString() : params.mid(mark + 1));
        return true;
    }
    case acSaveLocal:
        SaveLocal(params);
        return true;
    case acSetLanguage:
        setLanguage(params);
        return true;
    case acInsertText:
        InsertText(params);
        return true;
    case acSequence:
        sequenceFromText(false, params);
        return true;
    case acReSequence:
        sequenceFromText(true, params);
        return true;
    case acBuild:
        Build(params);
        return true;
    case acPublish:
        Publish(params);
        return true;
    case acFontName:
        // An empty font name is ignored, but the action is still reported as handled.
        if (!params.isEmpty()) {
            fMemo->setFontName(params);
            fMemo2->setFontName(params);
        }
        return true;
    case acGoToLabel:
        if (fLanguage)
            fLanguage->GoToLabel(*activeHost(), params);
        return true;
    default:
        return false;
    }
}

// --- doAction with find options

bool TfEditorForm::doAction(int action, const TFindInfo& findInfo)
{
    switch (action) {
    case acFind:
        Find(findInfo);
        return true;
    case acFindUse:
        FindUse(findInfo);
        return true;
    case acReplace:
        replace(findInfo, false);
        return true;
    case acReplaceAll:
        replace(findInfo, true);
        return true;
    case acFindAgain:
        FindAgain(findInfo);
        return true;
    default:
        return false;
    }
}

// --- Build and catalog

std::optional<QString> TfEditorForm::commandFor(
    const QString& given, const QString& account, const QString& languageDefault) const
{
    // The first non-empty source wins: the given command, then the account command, then the
    // language default. For example, with given empty and account "X", "X" is expanded.
    // ExpandCommand fills in the file and item names. checkedCommand reports an empty result as a
    // name that could not be quoted.
    const QString command = !given.isEmpty() ? given : !account.isEmpty() ? account : languageDefault;
    return EditorTexts::ExpandCommand(command, fFileName, fItemName);
}

// Only the BASIC languages carry a default build command.
QString TfEditorForm::buildRefusal() const
{
    // The refusal is keyed on DefaultBuild even when the caller is cataloguing, so a language
    // without a build command can't be catalogued either.
    if (!fLanguage || fLanguage->DefaultBuild().isEmpty()) {
        // The language name is appended only when there is one, so the message never ends with a
        // dangling "; this item is".
        const QString name = fLanguage ? fLanguage->LanguageName() : QString();
        return QStringLiteral("Only BASIC programs are built and catalogued")
            + (name.isEmpty() ? QString() : QStringLiteral("; this item is ") + name);
    }
    // The stored-command check comes second: an item with no build default is reported for its
    // language even if its file is a command file.
    if (IsCommandFile(fFileName))
        return QStringLiteral("Items of ") + fFileName
            + QStringLiteral(" are stored commands, not programs: they are not built or catalogued");
    // An empty string means the item may be built or catalogued.
    return QString();
}

// The command, or nothing after telling why there is none.
std::optional<QString> TfEditorForm::checkedCommand(
    const QString& what, const QString& given, const QString& account, const QString& languageDefault)
{
    const QString refusal = buildRefusal();
    // Each failure is written to the output with the file, item and verb, for example "was not
    // built", and nullopt is returned. Callers therefore only need to test the optional.
    if (!refusal.isEmpty()) {
        output(fFileName + QLatin1Char(' ') + fItemName + QStringLiteral(" was not ") + what
            + QStringLiteral(": ") + refusal);
        return std::nullopt;
    }
    const auto command = commandFor(given, account, languageDefault);
    if (!command) {
        // This picks the name to blame. If the file name can be quoted, the item name must be the
        // one that failed; otherwise the file name is reported.
        const bool fileFits = QuotedCommandName(fFileName).has_value();
        output(fFileName + QLatin1Char(' ') + fItemName + QStringLiteral(" was not ") + what
            + QStringLiteral(": ") + UnquotableNameReason(fileFits ? fItemName : fFileName));
    }
    return command;
}

void TfEditorForm::Build(const QString& given)
{
    const auto command = checkedCommand(QStringLiteral("built"), given, services().accountBuildCommand(),
        fLanguage ? fLanguage->DefaultBuild() : QString());
    // Unsaved changes are saved first. If that save fails nothing is built, so the build always
    // works on the stored text.
    if (!command || (fModified && !Save()))
        return;
    const QString record = Rec();
    // The record is handed over by reference because the build may rewrite the item. It is
    // reloaded into the editor only when it actually changed, which avoids a needless reload.
    QString built = record;
    const QString listing = services().build(fFileName, fItemName, *command, built);
    if (built != record)
        loadRecord(built);
    // fBuiltRecord remembers the text of the last build that produced no errors; warnings still
    // count as clean. On errors it is cleared, so PrepareRun knows a rebuild is needed.
    if (showCompileMessages(listing))
        fBuiltRecord = Rec();
    else
        fBuiltRecord.reset();
}

bool TfEditorForm::PrepareRun()
{
    // Running needs both a file and an item name; without them false is returned before any save
    // or build.
    if (fFileName.isEmpty() || fItemName.isEmpty())
        return false;
    if (fModified && !Save())
        return false;
    // A rebuild happens only when the current text differs from the last clean build. If Build
    // refuses or reports errors, fBuiltRecord still differs from Rec(), so false is returned.
    if (fBuiltRecord != Rec())
        Build();
    return fBuiltRecord == Rec();
}

void TfEditorForm::Publish(const QString& given)
{
    // Cataloguing mirrors Build but uses the catalog commands. It does not touch fBuiltRecord, so
    // it never marks the text as ready to run.
    const auto command = checkedCommand(QStringLiteral("catalogued"), given,
        services().accountCatalogCommand(), fLanguage ? fLanguage->DefaultCatalog() : QString());
    if (!command || (fModified && !Save()))
        return;
    const QString record = Rec();
    QString published = record;
    const QString listing = services().publish(fFileName, fItemName, *command, published);
    if (published != record)
        loadRecord(published);
    showCompileMessages(listing);
}

// Every build replaces the marks of the one before.
bool TfEditorForm::showCompileMessages(const QString& listing) { return showCompileMessages(fLanguage, listing); }

bool TfEditorForm::showCompileMessages(const TCustomLanguage* compiler, const QString& listing)
{
    // The listing is turned into per-line marks for this item. The marks go to fMemo, and the
    // problems view is then refreshed.
    const QList<TLineMessage> marks = compileMarksFor(compiler, listing, fFileName, fItemName, lines());
    fMemo->lineMessages().show(marks);
    fAids->showProblemsAgain();
    // Returns true when no mark is an error. Warnings alone, or no marks at all, give true.
    return std::none_of(marks.begin(), marks.end(), [](const TLineMessage& mark) { return !mark.warning; });
}

std::optional<TIncludedItem> TfEditorForm::includedItemAt(int line) const
{
    // The :: qualifier calls the free function of the same name; without it this member would call
    // itself.
    return ::includedItemAt(fLanguage, lines(), line, fFileName);
}

void TfEditorForm::showMessageAt(int line, const QString& text, bool warning)
{
    if (line < 1 || line > fMemo->lineCount())
        return;
    fMemo->lineMessages().show({ { line - 1, text, warning } });
}

// --- Search

namespace {

TMemoFindOptions memoOptions(const TFindInfo& info)
{
    TMemoFindOptions options;
    options.matchCase = info.MatchCase;
    options.wholeWord = info.WholeWord;
    // Only fdDown searches forward; any other direction value searches backwards.
    options.forward = info.Direction == fdDown;
    return options;
}

} // namespace

bool TfEditorForm::findWithQuestion(const QString& text, const TMemoFindOptions& options)
{
    TBasicMemo* memo = activeMemo();
    if (memo->FindText(text, options))
        return true;
    // A backward search never offers to wrap and simply reports failure.
    if (!options.forward)
        return false;
    // Once the search from the top has failed the text is nowhere in the
    // window, and asking again would only repeat the same answer.
    const auto answer = interaction().askQuestion(
        QStringLiteral("Search text not found. Start again from the top?"), IInteraction::Buttons::YesNo);
    if (answer != IInteraction::Answer::Yes)
        return false;
    // After a yes the caret moves to row 0, column 0 and the search runs once more; its result is
    // returned as it stands.
    memo->setCaret(0, 0);
    return memo->FindText(text, options);
}

bool TfEditorForm::Find(const TFindInfo& options)
{
    const TMemoFindOptions translated = memoOptions(options);
    const bool found = findWithQuestion(options.FindText, translated);
    // The text and options are remembered even when nothing was found, so FindAgain repeats
    // exactly this search.
    fFindText = options.FindText;
    *fFindOptions = translated;
    return found;
}

bool TfEditorForm::showFirstMatch(const QString& text, bool matchCase, int fromLine)
{
    TMemoFindOptions options;
    options.matchCase = matchCase;
    TBasicMemo* memo = activeMemo();
    // fromLine is 1-based, and zero or a negative value starts at the top. Apart from case
    // matching, the options keep their defaults.
    memo->setCaret(fromLine > 0 ? fromLine - 1 : 0, 0);
    return memo->FindText(text, options);
}

bool TfEditorForm::FindAgain(const TFindInfo& options)
{
    // With no earlier search, FindAgain behaves like Find with the given options. Otherwise the
    // given options are ignored in favour of the stored ones, and no wrap question is asked.
    if (fFindText.isEmpty())
        return Find(options);
    return activeMemo()->FindText(fFindText, *fFindOptions);
}

void TfEditorForm::FindUse(const TFindInfo& options)
{
    // The matching lines are kept in FFindList as well as handed to the references view.
    FFindList = EditorTexts::FindAllLines(lines(), options.FindText, options.MatchCase);
    services().showReferences(FFindList);
}

void TfEditorForm::replace(const TFindInfo& options, bool all)
{
    // In a read-only window replace does nothing; all selects one replacement or every one.
    if (!FReadOnly)
        activeMemo()->FindAndReplace(options.FindText, options.ReplaceText, memoOptions(options), all);
}

// --- Text

void TfEditorForm::InsertText(const QString& text)
{
    if (FReadOnly)
        return;
    QString inserted = text;
    // Each FieldMark becomes a CRLF line break. The text is then indented for the selection start,
    // or for the caret column when nothing is selected, so later lines line up under the first.
    inserted.replace(FieldMark, QStringLiteral("\r\n"));
    TBasicMemo* memo = activeMemo();
    const int column = memo->hasSelectedText() ? memo->selStartCol() : memo->CurX();
    memo->InsertText(EditorTexts::IndentedForInsertion(inserted, column));
}

// --- Go to

void TfEditorForm::GoToLine(int line) { activeMemo()->setCurY(line - 1); }

void TfEditorForm::GoToValue(int value)
{
    TBasicMemo* memo = activeMemo();
    // A negative column means the value was not found on the caret line, and the caret stays where
    // it is.
    const int column = EditorTexts::ValueColumn(memo->lineText(memo->CurY()), value);
    if (column >= 0)
        memo->setCurX(column);
}

void TfEditorForm::askLine(bool column)
{
    QString answer;
    if (!interaction().inputQuery(QStringLiteral("Torvane"),
            column ? QStringLiteral("Column Number") : QStringLiteral("Line Number"), answer))
        return;
    // A result of zero is refused. A column number is 1-based and is converted by subtracting one,
    // like a line number in GoToLine.
    const int number = IntOf(answer);
    if (number == 0) {
        interaction().showError(column ? QStringLiteral("Please enter a valid column number")
                                       : QStringLiteral("Please enter a valid line number"));
        return;
    }
    if (column)
        activeMemo()->setCurX(number - 1);
    else
        GoToLine(number);
    activeMemo()->setFocus(); // the next keystroke goes to the line gone to
}

void TfEditorForm::askLabel()
{
    if (!fLanguage)
        return;
    // The prompt starts with the token at the cursor. Cancelling or clearing the text does
    // nothing.
    QString label = activeHost()->GetTokenAtCursor();
    if (interaction().inputQuery(QStringLiteral("Torvane"), QStringLiteral("Label Name"), label)
        && !label.isEmpty())
        fLanguage->GoToLabel(*activeHost(), label);
}

void TfEditorForm::askExpand()
{
    if (!fLanguage)
        return;
    // The prompt is pre-filled with the mask "$0". A cancelled or emptied mask expands nothing and
    // skips the refresh.
    QString mask = QStringLiteral("$0");
    if (interaction().inputQuery(QStringLiteral("Expand"), QStringLiteral("Mask to apply"), mask)
        && !mask.isEmpty()) {
        fLanguage->Expand(*activeHost(), mask);
        activeMemo()->RefreshMemo();
    }
}

void TfEditorForm::askSequence(bool resequence)
{
    if (FReadOnly || !fLanguage)
        return;
    QString text;
    // The dialog starts from empty text and the number 1, and may change both before they are
    // used.
    int number = 1;
    if (!dialogs().askSequence(resequence, text, number))
        return;
    resequence ? fLanguage->Resequence(*activeHost(), text, number)
               : fLanguage->Sequence(*activeHost(), text, number, 0);
    activeMemo()->RefreshMemo();
}

void TfEditorForm::sequenceFromText(bool resequence, const QString& params)
{
    if (FReadOnly || !fLanguage)
        return;
    // params is read as a dynamic array: field 1 is the text and field 2 the number. For example,
    // " 10 " trims to 10. A field 2 that is not a number stops the action with nothing changed.
    const QString text = ExtractDyn(params, 1);
    bool isNumber = false;
    const int number = ExtractDyn(params, 2).trimmed().toInt(&isNumber);
    if (!isNumber)
        return;
    resequence ? fLanguage->Resequence(*activeHost(), text, number)
               : fLanguage->Sequence(*activeHost(), text, number, 0);
    activeMemo()->RefreshMemo();
}

// --- Bookmarks

void TfEditorForm::nextBookmark()
{
    TBasicMemo* memo = activeMemo();
    // A negative result means there is no bookmark in that direction. Otherwise the caret goes to
    // column 0 of the found line.
    const int line = EditorTexts::NextBookmarkLine(
        memo->CurY(), memo->lineCount(), [memo](int l) { return memo->isBookmarked(l); });
    if (line >= 0)
        memo->setCaret(line, 0);
}

void TfEditorForm::previousBookmark()
{
    TBasicMemo* memo = activeMemo();
    const int line
        = EditorTexts::PreviousBookmarkLine(memo->CurY(), [memo](int l) { return memo->isBookmarked(l); });
    if (line >= 0)
        memo->setCaret(line, 0);
}

// --- Opening other items

void TfEditorForm::openItem(bool view, const QString& fileName, const QString& itemName)
{
    // view opens a view window, otherwise an editing window is shown.
    view ? services().viewEditor(fileName, itemName) : services().showEditor(fileName, itemName);
}

TDefinitionActions TfEditorForm::definitionActions()
{
    TDefinitionActions actions;
    // The item is read without messages, converted to editor text and split at CRLF into lines. A
    // failed read returns false and leaves lines as it was.
    actions.readItem = [this](const QString& fileName, const QString& itemName, QStringList& lines) {
        QString record;
        if (!services().readItemQuietly(fileName, itemName, record))
            return false;
        lines = RecordToEditorText(record).split(QStringLiteral("\r\n"));
        return true;
    };
    actions.openItem = [this](const QString& fileName, const QString& itemName) {
        openItem(false, fileName, itemName);
    };
    actions.openItemAtLine = [this](const QString& fileName, const QString& itemName, int line) {
        // The definition code counts lines from 0, while showEditorAtLine takes 1-based numbers,
        // hence the +1.
        services().showEditorAtLine(fileName, itemName, line + 1);
    };
    actions.ownFile = [this] { return fFileName; };
    actions.calledItem = [this](const QString& name, QString& fileName, QString& itemName) {
        return services().calledItem(name, fileName, itemName);
    };
    return actions;
}

void TfEditorForm::openWordAtCursor(bool view)
{
    QString fileName = fFileName;
    // The dialog starts from this window's file and the word at the cursor, so the user can
    // correct either before anything opens.
    QString itemName = activeHost()->GetWordAtCursor();
    if (dialogs().askItemName(false, fileName, itemName))
        openItem(view, fileName, itemName);
}

void TfEditorForm::openIncludeAtCursor(bool view)
{
    if (!fLanguage)
        return;
    QString fileName, itemName;
    if (fLanguage->extractItemReference(activeHost()->getLineAtCursor(), fileName, itemName)) {
        // A reference without a file name means an item in this window's file.
        openItem(view, fileName.isEmpty() ? fFileName : fileName, itemName);
        return;
    }
    // The line names nothing: ask, starting from this window's file.
    fileName = fFileName;
    if (dialogs().askItemName(false, fileName, itemName))
        openItem(view, fileName, itemName);
}

void TfEditorForm::openAllIncludes(bool view)
{
    if (!fLanguage)
        return;
    // Every line is scanned and each include opens its own window; an item included twice is
    // opened twice.
    for (const QString& line : lines()) {
        QString fileName, itemName;
        if (fLanguage->extractInclude(line, fileName, itemName))
            openItem(view, fileName.isEmpty() ? fFileName : fileName, itemName);
    }
}

// --- Printing

void TfEditorForm::Print()
{
    TMemoPrintOptions options;
    options.title = fFileName + QLatin1Char(' ') + fItemName;
    options.jobName = QStringLiteral("Torvane Print [") + fItemName + QLatin1Char(']');
    TMemoPrinter printer(options);
    if (!dialogs().askPrinter(printer))
        return;
    // Errors thrown while printing are reported. The printer state is still checked afterwards
    // because a failure may leave it in the Error state without throwing.
    try {
        fMemo->Print(printer);
    } catch (const std::exception& error) {
        interaction().showError(
            QStringLiteral("Error printing document ") + QString::fromLocal8Bit(error.what()));
        return;
    }
    if (printer.printerState() == QPrinter::Error) {
        interaction().showError(
            QStringLiteral("Error printing document ") + QStringLiteral("the printer failed"));
        return;
    }
    interaction().showMessage(QStringLiteral("Document has been sent to the printer"));
}

// --- Keyword help

QString TfEditorForm::keyHelpToken() const
{
    // Without a parser the whole word at the cursor is used instead of a token.
    if (!fLanguage || !fLanguage->Parser())
        return activeMemo()->FullWordAtCursor();
    TBasicMemo* memo = activeMemo();
    const QString line = memo->lineText(memo->CurY());
    const int column = memo->CurX();
    TLexState state;
    state.setText(line);
    QString last;
    int reached = 0;
    // The caret line is tokenised from its start until the summed token lengths reach the caret
    // column, and the last token read is returned. For example, with the caret at column 3 and a
    // 5-character first token, reached becomes 5 after one pass and that token is returned. At
    // column 0 one token is still read, because this is a do-while. If tokens run out first, the
    // last one read is kept.
    do {
        int type = 0;
        QString value;
        const TParserStyle* style = nullptr;
        if (!fLanguage->Parser()->NextToken(type, value, style, state))
            break;
        last = value;
        reached += int(value.size());
    } while (reached < column);
    return last;
}

void TfEditorForm::keyHelp()
{
    // An empty word still goes out, so that the user is told there is none.
    if (OnKeyHelp)
        OnKeyHelp(this, QStringLiteral("BASIC"), keyHelpToken());
}
