#pragma once

#include "documentwindow.h"
#include "gridvalueformat.h"

#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPrinter;
class QTableView;
class TRecordGridModel;

// The document window that shows one record as a grid: each field a
// column, each value a row, sub-values inside the cell. Cells are edited in
// place or through the side panel, which also shows and takes dates and
// times in their external form. Saves back through the development manager.
//
// The main window creates it, sets names, file number, record, manager,
// events and read-only state, and from then on reaches it through
// IEditWindow. The window deletes itself when closed; it then releases its
// item and raises OnCloseEditor.
class TfValueGridForm : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TfValueGridForm(QWidget* parent = nullptr);
    ~TfValueGridForm() override;

    // --- IEditWindow
    bool can(int action) override;
    bool canClose() override;
    bool fetch(int, QString&) override { return false; }
    bool contains(const QString& fileName, const QString& itemName) override;
    bool doAction(int action) override;
    bool doAction(int action, int params) override;
    bool doAction(int action, const QString& params) override;
    bool doAction(int action, const TFindInfo& findInfo) override;

    // --- Properties
    QString fileName() const { return fFileName; }
    void setFileName(const QString& value);
    QString itemName() const { return fItemName; }
    void setItemName(const QString& value);
    int FileNo() const { return FFileNo; }
    void setFileNo(int value) { FFileNo = value; }
    // The record rebuilt from the grid; setting it loads the grid.
    QString rec() const;
    void setRec(const QString& record);
    bool IsReadOnly() const { return fReadOnly; }
    void setIsReadOnly(bool value);
    // Names the columns from the file's dictionary, read through the
    // manager; a file whose dictionary cannot be read keeps "Field n".
    void nameColumnsFromDictionary();

    // --- Commands
    bool Save();
    bool SaveAs();
    bool SaveAs(const QString& fileName, const QString& itemName);
    bool SaveLocal();
    bool SaveLocal(const QString& path);
    bool Close();
    bool PrintTo(QPrinter& printer);
    void GoToRow(int row); // from 1

    // --- Side panel
    // Remembers the cell (0-based) and shows its value as "Show As:" says.
    void showCell(int row, int column);
    void setShowAs(TShowAs as);
    // The update button with the text of "New value : ".
    void updateCell(const QString& typed);
    QString shownValue() const;

    QTableView* grid() const { return fGrid; }
    TRecordGridModel* model() const { return fModel; }
    QString captionLabelText() const;

private:
    bool writeLocal(const QString& path, QString& error);
    QWidget* buildSidePanel();
    void addStructureButton(QWidget* panel, const QString& caption, const std::function<void()>& run);
    void refreshCaptionLabel();
    void reopenItem();
    void loadedAgain(const QString& record);
    void copyCells(bool cut);
    void pasteCells();
    int currentRow() const;
    int currentColumn() const;

    QString fFileName, fItemName;
    QString fRec;
    int FFileNo = 0;
    bool fReadOnly = false;
    QString fReadOnlyReason; // why a window that was editable can no longer save
    QString fLocalPath;
    int fShowingRow = -1, fShowingCol = -1;
    TShowAs fShowAs = TShowAs::Text;

    QLabel* fCaptionLabel = nullptr;
    QTableView* fGrid = nullptr;
    TRecordGridModel* fModel = nullptr;
    QLabel* fValueLabel = nullptr;
    QButtonGroup* fShowAsGroup = nullptr;
    QLineEdit* txtNewValue = nullptr;
    QWidget* fSidePanel = nullptr;
};
