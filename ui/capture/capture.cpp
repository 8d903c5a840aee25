/*
 * A document window that runs a command through Manager and shows the output in an editable BASIC
 * memo, which can be saved as a server item, saved under a new name, or written to a local file.
 * Rec and setRec convert between the memo's text and record form with RecordLines. A server save
 * goes through TSaveCheck, measured against fLoadedRec, the last record known to be saved;
 * loadSaved then takes in what the server kept and clears the changed marks. While it has an item
 * name the window holds that item: the destructor releases it, reopenItem takes it back after a
 * reconnect, and a non-empty fReadOnlyReason blocks a plain Save.
 */
#include "capture.h"

#include "basicmemo.h"
#include "capturetext.h"
#include "devmanager.h"
#include "dynarray.h"
#include "editordialogs.h"
#include "findinfo.h"
#include "interaction.h"
#include "memoprinter.h"
#include "memotextcommands.h"
#include "recordlines.h"
#include "reopenitem.h"
#include "savechangesquestion.h"
#include "savecheck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfCapture::TfCapture(QWidget* parent)
    : TDocumentWindow(parent)
{
    // The title starts with no item or local path; the names are set later through the setters.
    setObjectName(QStringLiteral("Capture"));
    buildLayout();
    refreshTitle();
}

TfCapture::~TfCapture()
{
    // Only a window saved under an item name holds an item to release.
    if (Manager && !fItemName.isEmpty())
        Manager->releaseItem(fFileNo, fFileName, fItemName, false);
}

void TfCapture::buildLayout()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* toolbar = new QWidget(this);
    auto* toolbarLayout = new QHBoxLayout(toolbar);
    toolbarLayout->setContentsMargins(4, 2, 4, 2);
    fCaptionLabel = new QLabel(QStringLiteral("Capture Window"), toolbar);
    toolbarLayout->addWidget(fCaptionLabel, 1);

    auto* commandPanel = new QWidget(this);
    auto* commandLayout = new QHBoxLayout(commandPanel);
    commandLayout->setContentsMargins(4, 2, 4, 2);
    fCommandEdit = new QLineEdit(commandPanel);
    fCommandEdit->setPlaceholderText(QStringLiteral("Command"));
    fRunButton = new QPushButton(QStringLiteral("Run"), commandPanel);
    commandLayout->addWidget(fCommandEdit, 1);
    commandLayout->addWidget(fRunButton);
    // The Run button and Return in the command field both run the command.
    connect(fRunButton, &QPushButton::clicked, this, [this] { doRunCommand(); });
    connect(fCommandEdit, &QLineEdit::returnPressed, this, [this] { doRunCommand(); });

    fMemo = new TBasicMemo(this);
    fMemo->setMemoWordWrap(false);
    fMemo->setShowModified(true);
    connect(fMemo, &TBasicMemo::entered, this, [this] { raiseActivate(); });
    // Every text change marks the window modified, including output put in by setRec, so fresh
    // output counts as unsaved work until it is saved.
    connect(fMemo, &QsciScintilla::textChanged, this, [this] {
        setModified(true);
        if (OnChange)
            OnChange(this);
    });
    watchForActivation(fCommandEdit);

    layout->addWidget(toolbar);
    layout->addWidget(commandPanel);
    layout->addWidget(fMemo, 1);
}

// --- Properties

void TfCapture::setFileName(const QString& value)
{
    fFileName = value;
    refreshCaptionLabel();
}

// The window title depends only on the item name and local path, so this setter and
// setLocalFileName refresh it, but setFileName does not.
void TfCapture::setItemName(const QString& value)
{
    fItemName = value;
    refreshCaptionLabel();
    refreshTitle();
}

void TfCapture::setLocalFileName(const QString& value)
{
    fLocalPath = value;
    refreshCaptionLabel();
    refreshTitle();
}

void TfCapture::refreshTitle() { setDocumentTitle(CaptureText::WindowCaption(fItemName, fLocalPath)); }

