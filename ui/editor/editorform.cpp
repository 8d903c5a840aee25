/*
 * Builds and runs the source editor window. Two TBasicMemo controls share one document inside a
 * splitter, each bound to its own TLanguageHost, with an aids object, a command panel run by
 * TEditorCommandLine and a context menu whose entries mostly go through doAction. Commands act on
 * activeMemo, which is chosen from the split state, the focus and fCurrent (the control entered
 * last). Edits in the active control set fModified, which drives the window title and the question
 * in canClose; closeEvent asks only until fCloseApproved is set. Messages, server work and dialogs
 * go through interaction, services and dialogs, which fall back to the manager or to objects of
 * the window's own.
 */
#include "editorform.h"
#include "editorkeys.h"

#include "autosavecopies.h"
#include "basicmemo.h"
#include "customlanguage.h"
#include "devmanager.h"
#include "dynarray.h"
#include "editoraids.h"
#include "editorcommandline.h"
#include "editordialogs.h"
#include "editorservices.h"
#include "editortexts.h"
#include "floatingpage.h"
#include "languagefactory.h"
#include "languagehost.h"
#include "memolook.h"
#include "outlinebox.h"
#include "recordtext.h"
#include "savechangesquestion.h"
#include "symbolaids.h"
#include "symbolpanel.h"
#include "uiinteraction.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Background of the line that holds the caret, given to both controls in setUpMemo.
const QColor ActiveLineColour(0xFF, 0xE4, 0xCA);
}

TfEditorForm::TfEditorForm(QWidget* parent)
    : QWidget(parent)
    , fHost(std::make_unique<TLanguageHost>())
    , fHost2(std::make_unique<TLanguageHost>())
    , fFindOptions(std::make_unique<TMemoFindOptions>())
{
    setObjectName(QStringLiteral("Editor"));
    // An accepted close deletes the window, so the destructor's release of the item and
    // OnCloseEditor follow it.
    setAttribute(Qt::WA_DeleteOnClose);
    buildLayout();
    buildPopupMenu();
    // Its callbacks reach the controls through activeMemo, and buildLayout has created the
    // controls by now.
    fLineEditor = std::make_unique<TEditorCommandLine>(*this);
    // Replaces the label's placeholder with text built from the names and the language, all still
    // empty here.
    refreshCaptionLabel();
}

TfEditorForm::~TfEditorForm()
{
    // The aids follow the controls' signals; they go before the controls.
    delete fAids;
    fAids = nullptr;
    // The hosts paint through the controls; let go of them first.
    fHost->setMemo(nullptr);
    fHost2->setMemo(nullptr);
    // Only a server item, with both a file and an item name, has anything to release; a local or
    // untitled document skips this.
    if (!fFileName.isEmpty() && !fItemName.isEmpty())
        services().releaseItem(FFileNo, fFileName, fItemName, fClosing);
    if (OnCloseEditor)
        OnCloseEditor(this, this);
}

// --- Layout

