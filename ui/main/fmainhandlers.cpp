// Command handlers of the main window: drop-down panels, dialogs, inserts,
// search and settings.
#include "fmain.h"

#include "aboutbox.h"
#include "accountsettings.h"
#include "accountsettingsdialog.h"
#include "basicmemo.h"
#include "commandpalette.h"
#include "colourtheme.h"
#include "commandtable.h"
#include "editorform.h"
#include "editorguard.h"
#include "customlanguage.h"
#include "sidepanels.h"
#include "templatecatalog.h"
#include "developerserver.h"
#include "devmanager.h"
#include "droppanels.h"
#include "dynarray.h"
#include "editwindow.h"
#include "findinfo.h"
#include "focusreturn.h"
#include "inputconvdialog.h"
#include "interaction.h"
#include "languagefactory.h"
#include "localfiles.h"
#include "opendialog.h"
#include "promptentry.h"
#include "ribbon.h"
#include "sequencedialog.h"
#include "settings.h"
#include "settingsdialog.h"
#include "shortcutswindow.h"
#include "snippetprompts.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QStatusBar>

namespace {

// Used by both the open-local-file and the insert-local-file dialogs.
const char* const kTextFilter = "Text Files (*.txt);;All Files (*.*)";

// Numbers typed into input boxes are read leniently, as the server's are.
int typedNumber(const QString& text)
{
    // Spaces around the number are trimmed, and anything that is not a whole number gives 0. For
    // example " 65 " gives 65, and "6a" or "" give 0, which every caller treats as invalid.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

// The "Open Local File" dialog; the focus goes back before anything opens.
QString askTextFile(QWidget* parent)
{
    const TFocusReturn focusBack;
    return QFileDialog::getOpenFileName(parent, "Open Local File", QString(), kTextFilter);
}

} // namespace

// Installs the askItemName and askPrompts hooks, then makes the paste, build, publish and language
// drop-down panels. Their signals are wired to router actions on the active window.
void TFMain::buildDropPanels()
{
    askItemName = [this](QString& fileName, QString& itemName, bool saving) {
        const TFocusReturn focusBack;
        TfOpen dialog(this);
        // Both dialogs fill fileName and itemName in place, and they return whether the user
        // confirmed.
        return saving ? dialog.ShowSave(fileName, itemName) : dialog.ShowOpen(fileName, itemName);
    };
    askPrompts = [this](const QStringList& names, QStringList& answers) {
        // The list is sized before any pointer is taken into it and is not resized afterwards. The
        // pointers in prompts therefore stay valid until showPrompts returns.
        QList<TPromptEntry> entries(names.size());
        QList<TPromptEntry*> prompts;
        for (int i = 0; i < names.size(); ++i) {
            entries[i].PromptName = names[i];
            // Each prompt's name is also the text shown to the user.
            entries[i].PromptText = names[i];
            prompts << &entries[i];
        }
        return fUi->showPrompts(prompts, answers);
    };
    fPastePanel = new TPastePanel(this);
    connect(fPastePanel, &TPastePanel::paste, this, [this] { fRouter.doAction(acPaste); });
    // Opens a new untitled editor holding the clipboard text, instead of pasting into the active
    // window.
    connect(fPastePanel, &TPastePanel::pasteNew, this,
        [this] { newSourceEditor(QApplication::clipboard()->text()); });
    fBuildPanel = new TBuildPanel(this);
    connect(fBuildPanel, &TBuildPanel::build, this, [this] { fRouter.doAction(acBuild); });
    connect(fBuildPanel, &TBuildPanel::buildUsing, this,
        [this](const QString& command) { fRouter.doAction(acBuild, command); });
    fPublishPanel = new TPublishPanel(this);
    connect(fPublishPanel, &TPublishPanel::publish, this, [this] { fRouter.doAction(acPublish); });
    connect(fPublishPanel, &TPublishPanel::publishUsing, this,
        [this](const QString& command) { fRouter.doAction(acPublish, command); });
    fLanguagePanel = new TLanguagePanel(this);
    connect(fLanguagePanel, &TLanguagePanel::languageChosen, this, [this](const QString& name) {
        fRouter.doAction(acSetLanguage, name);
        refreshButtons(); // Build and Catalog follow the language
    });
}

// Groups the language names by family, in first-seen order, for the language panel. A name with no
// language object falls into the empty-named group. For example, A (family X), B (Y) and C (X)
// give [(X, [A, C]), (Y, [B])].
void TFMain::buildLanguagePanel()
{
    QStringList names;
    fLanguages->languageNames(names);
    QList<QPair<QString, QStringList>> groups;
    for (const QString& name : names) {
        const TCustomLanguage* language = fLanguages->languageByName(name);
        const QString group = language ? language->FamilyGroup() : QString();
        auto found = std::find_if(
            groups.begin(), groups.end(), [&](const auto& entry) { return entry.first == group; });
        if (found == groups.end())
            groups.append({ group, { name } });
        else
            found->second << name;
    }
    fLanguagePanel->setGroups(groups);
}

void TFMain::showDropPaste()
{
    // The preview is refreshed from the clipboard each time, before the popup shows.
    fPastePanel->setPreview(QApplication::clipboard()->text());
    fRibbon->popupUnder("paste", fPastePanel);
}

void TFMain::showDropBuild()
{
    QString command;
    // No panel appears when the active window cannot give a build command.
    if (!fRouter.fetch(fcBuildCommand, command))
        return;
    // The panel offers two commands: the active window's and the account's build command.
    fBuildPanel->setCommands(command, fManager->AccountSettings().BuildCommand);
    fRibbon->popupUnder("build", fBuildPanel);
}

void TFMain::showDropPublish()
{
    QString command;
    if (!fRouter.fetch(fcCatalogCommand, command))
        return;
    fPublishPanel->setCommand(command);
    fRibbon->popupUnder("catalog", fPublishPanel);
}

// Saves only when the router's save check passes for the active window.
void TFMain::save() { fRouter.canThenDo(cpSave, acSave); }

// Mode 0 opens for edit, 1 read-only, 2 in the grid, and any other value opens the item's history.
void TFMain::openDialog(int mode)
{
    // Starts from the active window's file and item.
    QString fileName, itemName;
    // The fetch results are not checked, so a window that has no names leaves the dialog starting
    // empty.
    fRouter.fetch(fcFileName, fileName);
    fRouter.fetch(fcItemName, itemName);
    // A missing hook counts as a cancel.
    if (!askItemName || !askItemName(fileName, itemName, false))
        return;
    switch (mode) {
    case 0:
        openForEdit(fileName, itemName);
        break;
    case 1:
        openReadOnly(fileName, itemName);
        break;
    case 2:
        openInGrid(fileName, itemName);
        break;
    default:
        openHistory(fileName, itemName);
        break;
    }
}

void TFMain::openLocal()
{
    const QString path = askTextFile(this);
    if (path.isEmpty())
        return;
    QString text, error;
    ReadFileText(path, text, error);
    openLocalFile(path, text);
}

void TFMain::loadTemplate()
{
    QString templateName, category;
    if (!chooseTemplate || !chooseTemplate(templateName, category))
        return;
    // For example, category BASIC and name HELLO are read from TemplateFolder/BASIC/HELLO.txt.
    const QString path
        = JoinPath(JoinPath(fManager->Settings().TemplateFolder(), category), templateName) + ".txt";
    QString text, error;
    if (!ReadFileText(path, text, error)) {
        fUi->showError("Error reading template");
        return;
    }
    text = newItemText(text);
    // Only a template whose program name is the placeholder asks for a name. Cancelling, or a
    // blank name, opens nothing.
    if (programNameOf(text) == QString::fromUtf16(kTemplateNamePlaceholder)) {
        QString name;
        if (!fUi->inputQuery("New Item", "Item name", name) || name.trimmed().isEmpty())
            return;
        text = fillTemplateName(text, name.trimmed());
    }
    // No item name is set, so the item is named at its first save; proposedItemName carries the
    // program name from the text.
    TSourceEditorRequest request;
    request.fileName = fileForNewItem();
    request.caption = "Untitled";
    request.record = text;
    request.proposedItemName = programNameOf(text);
    // A new item joins the recent list once it is saved under a name.
    finishSourceEditor(makeSourceEditor(request), request, false);
}

// The file a new item goes to: the one selected in the explorer, else the
// active window's, else none (its first save asks).
QString TFMain::fileForNewItem()
{
    if (fSidePanels && fSidePanels->explorer()) {
        const QString selected = fSidePanels->explorer()->selectedFileName();
        if (!selected.isEmpty())
            return selected;
    }
    QString fileName;
    // When the fetch fails or there is no active window, fileName stays empty.
    if (IEditWindow* active = fRouter.activeEditor())
        guardedCall([&] { return active->fetch(fcFileName, fileName); });
    return fileName;
}

// File > Save As > Template: the active source text becomes a template of
// the template folder, under a category and name the user gives.
void TFMain::saveAsTemplate()
{
    // Only a source editor form qualifies, not grids, dictionaries or other document windows.
    auto* editor = dynamic_cast<TfEditorForm*>(fRouter.activeEditor());
    if (!editor) {
        fUi->showError("Only the text of a source editor can be saved as a template");
        return;
    }
    const QString folder = fManager->Settings().TemplateFolder();
    const QList<TTemplateCategory> categories = listTemplateCategories(folder);
    // The suggested category is the first one listed in the folder, or BASIC when it lists none.
    QString category = categories.isEmpty() ? QStringLiteral("BASIC") : categories.first().name;
    if (!fUi->inputQuery("Save as Template", "Category (a folder of the templates)", category))
        return;
    QString name = editor->ItemName();
    if (!fUi->inputQuery("Save as Template", "Template name", name))
        return;
    // The question is asked only when the file exists, and any answer but Yes cancels the save.
    if (QFileInfo::exists(templateFilePath(folder, category, name))
        && fUi->askQuestion("The template " + category + " " + name + " exists already. Replace it?",
               IInteraction::Buttons::YesNo)
            != IInteraction::Answer::Yes)
        return;
    QString error;
    if (!saveTemplateText(folder, category, name, editor->Text(), error)) {
        fUi->showError("Could not save the template: " + error);
        return;
    }
    appendOutput("Saved template " + category + " " + name);
}

// The window asks for the printer itself, once, and prints with what was chosen there.
void TFMain::printActive()
{
    // Nothing happens when the active window cannot print.
    if (fRouter.can(cpPrint))
        fRouter.doAction(acPrint);
}

void TFMain::itemProperties()
{
    QString fileName, itemName, text;
    // Without an interface, the reason shows in the status bar for 10 seconds and the server is
    // not asked.
    if (!fManager->HasInterface()) {
        statusBar()->showMessage(TDevManager::NoInterfaceReason(), 10000);
        return;
    }
    // Both names must be fetched and non-empty, else it returns silently.
    if (!fRouter.fetch(fcFileName, fileName) || fileName.isEmpty())
        return;
    if (!fRouter.fetch(fcItemName, itemName) || itemName.isEmpty())
        return;
    if (fManager->getProperties(fileName, itemName, text))
        fUi->showMessage(QString(text).replace(FieldMark, '\n'));
}

void TFMain::openDictionary()
{
    QString fileName;
    fRouter.fetch(fcFileName, fileName); // the active window's file to start with
    if (!fUi->inputQuery("Torvane", "File name", fileName) || fileName.isEmpty())
        return;
    openDictionaryEditor(fileName);
}

// Always searches case-insensitively and not for whole words, with the quick search box's text. It
// leaves fFindInfo alone, so findNext repeats the panel's last search, not this one.
void TFMain::quickFind()
{
    TFindInfo info;
    info.FindMode = fmFind;
    info.MatchCase = false;
    info.WholeWord = false;
    info.FindText = txtQuickSearch->text();
    fRouter.doAction(acFind, info);
}

void TFMain::findNext()
{
    // With a remembered search text the search is repeated; otherwise the search panel opens, if
    // its hook is set.
    if (!fFindInfo->FindText.isEmpty()) {
        fRouter.doAction(acFindAgain, *fFindInfo);
        return;
    }
    if (openSearchPanel)
        openSearchPanel();
}

void TFMain::findFromPanel(int action, const TFindInfo& info)
{
    *fFindInfo = info;
    fRouter.find(action, info);
}

// The dialog starts with empty names. The item's record is read without a lock, and a negative
// result inserts nothing.
void TFMain::insertDataItem()
{
    QString fileName, itemName;
    if (!askItemName || !askItemName(fileName, itemName, false))
        return;
    QString record;
    int fileNo = 0;
    if (fManager->OpenItemReadOnly(fileName, itemName, record, fileNo) >= 0)
        fRouter.doAction(acInsertText, record);
}

void TFMain::insertLocalFile()
{
    const QString path = askTextFile(this);
    if (path.isEmpty())
        return;
    QString text, error;
    // A file that cannot be read inserts empty text.
    if (!ReadFileText(path, text, error))
        text.clear();
    fRouter.doAction(acInsertText, text);
}

void TFMain::insertCharacter()
{
    QString value;
    if (!fUi->inputQuery("Torvane", "Decimal Value of Character", value))
        return;
    const int code = typedNumber(value);
    // Accepts 1 to 65535. For example "65" inserts the character with code 65, while "0", "70000"
    // and non-numbers show the error.
    if (code > 0 && code <= 0xFFFF)
        fRouter.doAction(acInsertText, QString(QChar(char16_t(code))));
    else
        fUi->showError("Please enter a valid number");
}

void TFMain::goToValue()
{
    QString value;
    if (!fUi->inputQuery("Torvane", "Value Number", value) || value.isEmpty())
        return;
    const int number = typedNumber(value);
    // A non-number reads as 0 and so gets the error.
    if (number > 0)
        fRouter.doAction(acGoToValue, number);
    else
        fUi->showError("Please enter a valid number");
}

void TFMain::convertData()
{
    const TFocusReturn focusBack;
    TfInputConv dialog(*fUi, this);
    dialog.setSession(fManager->Session());
    QString result;
    if (dialog.showConv(result))
        fRouter.doAction(acInsertText, result);
}

void TFMain::sequence()
{
    const TFocusReturn focusBack;
    TfSequence dialog(*fUi, this);
    QString text;
    int starting = 1;
    if (dialog.ShowSequence(text, starting))
        fRouter.doAction(acSequence, text + FieldMark + QString::number(starting));
}

// Snippet text without prompts is inserted as it is. Otherwise each prompt is asked for, and a
// cancel or a missing hook inserts nothing.
void TFMain::insertSnippet(const QString& text)
{
    const QStringList names = snippetPromptNames(text);
    if (names.isEmpty()) {
        fRouter.doAction(acInsertText, text);
        return;
    }
    QStringList answers;
    if (!askPrompts || !askPrompts(names, answers))
        return;
    fRouter.doAction(acInsertText, fillSnippetPrompts(text, names, answers));
}

void TFMain::showSettings()
{
    QStringList names;
    fLanguages->languageNames(names);
    const TFocusReturn focusBack;
    TfSettings dialog(fManager->Settings(), names, *fUi, this);
    dialog.ShowSettings();
    // Runs however the dialog was closed, so the language panel and the editors always reflect the
    // stored settings.
    buildLanguagePanel();
    applyEditorSettings();
}

// Open editors take the editor settings at once, every text control the colours.
void TFMain::applyEditorSettings()
{
    // The theme is applied first, then every TBasicMemo in the application re-reads it. Only
    // source editor forms among the open windows get the editor look.
    ColourTheme::apply(fManager->Settings().Editor.theme);
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* memo = qobject_cast<TBasicMemo*>(widget))
            memo->applyTheme();
    for (IEditWindow* window : FEditors.items())
        if (auto* editor = dynamic_cast<TfEditorForm*>(window))
            editor->applyLook(fManager->Settings().Editor);
}

