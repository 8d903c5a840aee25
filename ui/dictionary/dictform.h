#pragma once

#include "dictionaryitem.h"
#include "dictionarypages.h"
#include "documentwindow.h"

#include <QMap>

#include <array>
#include <memory>

class QLabel;
class QPrinter;
class QSplitter;
class QTabWidget;
class QTableView;
class TDictTable;
class TDictionarySaver;
class TFrDict;
class TLanguageFactory;

// The dictionary editor: one file's dictionary as four grids (data,
// calculated, Pick-style items and phrases) and the item panel. Edited rows
// carry a mark until save all writes them, and the window counts as
// modified (its tab shows the marker) while any row is marked; every save
// ends with a compile of the calculated items, whose faults mark their rows.
// Output goes through OnOutput.
//
// The main window creates it, sets the manager, calls ShowDictionary and
// reaches it through IEditWindow. The window deletes itself when closed and
// then raises OnCloseEditor.
class TfDictionary : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TfDictionary(QWidget* parent = nullptr);
    ~TfDictionary() override;

    // --- IEditWindow
    bool can(int action) override;
    bool canClose() override;
    bool fetch(int action, QString& value) override;
    bool contains(const QString& fileName, const QString& itemName) override;
    bool doAction(int action) override;
    bool doAction(int action, int params) override;
    bool doAction(int action, const QString& params) override;
    bool doAction(int action, const TFindInfo& findInfo) override;

    // Opens the file's dictionary and loads every item; false (after the
    // message "Cannot open DICT <file>") when it cannot be opened.
    bool ShowDictionary(const QString& fileName);
    QString FileName() const { return FFileName; }

    bool HasModern() const { return fHasModern; }
    void setHasModern(bool value);
    bool HasLegacy() const { return fHasLegacy; }
    void setHasLegacy(bool value);
    bool HasPhrase() const { return fHasPhrase; }
    void setHasPhrase(bool value);

    // Messages of the window and of its item panel go here.
    void setInteraction(IInteraction* interaction);
    void setLanguages(TLanguageFactory* languages) { fLanguages = languages; }

    // After a compile the server answered: the dictionary's file name
    // ("DICT " + file) and the compiler's listing.
    std::function<void(const QString& dictFileName, const QString& listing)> onCompiled;

    // --- Commands
    void SaveAll();
    void Compile();
    bool PrintTo(QPrinter& printer);
    bool isSplit() const { return fSplit; }
    void setSplit(bool on);
    // Loads the row's item into the panel (a click on one of its cells).
    void rowClicked(TDictPage page, int row);

    const QMap<QString, TDictionaryItem>& dictionary() const { return fDictList; }
    TDictTable* table(TDictPage page) const { return fTables[page]; }
    QTableView* view(TDictPage page) const { return fViews[page]; }
    TFrDict* panel() const { return fPanel; }
    QTabWidget* pages() const { return fPages; }
    TDictPage activePage() const;
    int nextFieldNumber() const;
    QString captionLabelText() const;
    bool anyMarked() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void loadDictionary();
    void reopenDictionary();
    void panelSaved(const TDictionaryItem& item);
    void newRow();
    void output(const QString& text);
    QMap<QString, QString> compileFaults(const QString& listing) const;
    void undock();
    void setPageVisible(TDictPage page, bool visible);

    QMap<QString, TDictionaryItem> fDictList;
    QString FFileName;
    int fFileNo = -1;
    QString fReadOnlyReason; // why the window cannot save (its dictionary could not be opened again)
    bool fSplit = true;
    bool fHasLegacy = true, fHasModern = true, fHasPhrase = true;
    bool fPanelReady = false;
    TLanguageFactory* fLanguages = nullptr;

    std::unique_ptr<TDictionarySaver> fSaver;

    QLabel* fCaptionLabel = nullptr;
    QSplitter* fSplitter = nullptr;
    QTabWidget* fPages = nullptr;
    std::array<TDictTable*, DictPageCount> fTables {};
    std::array<QTableView*, DictPageCount> fViews {};
    TFrDict* fPanel = nullptr;
};