void TfEditorForm::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* topBar = new QWidget(this);
    auto* topLayout = new QHBoxLayout(topBar);
    topLayout->setContentsMargins(4, 2, 4, 2);
    fCaptionLabel = new QLabel(QStringLiteral("Untitled"), topBar);
    fCaptionLabel->installEventFilter(this);
    auto* lineButton = new QPushButton(QStringLiteral("Line"), topBar);
    auto* splitButton = new QPushButton(QStringLiteral("Split"), topBar);
    auto* pinButton = new QToolButton(topBar);
    pinButton->setText(QStringLiteral("Pin"));
    pinButton->setToolTip(QStringLiteral("Float this window on its own"));
    // While the window floats, "Dock" puts it back into its tab group.
    auto* dockButton = new QToolButton(topBar);
    dockButton->setText(QStringLiteral("Dock"));
    dockButton->setToolTip(QStringLiteral("Put this window back into its tab group"));
    // Shown only while the window floats: pin shows it and dock hides it again.
    dockButton->hide();
    fPinButton = pinButton;
    fDockButton = dockButton;
    topLayout->addWidget(fCaptionLabel, 1);
    topLayout->addWidget(lineButton);
    topLayout->addWidget(splitButton);
    topLayout->addWidget(pinButton);
    topLayout->addWidget(dockButton);
    connect(lineButton, &QPushButton::clicked, this, [this] { setCommandLineShown(!isCommandLineShown()); });
    connect(splitButton, &QPushButton::clicked, this, [this] { setSplit(!fSplit); });
    connect(pinButton, &QToolButton::clicked, this, [this] { pin(); });
    connect(dockButton, &QToolButton::clicked, this, [this] { dock(); });

    fSplitter = new QSplitter(Qt::Vertical, this);
    fMemo = new TBasicMemo(fSplitter);
    fMemo2 = new TBasicMemo(fSplitter);
    // Both controls show one document, so an edit in either appears in the other; fMemo2 stays
    // hidden until setSplit(true).
    fMemo2->shareDocumentWith(fMemo);
    fMemo2->hide();
    setUpMemo(fMemo, 1);
    setUpMemo(fMemo2, 2);
    // Each control has its own host; activeHost picks the host that matches activeMemo.
    fHost->setMemo(fMemo);
    fHost2->setMemo(fMemo2);
    // The aids get a getter rather than a fixed control, so each command they run finds the
    // control that is active at that moment.
    fAids = new TEditorAids(
        *fMemo, *fMemo2, [this] { return activeMemo(); }, definitionActions(), this);
    // Index 1 puts the outline box right after the caption label, ahead of the Line button.
    topLayout->insertWidget(1, fAids->outlineBox());

    fCommandPanel = new QWidget(this);
    auto* commandLayout = new QHBoxLayout(fCommandPanel);
    commandLayout->setContentsMargins(4, 2, 4, 2);
    auto* commandLabel = new QLabel(QStringLiteral("Line editor command"), fCommandPanel);
    fCommandEdit = new QLineEdit(fCommandPanel);
    // The label's text doubles as the edit's accessible name, and as its buddy the label passes
    // focus to the edit.
    fCommandEdit->setAccessibleName(commandLabel->text());
    commandLabel->setBuddy(fCommandEdit);
    auto* runButton = new QPushButton(QStringLiteral("Run"), fCommandPanel);
    commandLayout->addWidget(commandLabel);
    commandLayout->addWidget(fCommandEdit, 1);
    commandLayout->addWidget(runButton);
    fCommandPanel->hide();
    // Run and Enter both send the edit's whole text; RunCommandLine then clears it.
    connect(runButton, &QPushButton::clicked, this, [this] { RunCommandLine(fCommandEdit->text()); });
    connect(fCommandEdit, &QLineEdit::returnPressed, this, [this] { RunCommandLine(fCommandEdit->text()); });

    layout->addWidget(topBar);
    layout->addWidget(fSplitter, 1);
    layout->addWidget(fAids->symbols()->panel());
    layout->addWidget(fCommandPanel);
}

// number is 1 or 2 and is stored in fCurrent when the control is entered; activeMemo uses it when
// neither control has the focus.
void TfEditorForm::setUpMemo(TBasicMemo* memo, int number)
{
    memo->setMemoWordWrap(fWordwrap);
    memo->setShowModified(true);
    memo->setActiveLineColour(ActiveLineColour);
    memo->setShowActiveLineIndicator(true);
    memo->setContextMenuPolicy(Qt::CustomContextMenu);
    memo->installEventFilter(this);
    connect(memo, &TBasicMemo::entered, this, [this, number] {
        fCurrent = number;
        raiseActivate();
    });
    connect(memo, &QsciScintilla::textChanged, this, [this, memo] { memoChanged(memo); });
    // Undo back to the text last saved or loaded takes the marker away again.
    connect(memo, &QsciScintilla::modificationChanged, this, [this, memo](bool modified) {
        // Only a return to unmodified matters here, and only from the active control while the
        // window is marked modified; becoming modified is handled by memoChanged.
        if (!modified && fModified && memo == activeMemo())
            setModified(false);
    });
    // The main window follows the caret for Back and Forward.
    connect(memo, &QsciScintilla::cursorPositionChanged, this, [this, memo](int line, int column) {
        // QScintilla reports a 0-based line and column; they go out as x = column, y = line.
        if (memo == activeMemo() && OnCursorMove)
            OnCursorMove(this, QPoint(column, line));
    });
    setUpCompletion(memo);
    // Both controls share one menu, which pops up at the click point mapped to screen coordinates.
    connect(memo, &QWidget::customContextMenuRequested, this,
        [this, memo](const QPoint& at) { fPopupMenu->popup(memo->mapToGlobal(at)); });
}