void TfCapture::refreshCaptionLabel()
{
    // When saving is blocked, the reason is appended to the caption.
    fCaptionLabel->setText(CaptureText::CaptionLabel(fFileName, fItemName, fLocalPath)
        + (fReadOnlyReason.isEmpty() ? QString() : ReadOnlyNote(fReadOnlyReason)));
}

// A capture saved under an item name holds that item's lock: after a new
// connection it takes the lock back on the new session, or says in its
// caption why it can no longer save over the item (Save As still can).
void TfCapture::reopenItem()
{
    if (!Manager || fFileName.isEmpty() || fItemName.isEmpty())
        return;
    const TReopenedItem reopened = ReopenItem(*Manager, fFileName, fItemName, true);
    // The file number changes only when the item was opened again, but the read-only reason is
    // always replaced by the one returned.
    if (reopened.opened)
        fFileNo = reopened.fileNo;
    fReadOnlyReason = reopened.readOnlyReason;
    refreshCaptionLabel();
}

QString TfCapture::captionLabelText() const { return fCaptionLabel->text(); }

// Saved: no changes are left, and the bar of changed lines starts afresh.
void TfCapture::markSaved()
{
    setModified(false);
    fMemo->setMemoModified(false);
}

QString TfCapture::Rec() const { return RecordLines::RecordFromText(fMemo->allText()); }

void TfCapture::setRec(const QString& record)
{
    fMemo->setAllText(RecordLines::TextFromRecord(record));
    // Lines marked as changed are the user's edits, not the output itself.
    fMemo->setMemoModified(false);
}

// --- IEditWindow

bool TfCapture::can(int action)
{
    // Every action not listed here, including clipboard and undo commands, is reported as
    // unavailable.
    switch (action) {
    case cpSave:
    case cpSaveAs:
    case cpSaveLocal:
    case cpPrint:
    case cpFind:
    case cpFindUse:
    case cpReplace:
    case cpReplaceAll:
        return true;
    default:
        return false;
    }
}

// Captured output not yet kept anywhere is work too: every modified capture
// asks, whether or not it has been saved under a name before.
bool TfCapture::canClose()
{
    return askToSaveChanges(SaveChangesQuestion(fFileName, fItemName), [this] { return Save(); });
}

bool TfCapture::fetch(int action, QString& value)
{
    // Only fcBuildCommand is answered, and its value is always empty.
    if (action != fcBuildCommand)
        return false;
    value.clear();
    return true;
}

bool TfCapture::contains(const QString& fileName, const QString& itemName)
{
    // Matches only a query for the whole file this capture is saved to, with an empty item name.
    return fileName == fFileName && itemName.isEmpty();
}

bool TfCapture::doAction(int action)
{
    switch (action) {
    case acSave:
        Save();
        break;
    case acSaveAs:
        SaveAs();
        break;
    case acSaveLocal:
        SaveLocal();
        break;
    case acClose:
        if (canClose())
            closeAfterAgreeing();
        break;
    case acPrint:
        PrintAll();
        break;
    case acCopy:
        fMemo->copy();
        break;
    case acCut:
        fMemo->cut();
        break;
    case acPaste:
        fMemo->paste();
        break;
    case acUndo:
        fMemo->undo();
        break;
    case acRedo:
        fMemo->redo();
        break;
    case acGoToLine:
    case acGoToCol:
        MemoTextCommands::askGoTo(*fMemo, interaction(), action == acGoToCol);
        break;
    case acFocus:
        fCommandEdit->setFocus();
        break;
    case acReconnected:
        reopenItem();
        break;
    default:
        break;
    }
    // Whichever action is carried out, this overload returns false.
    return false;
}

bool TfCapture::doAction(int action, int params)
{
    return MemoTextCommands::numberCommand(*fMemo, action, params);
}

bool TfCapture::doAction(int action, const QString& params)
{
    switch (action) {
    case acInsertText:
        InsertText(params);
        return true;
    case acFontName:
        MemoTextCommands::setFontName(*fMemo, params);
        return true;
    case acSaveLocal:
        SaveLocal(params);
        return true;
    default:
        return false;
    }
}

