// The data windows that the main window opens: the record grid editor and
// the dictionary editor.
#include "fmain.h"

#include "developerserver.h"
#include "devmanager.h"
#include "dictform.h"
#include "valuegridform.h"

#include <memory>

// Builds the grid editor for a record already read from the server. Any exception while the form
// is set up deletes the half-built form and returns without a message or a window. The recent-list
// hook fires only when addDocument has really registered the form in FEditors.
void TFMain::openGridWindow(
    const QString& fileName, const QString& itemName, int fileNo, const QString& record)
{
    // Starts as null, so the catch can delete it even when the constructor itself throws.
    TfValueGridForm* form = nullptr;
    try {
        form = new TfValueGridForm;
        form->setInteraction(fUi);
        form->Manager = fManager.get();
        form->setFileName(fileName);
        form->setItemName(itemName);
        form->setFileNo(fileNo);
        form->setRec(record);
        form->nameColumnsFromDictionary();
        // Comes after every setter, so the window opens unmodified whatever the loading steps
        // before it marked.
        form->setModified(false);
        form->setToolTip(fileName + " " + itemName);
    } catch (...) {
        delete form;
        return;
    }
    addDocument(form, fileName + " " + itemName, fileName + " " + itemName);
    if (FEditors.items().contains(form) && onItemOpened)
        onItemOpened(fileName, itemName);
}

// A window that already holds this file with an empty item name is brought forward instead of
// opening a second one.
void TFMain::openDictionaryEditor(const QString& fileName)
{
    if (openedAlready(fileName, QString()))
        return;
    // The unique_ptr owns the form until it is handed over, so the early return and the catch both
    // delete it.
    std::unique_ptr<TfDictionary> form;
    try {
        form = std::make_unique<TfDictionary>();
        form->setWindowTitle(fileName);
        form->Manager = fManager.get();
        form->setInteraction(fUi);
        form->setLanguages(fLanguages.get());
        // A dictionary that cannot be opened has said so; no empty window opens.
        if (!form->ShowDictionary(fileName))
            return;
        form->OnOutput = [this](QObject*, const QString& text) { appendOutput(text); };
        form->onCompiled = [this](const QString& dictFileName, const QString& listing) {
            markCompiledDictionaryItems(dictFileName, listing);
        };
        // The three dictionary kinds are set only when a server object exists; otherwise the form
        // keeps its own defaults.
        if (TCustomDeveloperServer* server = fManager->Server()) {
            form->setHasModern(server->hasModernDicts());
            form->setHasLegacy(server->hasLegacyDicts());
            form->setHasPhrase(server->hasPhrases());
        }
    } catch (...) {
        return;
    }
    // Ownership passes to the document area only here, after every step that can fail has run.
    TfDictionary* window = form.release();
    addDocument(window, window->windowTitle(), fileName);
}