void TfEditorForm::buildPopupMenu()
{
    // menu names a sub-menu, or is null for the top level; run is called when the entry is chosen.
    struct Entry {
        const char* menu; // sub-menu, or nullptr
        const char* caption;
        std::function<void()> run;
    };
    const Entry entries[] = {
        { "Bookmarks", "Add", [this] { doAction(acAddBookmark); } },
        { "Bookmarks", "Delete", [this] { doAction(acDeleteBookmark); } },
        { "Bookmarks", "Next", [this] { doAction(acNextBookmark); } },
        { "Bookmarks", "Previous", [this] { doAction(acPreviousBookmark); } },
        { "Bookmarks", "Clear", [this] { doAction(acClearBookmarks); } },
        { "Open", "Word at Cursor", [this] { doAction(acLoadWord); } },
        { "Open", "Include at Cursor", [this] { doAction(acLoadItem); } },
        { "Open", "All Includes", [this] { doAction(acLoadAll); } },
        { "View", "Word at Cursor", [this] { doAction(acViewWord); } },
        { "View", "Include at Cursor", [this] { doAction(acViewItem); } },
        { "View", "All Includes", [this] { doAction(acViewAll); } },
        { nullptr, "Copy", [this] { doAction(acCopy); } },
        { nullptr, "Paste", [this] { doAction(acPaste); } },
        { nullptr, "Select All", [this] { activeMemo()->SelectAll(); } },
        { nullptr, "Comment", [this] { doAction(acCommentOut); } },
        { nullptr, "Uncomment", [this] { doAction(acCommentIn); } },
        { nullptr, "Next Label", [this] { doAction(acNextLabel); } },
        { nullptr, "Prev Label", [this] { doAction(acPrevLabel); } },
        { nullptr, "GoTo Label", [this] { doAction(acGoToLabel); } },
        { nullptr, "GoTo Line", [this] { doAction(acGoToLine); } },
        { nullptr, "Go to Definition", [this] { fAids->goToDefinition(); } },
        { nullptr, "Find All References", [this] { doAction(acFindReferences); } },
        { nullptr, "Show Hover", [this] { doAction(acQuickInfo); } },
        { nullptr, "Rename Symbol", [this] { doAction(acRenameSymbol); } },
        { nullptr, "Where Used", [this] {
             if (OnWhereUsed)
                 OnWhereUsed(this, TokenAtCursor());
         } },
        { nullptr, "Sequence", [this] { doAction(acSequence); } },
        { nullptr, "Resequence", [this] { doAction(acReSequence); } },
        { nullptr, "Format", [this] { doAction(acFormat); } },
        { nullptr, "Run\tCtrl+F5", [this] {
             if (OnRun)
                 OnRun(this);
         } },
        { nullptr, "Expand", [this] { doAction(acExpand); } },
        { "Trim", "Front", [this] { doAction(acTrimF); } },
        { "Trim", "Back", [this] { doAction(acTrimB); } },
    };
    fPopupMenu = new QMenu(this);
    // Sub-menus are made on first use, so each appears where its first entry falls: Bookmarks,
    // Open and View at the top, Trim after Expand at the end.
    QMap<QString, QMenu*> subMenus;
    for (const Entry& entry : entries) {
        QMenu* target = fPopupMenu;
        if (entry.menu) {
            const QString name = QString::fromLatin1(entry.menu);
            if (!subMenus.contains(name))
                subMenus.insert(name, fPopupMenu->addMenu(name));
            target = subMenus.value(name);
        }
        // Text after a tab is shown as the entry's keys.
        const QString caption = QString::fromLatin1(entry.caption);
        const QString keys = EditorKeysOf(caption);
        // When EditorKeysOf gives keys they follow the caption after a tab; otherwise the caption
        // stands as written. addAction keeps its own copy of run, so the local table can end with
        // this function.
        target->addAction(keys.isEmpty() ? caption : caption + u'\t' + keys, this, entry.run);
    }
}