bool TfCapture::doAction(int action, const TFindInfo& findInfo)
{
    switch (action) {
    case acFind:
    case acFindAgain:
        MemoTextCommands::find(*fMemo, findInfo);
        return true;
    case acReplace:
    case acReplaceAll:
        MemoTextCommands::replace(*fMemo, findInfo, action == acReplaceAll);
        return true;
    default:
        return false;
    }
}

// --- Commands

void TfCapture::doRunCommand()
{
    // The memo is replaced only when Execute succeeds; a failed or empty command leaves the
    // earlier text in place.
    const QString command = fCommandEdit->text().trimmed();
    if (command.isEmpty() || !Manager)
        return;
    QString output;
    if (Manager->Execute(command, output))
        setRec(output);
}

void TfCapture::loadSaved(const QString& sent, const QString& saved)
{
    // The memo is rewritten only when the server kept something other than what was sent.
    if (saved != sent)
        setRec(saved);
    // The record the server holds becomes the baseline that the next save is checked against.
    fLoadedRec = saved;
    refreshCaptionLabel();
    refreshTitle(); // the tab names the item saved to
    markSaved();
}

bool TfCapture::Save()
{
    // With no item name yet, Save acts as Save As.
    if (fFileName.isEmpty() || fItemName.isEmpty())
        return SaveAs();
    if (!fReadOnlyReason.isEmpty()) {
        interaction().showError(TSaveCheck::NotSavedMessage(fFileName, fItemName, fReadOnlyReason));
        return false;
    }
    const QString sent = Rec();
    TManagerSaveTarget managerTarget(Manager);
    // A target set in fSaveTarget takes the place of the Manager target.
    ICheckedSaveTarget& target = fSaveTarget ? *fSaveTarget : managerTarget;
    const TCheckedSave result
        = TSaveCheck(interaction()).saveOrSayWhy(target, fFileNo, fFileName, fItemName, sent, fLoadedRec);
    // The result can carry the server's record even when saved() is false, and that record is
    // still loaded into the window.
    if (result.hasRecord())
        loadSaved(sent, result.record);
    return result.saved();
}

bool TfCapture::SaveAs()
{
    return askNameAndSaveAs(fFileName, fItemName,
        [this](const QString& file, const QString& item) { return SaveAs(file, item); });
}

bool TfCapture::SaveAs(const QString& fileName, const QString& itemName)
{
    if (fileName.isEmpty() || itemName.isEmpty())
        return false;
    const QString sent = Rec();
    // saved starts out equal to sent, so loadSaved leaves the memo alone unless saveUnderNewName
    // changes saved.
    QString saved = sent;
    if (!saveUnderNewName(fFileNo, fFileName, fItemName, fileName, itemName, saved))
        return false;
    fReadOnlyReason.clear(); // the item saved under now is held by this window
    loadSaved(sent, saved);
    return true;
}

bool TfCapture::SaveLocal()
{
    if (!askAndSaveLocal(
            fLocalPath, [this](const QString& path, QString& error) { return writeLocal(path, error); }))
        return false;
    markSaved();
    return true;
}

bool TfCapture::SaveLocal(const QString& path)
{
    QString error;
    return writeLocal(path, error);
}

bool TfCapture::writeLocal(const QString& path, QString& error)
{
    if (!MemoTextCommands::saveLocal(path, fMemo->allText(), error))
        return false;
    // The new local path changes both the caption and the window title.
    setLocalFileName(path);
    return true;
}

void TfCapture::PrintAll()
{
    TMemoPrintOptions options;
    // For example, file BP with item X gives the title "BP X"; with no item name the title is
    // "Capture".
    options.title
        = fItemName.isEmpty() ? QStringLiteral("Capture") : fFileName + QLatin1Char(' ') + fItemName;
    options.jobName = QStringLiteral("Torvane Print");
    options.lineNumbers = true;
    MemoTextCommands::print(*fMemo, interaction(), dialogs(), options);
}

// Inserted text is converted from record form to memo text, just as setRec converts whole records.
void TfCapture::InsertText(const QString& text) { fMemo->InsertText(RecordLines::TextFromRecord(text)); }

// --- Closing
