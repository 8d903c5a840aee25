// The source editor that the main window creates for a server item, a local
// file or a new item.
#include "fmain.h"

#include "devmanager.h"
#include "editorform.h"
#include "settings.h"

QWidget* TFMain::createEditorForm(const TSourceEditorRequest& request)
{
    auto* form = new TfEditorForm;
    form->setInteraction(fUi);
    form->setLanguages(fLanguages.get());
    form->Manager = fManager.get();
    if (request.localPath.isEmpty()) {
        form->setFileName(request.fileName);
        form->setItemName(request.itemName);
    } else {
        form->setLocalFileName(request.localPath);
    }
    form->setFileNo(request.fileNo);
    form->setRec(request.record);
    form->setLoadedRecord(request.record);
    form->setOpenedForUpdate(request.openedForUpdate);
    form->setModified(false);
    form->OnOutput = [this](QObject*, const QString& text) { fManager->OutputText(text); };
    form->OnKey = [this](int& key, Qt::KeyboardModifiers shift) { editorKey(key, shift); };
    form->OnRun = [this](QObject*) { runProgram(false); };
    form->OnKeyHelp
        = [this](QObject*, const QString& context, const QString& keyword) { showKeyHelp(context, keyword); };
    if (request.readOnly)
        form->setIsReadOnly(true);
    form->setSyntaxPath(fManager->Settings().SyntaxFolder());
    form->setLanguage(fManager->Settings().DefaultLanguage);
    form->setWindowTitle(request.caption);
    form->setToolTip(request.hint);
    if (request.openedForUpdate && !request.readOnly)
        form->offerAutoSavedText();
    return form;
}