void TfEditorForm::applyLook(const TEditorLook& look)
{
    applyEditorLook(*fMemo, look);
    applyEditorLook(*fMemo2, look);
}

// --- Properties

void TfEditorForm::setFileName(const QString& value)
{
    fFileName = value;
    refreshCaptionLabel();
}

void TfEditorForm::setItemName(const QString& value)
{
    fItemName = value;
    refreshCaptionLabel();
}

void TfEditorForm::setLocalFileName(const QString& value)
{
    fLocalPath = value;
    refreshCaptionLabel();
}

// The record is made from the first control's whole text, which the second control shares.
QString TfEditorForm::Rec() const { return EditorTextToRecord(Text()); }

void TfEditorForm::setRec(const QString& record)
{
    // Loading counts as a change: the window ends up modified until setModified(false) is called.
    fMemo->loadUtf8(RecordToEditorUtf8(record));
    setModified(true);
}

QString TfEditorForm::Text() const { return fMemo->allText(); }

void TfEditorForm::setText(const QString& text)
{
    fMemo->setAllText(text);
    setModified(true);
}

QString TfEditorForm::SelText() const { return activeMemo()->GetSelection(); }

void TfEditorForm::setSelText(const QString& text)
{
    activeMemo()->setSelText(text);
    setModified(true);
}

void TfEditorForm::setModified(bool value)
{
    // Clearing also resets both controls' own modified flags, and setting leaves them alone. The
    // title is built from the local path, the item name and the flag, and it is set only when it
    // differs from the current one.
    fModified = value;
    if (!value) {
        fMemo->setMemoModified(false);
        fMemo2->setMemoModified(false);
    }
    const QString caption = EditorTexts::WindowCaption(fLocalPath, fItemName, value);
    if (caption != windowTitle())
        setWindowTitle(caption);
}

void TfEditorForm::setIsReadOnly(bool value)
{
    // Both controls turn read-only with the window; the command line reads FReadOnly through
    // IsReadOnly before every line change.
    FReadOnly = value;
    fMemo->setReadOnly(value);
    fMemo2->setReadOnly(value);
}

void TfEditorForm::SetLanguage(TCustomLanguage* language)
{
    fLanguage = language;
    // FHasLanguage only mirrors whether a language is set. Both hosts and the aids are each given
    // the new language.
    FHasLanguage = language != nullptr;
    fHost->setLanguage(language);
    fHost2->setLanguage(language);
    fAids->setLanguage(language);
    refreshCaptionLabel();
}

void TfEditorForm::setLanguage(const QString& name)
{
    // Without a language factory the window ends up with no language.
    SetLanguage(fLanguages ? fLanguages->languageByName(name) : nullptr);
}

void TfEditorForm::setWordWrap(bool value)
{
    fWordwrap = value;
    fMemo->setMemoWordWrap(value);
    fMemo2->setMemoWordWrap(value);
}

// The cursor queries go to the active control's host, so in split view they read the caret of the
// control in use.
QString TfEditorForm::LineAtCursor() const { return activeHost()->getLineAtCursor(); }

QString TfEditorForm::TokenAtCursor() const { return activeHost()->GetTokenAtCursor(); }