void TFMain::showAccountSettings()
{
    const TFocusReturn focusBack;
    TfAccountSettings dialog(fManager->AccountSettings(), this);
    // The message shows only when the dialog reports a change, but the change hook is called in
    // every case.
    if (dialog.ShowSettings())
        fUi->showMessage("Account settings updated");
    if (onAccountSettingsChanged)
        onAccountSettingsChanged();
}

void TFMain::showAbout()
{
    const TFocusReturn focusBack;
    TfAbout box(this);
    box.exec();
}

// A window of its own, not modal: it can stay open beside the work.
void TFMain::showCommandPalette()
{
    const TFocusReturn focusBack; // the chosen command runs after this, with the user's window in front
    TfCommandPalette palette(*fCommands, *fRibbon, this);
    palette.exec();
}

void TFMain::showKeyboardShortcuts()
{
    // Made on the first call; later calls show and raise the same window. It is deleted when
    // closed.
    if (!fShortcutsWindow) {
        fShortcutsWindow = new TfKeyboardShortcuts(*fCommands, *fRibbon, this);
        fShortcutsWindow->setAttribute(Qt::WA_DeleteOnClose);
    }
    fShortcutsWindow->show();
    fShortcutsWindow->raise();
    fShortcutsWindow->activateWindow();
}
