// The source editor that the main window creates for a server item, a local
// file or a new item.
#include "fmain.h"

#include "devmanager.h"
#include "editoraids.h"
#include "editorform.h"
#include "itemlanguage.h"
#include "keywordreference.h"
#include "problemslist.h"
#include "settings.h"
#include "symbolaids.h"
#include "xrefworkbench.h"

// Builds a source editor from a request and returns it unowned. It keeps two forms apart: a server
// item, named by file and item, and a local file, named only by its path. The record is given both
// as the text and as the loaded record.
QWidget* TFMain::createEditorForm(const TSourceEditorRequest& request)
{
    auto* form = new TfEditorForm;
    form->setInteraction(fUi);
    form->setLanguages(fLanguages.get());
    form->Manager = fManager.get();
    // An empty local path means a server item.
    if (request.localPath.isEmpty()) {
        form->setFileName(request.fileName);
        form->setItemName(request.itemName);
    } else {
        form->setLocalFileName(request.localPath);
    }
    form->setProposedItemName(request.proposedItemName);
    form->setFileNo(request.fileNo);
    form->setRec(request.record);
    form->setLoadedRecord(request.record);
    form->setOpenedForUpdate(request.openedForUpdate);
    form->setModified(false);
    form->OnOutput = [this](QObject*, const QString& text) { fManager->OutputText(text); };
    // Problem lists from an editor that is not the active one are dropped, so the problems pane
    // always shows the active editor's.
    connect(form->aids(), &TEditorAids::problemsChanged, this, [this, form](const TCheckProblems& problems) {
        if (fRouter.activeEditor() == static_cast<IEditWindow*>(form))
            fProblems->showProblems(problems);
    });
    form->OnKey = [this](int& key, Qt::KeyboardModifiers shift) { editorKey(key, shift); };
    form->OnCursorMove = [this, form](QObject*, const QPoint& at) {
        if (fRouter.activeEditor() == form)
            noteCaret(form, at.y() + 1);
    };
    form->OnRun = [this](QObject*) { runProgram(false); };
    form->OnKeyHelp
        = [this](QObject*, const QString& context, const QString& keyword) { showKeyHelp(context, keyword); };
    form->aids()->symbols()->setKeywordText(
        [this](const QString& keyword, QString& text) { return keywordReference().lookup(keyword, text); });
    form->OnWhereUsed = [this](QObject*, const QString& word) { fXref->whereUsedInEditor(word); };
    if (request.readOnly)
        form->setIsReadOnly(true);
    form->applyLook(fManager->Settings().Editor);
    form->setSyntaxPath(fManager->Settings().SyntaxFolder());
    // Stored commands and data open with the language that fits them.
    form->setLanguage(
        ItemLanguageName(request.fileName, request.record, fManager->Settings().DefaultLanguage));
    form->setWindowTitle(request.caption);
    form->setToolTip(request.hint);
    if (!request.untitledId.isEmpty())
        form->setUntitledId(request.untitledId);
    // Restored text wins when the editor is writable. Otherwise an item opened for update may
    // offer its auto-saved text. A read-only editor gets neither.
    if (request.restoredText && !request.readOnly)
        form->setText(*request.restoredText);
    else if (request.openedForUpdate && !request.readOnly)
        form->offerAutoSavedText();
    return form;
}