QString TfEditorForm::WordAtCursor() const { return activeHost()->GetWordAtCursor(); }

QString TfEditorForm::FullWordAtCursor() const { return activeMemo()->FullWordAtCursor(); }

bool TfEditorForm::CanUndo() const { return activeMemo()->isUndoAvailable(); }

bool TfEditorForm::CanRedo() const { return activeMemo()->isRedoAvailable(); }

QString TfEditorForm::captionLabelText() const { return fCaptionLabel->text(); }

void TfEditorForm::refreshCaptionLabel()
{
    // With no language the label gets an empty language name.
    fCaptionLabel->setText(EditorTexts::CaptionLabel(
        fLocalPath, fFileName, fItemName, fLanguage ? fLanguage->LanguageName() : QString()));
}

QStringList TfEditorForm::lines() const
{
    QStringList result;
    // Lines are read from the first control, with indices from 0 to lineCount - 1.
    for (int line = 0; line < fMemo->lineCount(); ++line)
        result.append(fMemo->lineText(line));
    return result;
}

// --- Active control

TBasicMemo* TfEditorForm::activeMemo() const
{
    // Not split: always the first control. When split, the focused control wins; if neither has
    // the focus, fCurrent decides. So a click on the command panel after work in the lower half
    // still targets the lower half.
    if (!fSplit)
        return fMemo;
    if (fMemo2->hasFocus())
        return fMemo2;
    if (!fMemo->hasFocus() && fCurrent == 2)
        return fMemo2;
    return fMemo;
}

TLanguageHost* TfEditorForm::activeHost() const
{
    return activeMemo() == fMemo2 ? fHost2.get() : fHost.get();
}

void TfEditorForm::memoChanged(TBasicMemo* memo)
{
    // Keeps the caret row inside the text after lines were removed: with 10 lines left and CurY at
    // 12, the caret moves to row 9 and keeps its column.
    if (memo->CurY() >= memo->lineCount())
        memo->setCaret(memo->lineCount() - 1, memo->CurX());
    // Only the active control reports, so the same edit seen in the other control is not counted
    // again.
    if (memo != activeMemo())
        return;
    setModified(true);
    if (OnChange)
        OnChange(this);
}

// --- View

void TfEditorForm::setSplit(bool on)
{
    fSplit = on;
    // Leaving split view hides fMemo2, and from then on activeMemo returns the first control even
    // when fCurrent is 2.
    fMemo2->setVisible(on);
    if (on)
        fCommandPanel->hide();
}

bool TfEditorForm::isCommandLineShown() const { return !fCommandPanel->isHidden(); }

void TfEditorForm::setCommandLineShown(bool on)
{
    fCommandPanel->setVisible(on);
    if (on)
        fCommandEdit->setFocus();
}

void TfEditorForm::RunCommandLine(const QString& command)
{
    // An empty command is not parsed, but the edit is still cleared and refocused.
    if (!command.isEmpty())
        fLineEditor->run(command);
    // The line editor may have closed the window; the edit box goes with it.
    if (fCloseApproved)
        return;
    fCommandEdit->clear();
    fCommandEdit->setFocus();
}

void TfEditorForm::pin()
{
    // The floating page is made once and reused by every later pin.
    if (!fFloating)
        fFloating = std::make_unique<TFloatingPage>(*this);
    fFloating->floatOut();
    fPinButton->hide();
    // Dock is offered only when the page says it can go back.
    fDockButton->setVisible(fFloating->canDock());
}

void TfEditorForm::dock()
{
    // Without a floating page, or when dockBack refuses, both buttons stay as they are.
    if (!fFloating || !fFloating->dockBack())
        return;
    fDockButton->hide();
    fPinButton->show();
    // Docking back raises OnActivateEditor, as a click in the window does.
    raiseActivate();
}

// --- Services

IInteraction& TfEditorForm::interaction()
{
    // The order is: the interaction set here, then the manager's main form, then a TUiInteraction
    // made on first need and kept.
    if (fInteraction)
        return *fInteraction;
    if (Manager && Manager->MainForm())
        return *Manager->MainForm();
    if (!fOwnInteraction)
        fOwnInteraction = std::make_unique<TUiInteraction>(this);
    return *fOwnInteraction;
}

