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

#include <QFile>

void TfEditorForm::loadRecord(const QString& record) { setRec(record); }

TAutoSaveCopies TfEditorForm::autoSaveCopies()
{
    IEditorServices& server = services();
    return TAutoSaveCopies(
        server.autoSavePath(), server.sessionHost(), server.sessionConnectionDescription());
}

TSaveCheck TfEditorForm::saveCheck() { return TSaveCheck(interaction(), fCompare); }

void TfEditorForm::output(const QString& text)
{
    if (OnOutput)
        OnOutput(this, text);
}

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
    const QString oldFile = fFileName, oldItem = fItemName;
    const TCheckedSave result
        = saveCheck().save(services(), FFileNo, fFileName, fItemName, record, fLoadedRec);
    switch (result.outcome) {
    case TSaveOutcome::Saved:
        autoSaveCopies().remove(oldFile, oldItem);
        adoptSavedRecord(record, result.record);
        return true;
    case TSaveOutcome::Failed:
        fSaveFailure = result.failure;
        AutoSave(); // the text is kept on this side at once
        return false;
    case TSaveOutcome::TookServer:
        takeServerRecord(result.record);
        return false;
    case TSaveOutcome::Cancelled:
        return false;
    }
    return false;
}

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
    fLoadedRec = record;
    setModified(false);
    autoSaveCopies().remove(fFileName, fItemName);
}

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
    if (!fFileName.isEmpty() && !fItemName.isEmpty())
        services().releaseItem(FFileNo, fFileName, fItemName, false);
    QString newFile = fileName;
    QString newItem = itemName;
    const QString record = Rec();
    QString saved = record;
    if (!services().saveItemAs(FFileNo, fFileName, fItemName, newFile, newItem, saved)) {
        fSaveFailure = services().lastError();
        if (fSaveFailure.isEmpty())
            fSaveFailure = QStringLiteral("the server did not take it");
        return false;
    }
    autoSaveCopies().remove(fFileName, fItemName);
    fFileName = newFile;
    fItemName = newItem;
    fOpenedForUpdate = true;
    adoptSavedRecord(record, saved);
    return true;
}

bool TfEditorForm::SaveLocal()
{
    QString path = fLocalPath;
    if (!dialogs().askLocalPath(path))
        return false;
    const bool written = SaveLocal(path);
    setModified(false);
    return written;
}

bool TfEditorForm::SaveLocal(const QString& path)
{
    QFile::remove(path);
    if (!WriteFileBytes(path, EditorTexts::LocalFileBytes(Text())))
        return false;
    fLocalPath = path;
    return true;
}

void TfEditorForm::AutoSave()
{
    if (!fModified || fItemName.isEmpty())
        return;
    autoSaveCopies().write(fFileName, fItemName, Text());
}

void TfEditorForm::offerAutoSavedText()
{
    const TAutoSaveCopies copies = autoSaveCopies();
    QString copyText;
    if (fFileName.isEmpty() || fItemName.isEmpty() || !copies.read(fFileName, fItemName, copyText))
        return;
    const QString copyRecord = EditorTextToRecord(copyText);
    if (copyRecord == Rec())
        return;
    switch (saveCheck().askAutoSaved(fFileName, fItemName, copyRecord, Rec())) {
    case TAutoSavedAnswer::UseCopy:
        setText(copyText);
        break;
    case TAutoSavedAnswer::Discard:
        copies.remove(fFileName, fItemName);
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
    int fileNo = 0;
    const int result = fOpenedForUpdate ? services().openItem(fFileName, fItemName, record, fileNo)
                                        : services().openItemReadOnly(fFileName, fItemName, record, fileNo);
    if (result == orNotOpened) {
        output(fFileName + QLatin1Char(' ') + fItemName
            + QStringLiteral(" could not be opened again; its window keeps the text"));
        return;
    }
    FFileNo = fileNo;
    if (fOpenedForUpdate && result == orReadOnly && !FReadOnly) {
        setIsReadOnly(true);
        fLockLost = true;
        setWindowTitle(windowTitle() + QStringLiteral(" (Read only)"));
        output(fFileName + QLatin1Char(' ') + fItemName
            + QStringLiteral(" is locked by another user now; it stays open read only with your text"));
    }
}
