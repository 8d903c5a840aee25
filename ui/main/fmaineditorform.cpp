// The source editor that the main window creates for a server item, a local
// file or a new item.
#include "fmain.h"

#include "devmanager.h"
#include "editorform.h"
#include "settings.h"

QWidget* TFMain::createEditorForm(const TSourceEditorSpec& spec)
{
    auto* form = new TfEditorForm;
    form->setInteraction(fUi);
    form->setLanguages(fLanguages.get());
    form->Manager = fManager.get();
    if (spec.localPath.isEmpty()) {
        form->setFileName(spec.fileName);
        form->setItemName(spec.itemName);
    } else {
        form->setLocalFileName(spec.localPath);
    }
    form->setFileNo(spec.fileNo);
    form->setRec(spec.record);
    form->setModified(false);
    form->OnKey = [this](int& key, Qt::KeyboardModifiers shift) { editorKey(key, shift); };
    form->OnKeyHelp
        = [this](QObject*, const QString& context, const QString& keyword) { showKeyHelp(context, keyword); };
    if (spec.readOnly)
        form->setIsReadOnly(true);
    form->setSyntaxPath(fManager->Settings().SyntaxPath);
    form->setLanguage(fManager->Settings().DefaultLanguage);
    form->setWindowTitle(spec.caption);
    form->setToolTip(spec.hint);
    return form;
}
