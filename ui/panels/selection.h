#pragma once

#include "fileitemevents.h"
#include "pinnedform.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TDevManager;
class TItemPopup;

// The selection panel: finds the items of a server file whose records hold
// a text (through the server object's SearchFile) and lists them; from the
// list the user opens, views, grid-edits or asks the history of an item,
// with a preview of the record. Opens nothing itself.
class TfSelection : public TPinnedForm, public TFileItemEvents {
    Q_OBJECT
public:
    explicit TfSelection(QWidget* parent = nullptr);
    ~TfSelection() override;

    TDevManager* Manager = nullptr;
    TNotifyEvent OnClosePlugin;

    // Fills the file drop-down with the account's regular files.
    void GetFileList();
    // "Search": runs the search; a failed search leaves everything as it was.
    bool Search();
    // Double-click on an entry: opens it when a search has named the file.
    void entryDoubleClicked(QListWidgetItem* entry);
    // Right mouse button on an entry: remembers it and opens the popup.
    bool openItemPopup(QListWidgetItem* entry);

    // The file of the last successful search and the last right-clicked item.
    QString searchedFile() const { return FFileName; }
    // The word and the case rule of the last successful search.
    QString searchedWord() const { return FSearchWord; }
    bool searchIgnoredCase() const { return FIgnoreCase; }
    QString popupItem() const { return FItemName; }

    QComboBox* fileBox() const { return cbFile; }
    QLineEdit* searchBox() const { return txtSearch; }
    QCheckBox* ignoreCaseBox() const { return chkIgnoreCase; }
    QPushButton* searchButton() const { return cmdSearch; }
    QListWidget* resultList() const { return lstItems; }
    TItemPopup* itemPopup() const { return fPopup; }

private:
    void showMessage(const QString& text);

    QComboBox* cbFile = nullptr;
    QLineEdit* txtSearch = nullptr;
    QCheckBox* chkIgnoreCase = nullptr;
    QPushButton* cmdSearch = nullptr;
    QListWidget* lstItems = nullptr;
    TItemPopup* fPopup = nullptr;
    QString FFileName;
    QString FItemName;
    QString FSearchWord;
    bool FIgnoreCase = true;
};