IEditorServices& TfEditorForm::services()
{
    if (fServices)
        return *fServices;
    // The own services are rebuilt whenever Manager has changed since they were made, so the next
    // call picks up the new manager.
    auto* own = static_cast<TManagerServices*>(fOwnServices.get());
    if (!own || own->manager() != Manager)
        fOwnServices = std::make_unique<TManagerServices>(Manager);
    return *fOwnServices;
}

IEditorDialogs& TfEditorForm::dialogs()
{
    if (fDialogs)
        return *fDialogs;
    // Made once, bound to whatever interaction() returns at that first call.
    if (!fOwnDialogs)
        fOwnDialogs = std::make_unique<TStandardEditorDialogs>(this, interaction());
    return *fOwnDialogs;
}

// --- Closing and activation

bool TfEditorForm::canClose()
{
    // A window that lost its lock to another user while being edited (after
    // a new connection) is read-only but still holds the user's changes.
    if ((FReadOnly && !fLockLost) || !fModified)
        return true;
    // Yes saves, No discards the autosave copy, and Cancel keeps the window open.
    switch (interaction().askQuestion(
        SaveChangesQuestion(fFileName, fItemName), IInteraction::Buttons::YesNoCancel)) {
    case IInteraction::Answer::Yes:
        // A failed save keeps the window open. The error is shown only when fSaveFailure holds a
        // reason; it is empty when the user chose not to save.
        if (Save())
            return true;
        if (!fSaveFailure.isEmpty()) {
            interaction().showError(fFileName + QLatin1Char(' ') + fItemName
                + QStringLiteral(" was not saved: ") + fSaveFailure
                + QStringLiteral(". Nothing has been closed."));
        }
        return false;
    case IInteraction::Answer::No:
        // The changes are given up: nothing of them stays behind.
        autoSaveCopies().remove(autoSaveDocument());
        return true;
    // Cancel, or any other answer, keeps the window open.
    default:
        return false;
    }
}

void TfEditorForm::closeWithoutQuery()
{
    // Setting the flag first makes closeEvent accept without calling canClose.
    fCloseApproved = true;
    close();
}

void TfEditorForm::closeEvent(QCloseEvent* event)
{
    // A window closed from outside (its own title bar when floating, or a
    // tab's close button) still asks; closes already agreed do not ask again.
    if (!fCloseApproved && !fClosing && !canClose()) {
        event->ignore();
        return;
    }
    // Once a close is accepted the flag stays set, so RunCommandLine stops touching the edit box
    // and a repeated close does not ask again.
    fCloseApproved = true;
    event->accept();
}

void TfEditorForm::raiseActivate()
{
    if (OnActivateEditor)
        OnActivateEditor(this, this);
}

void TfEditorForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Only gaining activation raises the event; losing it changes nothing here.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        raiseActivate();
}

void TfEditorForm::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    raiseActivate();
}

// --- Keys

bool TfEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the caption label makes this the active editor but is not consumed, so the label
    // still gets the click.
    if (watched == fCaptionLabel && event->type() == QEvent::MouseButtonPress)
        raiseActivate();
    // Key presses from both controls go to handleFormKey; a true answer keeps the key from the
    // control.
    if ((watched == fMemo || watched == fMemo2) && event->type() == QEvent::KeyPress)
        return handleFormKey(static_cast<QKeyEvent*>(event));
    return QWidget::eventFilter(watched, event);
}

