#pragma once

#include "documentwindow.h"

#include <QString>

#include <functional>

class ICheckedSaveTarget;
class QLabel;
class QLineEdit;
class QPushButton;
class TBasicMemo;

// The document window in which a command runs on the server and its output
// becomes editable text: searched, printed, saved as a record (the lines
// joined by field marks) or saved as a local file.
//
// The main window creates it from "Capture Command", sets Manager and the
// events, and reaches it through IEditWindow. Every argument-less action
// answers false, also after it has been performed.
class TfCapture : public TDocumentWindow {
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(QObject* sender)>;

    explicit TfCapture(QWidget* parent = nullptr);
    // Releases the record it was saved to.
    ~TfCapture() override;

    // --- IEditWindow
    bool can(int action) override;
    bool canClose() override;
    bool fetch(int action, QString& value) override;
    bool contains(const QString& fileName, const QString& itemName) override;
    bool doAction(int action) override;
    bool doAction(int action, int params) override;
    bool doAction(int action, const QString& params) override;
    bool doAction(int action, const TFindInfo& findInfo) override;

    TNotifyEvent OnChange; // after every change of the text

    // --- Properties
    QString FileName() const { return fFileName; }
    void setFileName(const QString& value);
    QString ItemName() const { return fItemName; }
    void setItemName(const QString& value);
    QString LocalPath() const { return fLocalPath; }
    void setLocalFileName(const QString& value);
    int FileNo() const { return fFileNo; }
    // The text as a record: every line joined to the next by a field mark.
    QString Rec() const;
    // Shows a record (or a command's output) one field per line.
    void setRec(const QString& record);

    // --- Commands
    // Runs the command of the command box and shows its output.
    void doRunCommand();
    bool Save();
    bool SaveAs();
    bool SaveAs(const QString& fileName, const QString& itemName);
    bool SaveLocal();
    bool SaveLocal(const QString& path);
    void PrintAll();
    void InsertText(const QString& text);

    // Where Save writes (tests give their own); not owned. Without it the
    // development manager.
    void setSaveTarget(ICheckedSaveTarget* target) { fSaveTarget = target; }

    TBasicMemo* memo() const { return fMemo; }
    QLineEdit* commandEdit() const { return fCommandEdit; }
    QString captionLabelText() const;

private:
    bool writeLocal(const QString& path, QString& error);
    void buildLayout();
    void refreshCaptionLabel();
    void refreshTitle();
    void markSaved();
    void reopenItem();
    void loadSaved(const QString& sent, const QString& saved);

    QString fFileName, fItemName, fLocalPath;
    QString fLoadedRec; // the record as last saved: the server's copy should still be this
    int fFileNo = 0;
    QString fReadOnlyReason; // why the item saved under can no longer be saved over
    ICheckedSaveTarget* fSaveTarget = nullptr;

    QLabel* fCaptionLabel = nullptr;
    QLineEdit* fCommandEdit = nullptr;
    QPushButton* fRunButton = nullptr;
    TBasicMemo* fMemo = nullptr;
};
