// Saving the source editor window: to the server (checked against the copy
// it loaded), under another name, to a local file and to its autosave copy,
// the autosaved text offered back, and the item opened again after a new
// connection.
#include "editorform.h"

#include "autosavecopies.h"
#include "devmanager.h"
#include "editordialogs.h"
#include "editorservices.h"
#include "editortexts.h"
#include "interaction.h"
#include "localfiles.h"
#include "recordtext.h"
#include "savecheck.h"

void TfEditorForm::loadRecord(const QString& record) { setRec(record); }

// A new set of copies is built on each call from the folder the services name, so the copies
// always follow the current autosave setting.
TAutoSaveCopies TfEditorForm::autoSaveCopies() { return TAutoSaveCopies(services().autoSavePath()); }

// Made on first need and kept for the life of the window, so every autosave of an untitled window
// goes to the same copy.
QString TfEditorForm::UntitledId()
{
    if (fUntitledId.isEmpty())
        fUntitledId = TAutoSaveDocument::newUntitledId();
    return fUntitledId;
}

// The copy is keyed by the local path when there is one, else by server file and item, else by the
// untitled id. Server and account are filled in for both server kinds, the untitled one included;
// a local copy carries neither.
TAutoSaveDocument TfEditorForm::autoSaveDocument()
{
    if (!fLocalPath.isEmpty())
        return TAutoSaveDocument::local(fLocalPath);
    IEditorServices& server = services();
    TAutoSaveDocument document = fFileName.isEmpty() || fItemName.isEmpty()
        ? TAutoSaveDocument::untitled(UntitledId())
        : TAutoSaveDocument::item(
            server.sessionHost(), server.sessionConnectionDescription(), fFileName, fItemName);
    document.server = server.sessionHost();
    document.account = server.sessionConnectionDescription();
    return document;
}

TSaveCheck TfEditorForm::saveCheck() { return TSaveCheck(interaction(), fCompare); }

// Messages are dropped when no OnOutput handler is set.
void TfEditorForm::output(const QString& text)
{
    if (OnOutput)
        OnOutput(this, text);
}

// Returns true only when the server took the text. A window without both names goes through Save
// As, which asks for them; a read-only item is refused, with the reason kept in fSaveFailure and
// written to the output.
bool TfEditorForm::Save()
{
    fSaveFailure.clear();
    if (fFileName.isEmpty() || fItemName.isEmpty())
        return SaveAs();
    if (FReadOnly) {
        fSaveFailure = QStringLiteral("it is open read only (save it under another name or as a local file)");
        output(fFileName + QLatin1Char(' ') + fItemName + QStringLiteral(" was not saved: ") + fSaveFailure);
        return false;
    }
    const QString record = Rec();
    // Keyed before the save, so the copy removed on success is the one written under the names the
    // window had.
    const TAutoSaveDocument saving = autoSaveDocument();
    // fLoadedRec, the record this window last loaded or saved, is passed so that the check can
    // compare it with what the server holds now.
    const TCheckedSave result
        = saveCheck().save(services(), FFileNo, fFileName, fItemName, record, fLoadedRec);
    switch (result.outcome) {
    case TSaveOutcome::Saved:
        autoSaveCopies().remove(saving);
        adoptSavedRecord(record, result.record);
        return true;
    case TSaveOutcome::Failed:
        fSaveFailure = result.failure;
        AutoSave(); // the text is kept on this side at once
        return false;
    // The user chose the server's copy: the window takes it, and the save still counts as not
    // done.
    case TSaveOutcome::TookServer:
        takeServerRecord(result.record);
        return false;
    case TSaveOutcome::Cancelled:
        return false;
    }
    return false;
}

// The text is reloaded only when the server handed back a record that differs from the one sent.
// fLoadedRec becomes the saved record, which the next checked save compares against.
void TfEditorForm::adoptSavedRecord(const QString& record, const QString& saved)
{
    if (saved != record)
        loadRecord(saved);
    fLoadedRec = saved;
    refreshCaptionLabel();
    setModified(false);
}

void TfEditorForm::takeServerRecord(const QString& record)
{
    // Through setText, so that undo can still bring the window's text back.
    setText(RecordToEditorText(record));
    // The server's record becomes the base for the next checked save, and since the window now
    // matches it, its autosave copy is removed.
    fLoadedRec = record;
    setModified(false);
    autoSaveCopies().remove(autoSaveDocument());
}

// Proposes the current names, or fProposedItemName for a window with no item name; a cancelled
// dialog saves nothing.
bool TfEditorForm::SaveAs()
{
    QString fileName = fFileName;
    QString itemName = fItemName.isEmpty() ? fProposedItemName : fItemName;
    if (!dialogs().askItemName(true, fileName, itemName))
        return false;
    return SaveAs(fileName, itemName);
}