bool TfEditorForm::handleFormKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // ctrlOnly ignores Alt, so Ctrl+Alt+B acts like Ctrl+B; held is the exact set that the
    // shortcut tests below compare against.
    const bool ctrlOnly = (mods & Qt::ControlModifier) && !(mods & Qt::ShiftModifier);
    int key = event->key();
    const Qt::KeyboardModifiers held = mods & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    // Ctrl+K waits for its second key: Ctrl+I shows the hover text.
    if (fChordPending) {
        // Any key after Ctrl+K ends the wait, except Ctrl pressed alone again, as happens just
        // before Ctrl+I. A key that does not complete the chord then goes through the tests below
        // as usual.
        fChordPending = false;
        if (key == Qt::Key_I && held == Qt::ControlModifier)
            return doAction(acQuickInfo), true;
        if (key == Qt::Key_Control)
            fChordPending = true;
    }
    if (key == Qt::Key_K && held == Qt::ControlModifier) {
        fChordPending = true;
        return true;
    }
    if (key == Qt::Key_F12 && !held) {
        fAids->goToDefinition();
        return true;
    }
    if (key == Qt::Key_F12 && held == Qt::ShiftModifier)
        return doAction(acFindReferences), true;
    if (key == Qt::Key_F2 && held == Qt::ControlModifier)
        return doAction(acRenameSymbol), true;
    // F4 counts only with neither Ctrl nor Alt held; Shift reverses the direction.
    if (key == Qt::Key_F4 && !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
        // A build's messages first; without them, the checker's problems.
        const bool forward = !(mods & Qt::ShiftModifier);
        if (!activeMemo()->goToMessage(forward))
            fAids->goToProblem(forward);
        return true;
    }
    if (ctrlOnly) {
        switch (key) {
        case Qt::Key_B:
            return doAction(acPrevLabel), true;
        case Qt::Key_D:
        case Qt::Key_N:
            return doAction(acNextLabel), true;
        case Qt::Key_G:
            return askLine(false), true;
        case Qt::Key_L:
            return askLabel(), true;
        case Qt::Key_Backslash:
            // The mark is inserted here; the key still reaches OnKey below and is then kept from
            // the control.
            InsertText(QString(SubValueMark));
            break;
        case Qt::Key_BracketRight:
            InsertText(QString(ValueMark));
            break;
        default:
            break;
        }
    }
    const bool markInserted = ctrlOnly && (key == Qt::Key_Backslash || key == Qt::Key_BracketRight);
    if (OnKey)
        OnKey(key, mods);
    // OnKey takes the key by reference: a handler that sets it to 0 consumes it, and any other
    // value lets the control handle the key. For example, Ctrl+S is not handled here, so it goes
    // to OnKey, and if OnKey zeroes it the control never sees it.
    return markInserted || key == 0;
}

// --- IEditWindow basics

bool TfEditorForm::can(int action)
{
    switch (action) {
    case cpSave:
    case cpSaveAs:
    case cpSaveLocal:
    case cpPrint:
    case 10:
    case cpFind:
    case cpFindUse:
    case cpReplace:
    case cpReplaceAll:
        return true;
    // Build is allowed only when buildRefusal gives no reason; catalog also needs the language's
    // default catalog command.
    case cpBuild:
        return buildRefusal().isEmpty();
    case cpCatalog:
        return buildRefusal().isEmpty() && !fLanguage->DefaultCatalog().isEmpty();
    default:
        return false;
    }
}

bool TfEditorForm::fetch(int action, QString& value)
{
    switch (action) {
    // Each known key answers true even with no language; the build and catalog commands then come
    // back empty.
    case fcBuildCommand:
        value = fLanguage ? fLanguage->DefaultBuild() : QString();
        return true;
    case fcCatalogCommand:
        value = fLanguage ? fLanguage->DefaultCatalog() : QString();
        return true;
    case fcBuildRefusal:
        value = buildRefusal();
        return true;
    case fcTokenAtCursor:
        value = TokenAtCursor();
        return true;
    case fcFileName:
        value = fFileName;
        return true;
    case fcItemName:
        value = fItemName;
        return true;
    default:
        return false;
    }
}

bool TfEditorForm::contains(const QString& fileName, const QString& itemName)
{
    // Both names must match exactly, case included.
    return fileName == fFileName && itemName == fItemName;
}
