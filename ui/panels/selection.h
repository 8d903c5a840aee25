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

// The selection panel ("Find in File"): finds the items of a server file
// whose records hold a text (through the server object's SearchFile) and
// lists every line that holds it, as item, line number and the line's text
// (an item whose lines do not show the text is listed by its name alone).
// Enter in the file or the text box starts the search. From the list the
// user opens a line (OnOpenMatch), or views, grid-edits or asks the history
// of its item, with a preview of the record. Opens nothing itself.
class TfSelection : public TPinnedForm, public TFileItemEvents {
    Q_OBJECT
public:
    explicit TfSelection(QWidget* parent = nullptr);
    ~TfSelection() override;

    TDevManager* Manager = nullptr;
    TNotifyEvent OnClosePlugin;
    // A listed line was opened: its item, and its line (from 1; 0 for an
    // entry that names no line). Without it OnOpenFile opens the item.
    std::function<void(QObject* sender, const QString& fileName, const QString& itemName, int line)>
        OnOpenMatch;

    // What each entry of the list carries besides its text.
    static constexpr int ItemRole = Qt::UserRole;
    static constexpr int LineRole = Qt::UserRole + 1;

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
    void listMatches(const QStringList& ids);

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