bool TfEditorForm::SaveAs(const QString& fileName, const QString& itemName)
{
    fSaveFailure.clear();
    const TAutoSaveDocument saving = autoSaveDocument();
    // The old item's lock is let go first, and only when the window has both names.
    if (!fFileName.isEmpty() && !fItemName.isEmpty())
        services().releaseItem(FFileNo, fFileName, fItemName, false);
    QString newFile = fileName;
    QString newItem = itemName;
    const QString record = Rec();
    QString saved = record;
    // The file number, both names and the record are passed by reference, so the window adopts
    // whatever the services hand back.
    if (!services().saveItemAs(FFileNo, fFileName, fItemName, newFile, newItem, saved)) {
        fSaveFailure = services().lastError();
        // An empty error from the services still leaves a reason, so a failed save always has a
        // non-empty fSaveFailure.
        if (fSaveFailure.isEmpty())
            fSaveFailure = QStringLiteral("the server did not take it");
        return false;
    }
    autoSaveCopies().remove(saving);
    fFileName = newFile;
    fItemName = newItem;
    // From now on the window counts as holding the item for update, so reopenItem asks for the
    // lock again after a new connection.
    fOpenedForUpdate = true;
    adoptSavedRecord(record, saved);
    return true;
}

// Asks for a path, starting from the current local path; a cancelled dialog changes nothing.
bool TfEditorForm::SaveLocal()
{
    QString path = fLocalPath;
    if (!dialogs().askLocalPath(path))
        return false;
    // Keyed before writing, because a successful write sets fLocalPath and with it changes the
    // autosave key.
    const TAutoSaveDocument before = autoSaveDocument();
    QString error;
    if (!writeLocal(path, error)) {
        // The window keeps its changes, and with them its autosave copy.
        interaction().showError(QStringLiteral("Cannot write the local file ") + error);
        return false;
    }
    autoSaveCopies().remove(before);
    setModified(false);
    return true;
}

// Writes without asking or showing anything, and leaves the modified flag and the autosave copy as
// they are.
bool TfEditorForm::SaveLocal(const QString& path)
{
    QString error;
    return writeLocal(path, error);
}

bool TfEditorForm::writeLocal(const QString& path, QString& error)
{
    if (!WriteFileSafely(path, EditorTexts::LocalFileBytes(Text()), error))
        return false;
    // The window becomes local only after the write succeeded; from then on serverNames and
    // includedText answer nothing for it.
    fLocalPath = path;
    return true;
}

// Writes only while modified. A failure is reported once, and the next successful write clears the
// flag, so a failure that comes after a success is reported again.
void TfEditorForm::AutoSave()
{
    if (!fModified)
        return;
    const TAutoSaveDocument document = autoSaveDocument();
    QString error;
    if (autoSaveCopies().write(document, Text(), error)) {
        fAutoSaveFailureSaid = false;
        return;
    }
    if (fAutoSaveFailureSaid)
        return;
    fAutoSaveFailureSaid = true;
    // The title loses its modified mark before it goes into the message.
    output(QStringLiteral("The autosave copy of ") + windowTitle().remove(QStringLiteral(" *"))
        + QStringLiteral(" could not be written: ") + error);
}

// Only copies of server items are offered; local and untitled windows skip the question.
void TfEditorForm::offerAutoSavedText()
{
    const TAutoSaveCopies copies = autoSaveCopies();
    const TAutoSaveDocument document = autoSaveDocument();
    QString copyText;
    if (document.kind != TAutoSaveDocument::Kind::Item || !copies.read(document, copyText))
        return;
    const QString copyRecord = EditorTextToRecord(copyText);
    // Compared as records, so a copy that differs from the window only in what EditorTextToRecord
    // drops is not offered.
    if (copyRecord == Rec())
        return;
    // Keep leaves both the window's text and the copy as they are.
    switch (saveCheck().askAutoSaved(fFileName, fItemName, copyRecord, Rec())) {
    case TAutoSavedAnswer::UseCopy:
        setText(copyText);
        break;
    case TAutoSavedAnswer::Discard:
        copies.remove(document);
        break;
    case TAutoSavedAnswer::Keep:
        break;
    }
}

void TfEditorForm::reopenItem()
{
    if (fFileName.isEmpty() || fItemName.isEmpty() || !fLocalPath.isEmpty())
        return;
    // The window keeps its text whatever the server holds now: a copy that
    // changed meanwhile is caught by the check of the next save, because the
    // loaded record stays the one this window started from.
    QString record;
    // When the open fails, FFileNo keeps the old connection's number.
    int fileNo = 0;
    const int result = fOpenedForUpdate ? services().openItem(fFileName, fItemName, record, fileNo)
                                        : services().openItemReadOnly(fFileName, fItemName, record, fileNo);
    if (result == orNotOpened) {
        output(fFileName + QLatin1Char(' ') + fItemName
            + QStringLiteral(" could not be opened again; its window keeps the text"));
        return;
    }
    // The new connection's file number replaces the old one before any later save or release uses
    // it.
    FFileNo = fileNo;
    // Only a window that asked for the lock and was not already read only is switched; fLockLost
    // records that the lock was not given back.
    if (fOpenedForUpdate && result == orReadOnly && !FReadOnly) {
        setIsReadOnly(true);
        fLockLost = true;
        setWindowTitle(windowTitle() + QStringLiteral(" (Read only)"));
        output(fFileName + QLatin1Char(' ') + fItemName
            + QStringLiteral(" is locked by another user now; it stays open read only with your text"));
    }
}
