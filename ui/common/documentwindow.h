#pragma once

#include "editwindow.h"

#include <QWidget>

#include <functional>
#include <memory>

class IEditorDialogs;
class IInteraction;
class QPrinter;
class TUiInteraction;

// What follows a document's title, and so its tab's text, while it holds
// changes not yet saved.
inline const QString ModifiedMarker = QStringLiteral(" *");

// What the document windows beside the source editor share: the
// IEditWindow properties and events, activation raised when the window or
// one of its controls is entered, OnCloseEditor raised on destruction, and
// where messages and dialogs go. The window deletes itself when closed;
// a close from outside (a floating window's title bar) asks canClose first.
//
// Beside that, what saving windows do alike: the modified marker in the
// title, the question before a modified window closes, Save As through the
// item-name dialog, a save under a new name, a local save and printing
// through the printer dialog.
class TDocumentWindow : public QWidget, public IEditWindow {
    Q_OBJECT
public:
    explicit TDocumentWindow(QWidget* parent = nullptr);
    // Raises OnCloseEditor with the window.
    ~TDocumentWindow() override;

    // Every window answers false and does nothing.
    bool setActive() override { return false; }

    // Where messages, questions and input boxes go: the one given here, else
    // the development manager's, else standard message boxes.
    void setInteraction(IInteraction* interaction) { fInteraction = interaction; }
    // The item-name, local-file and printer dialogs (tests give their own);
    // not owned. Without them the standard dialogs are used.
    void setDialogs(IEditorDialogs* dialogs) { fDialogs = dialogs; }

    // Whether the window holds changes not saved; while it does its title
    // ends in ModifiedMarker. A title set from outside (setWindowTitle) is
    // taken as the document's title, the marker kept as the state says.
    bool Modified() const { return fModified; }
    void setModified(bool modified);
    // The title without the marker.
    QString documentTitle() const { return fTitle; }
    void setDocumentTitle(const QString& title);

protected:
    // The question before a modified window closes: Yes closes when `save`
    // succeeds, No closes without saving, Cancel keeps the window. A window
    // without changes closes without a word.
    bool askToSaveChanges(const QString& question, const std::function<bool()>& save);
    // Save As: the item-name dialog, starting from the window's names, then
    // `saveAs` with the names chosen; false when the dialog was cancelled.
    bool askNameAndSaveAs(const QString& fileName, const QString& itemName,
        const std::function<bool(const QString& fileName, const QString& itemName)>& saveAs);
    // Saves `record` under the new names through the manager, releasing
    // the item the window had (SaveUnderNewName); says why when nothing was
    // written.
    bool saveUnderNewName(int& fileNo, QString& fileName, QString& itemName, const QString& newFileName,
        const QString& newItemName, QString& record);
    // A local save: the path dialog (from `path`), then `write`; says why
    // when the file could not be written.
    bool askAndSaveLocal(
        const QString& path, const std::function<bool(const QString& path, QString& error)>& write);
    // Printing through the printer dialog: `printTo` prints; a printer that
    // failed is reported.
    void printWithDialog(const std::function<bool(QPrinter& printer)>& printTo);

    // Activation is raised when `control` gets the focus or is clicked.
    void watchForActivation(QWidget* control);
    void raiseActivate();
    // Closes the window whose canClose has already been answered, without
    // asking again.
    void closeAfterAgreeing();
    IInteraction& interaction();
    IEditorDialogs& dialogs();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    IInteraction* fInteraction = nullptr;
    IEditorDialogs* fDialogs = nullptr;
    std::unique_ptr<TUiInteraction> fOwnInteraction;
    std::unique_ptr<IEditorDialogs> fOwnDialogs;
    bool fCloseAgreed = false;
    bool fModified = false;
    QString fTitle;
};
