#pragma once

#include "compareview.h"
#include "documentwindow.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;
class TBasicMemo;
class TCustomLanguage;
class TLanguageFactory;
class TLanguageHost;

// The document window that lists the stored versions of one item, as the
// server's development interface keeps them, and shows the text of a chosen
// version read-only and coloured by the window's language. "Compare" shows
// two chosen versions side by side; "Restore" hands one version's record to
// the main window, which saves it as a new version the usual way (lock,
// conflict check, change description). The window itself holds no lock and
// saves nothing.
class TfVersionHist : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TfVersionHist(QWidget* parent = nullptr);
    ~TfVersionHist() override;

    // Remembers the names and lists the versions of the history (field 1
    // the versions, 2 their dates and times, 3 their descriptions).
    bool showVersion(const QString& fileName, const QString& itemName, const QString& history);
    // Reads the version of a row (from 0) and shows it; "Cannot get version"
    // when the server refuses it.
    bool showVersionAt(int row);

    void SetLanguage(TCustomLanguage* language);
    // The registry's language of that name; nothing happens without one.
    void setLanguage(const QString& name);
    void setLanguages(TLanguageFactory* languages) { fLanguages = languages; }
    QString SyntaxPath() const { return fSyntaxPath; }
    void setSyntaxPath(const QString& value) { fSyntaxPath = value; }
    bool HasLanguage() const { return fHasLanguage; }

    QString FileName() const { return fFileName; }
    QString itemName() const { return fItemName; }

    // --- IEditWindow
    bool can(int action) override;
    bool canClose() override { return true; }
    bool fetch(int, QString&) override { return false; }
    bool contains(const QString& fileName, const QString& itemName) override;
    bool doAction(int action) override;
    bool doAction(int action, int params) override;
    bool doAction(int action, const QString& params) override;
    bool doAction(int action, const TFindInfo& findInfo) override;

    // Compares the versions of two rows (from 0), the older on the left;
    // "Cannot get version" when the server refuses one.
    bool compareRows(int first, int second);
    // Reads the version of a row and hands it to onRestore.
    bool restoreRow(int row);
    // The side-by-side view (the standard one unless a test gives its own).
    void setCompare(TCompareFunction compare) { fCompare = std::move(compare); }
    // Saves a version's record as the item's newest text.
    std::function<void(const QString& fileName, const QString& itemName, const QString& record)> onRestore;

    QTableWidget* grid() const { return fGrid; }
    QPushButton* compareButton() const { return fCompareButton; }
    QPushButton* restoreButton() const { return fRestoreButton; }
    TBasicMemo* memo() const { return fMemo; }
    QString captionLabelText() const;
    QString versionLabelText() const;

private:
    void buildLayout();
    bool readVersion(int row, QString& version, QString& record);
    QList<int> selectedRows() const;
    void selectionChanged();

    QString fFileName, fItemName, fSyntaxPath;
    bool fHasLanguage = false;
    TLanguageFactory* fLanguages = nullptr;
    std::unique_ptr<TLanguageHost> fHost;

    QLabel* fCaptionLabel = nullptr;
    QTableWidget* fGrid = nullptr;
    QLabel* fVersionLabel = nullptr;
    TBasicMemo* fMemo = nullptr;
    QPushButton* fCompareButton = nullptr;
    QPushButton* fRestoreButton = nullptr;
    TCompareFunction fCompare;
};
