#pragma once

#include "editwindow.h"

#include <QWidget>

#include <memory>

class IEditorDialogs;
class IInteraction;
class TUiInteraction;

// What the document windows beside the source editor share: the
// IEditWindow properties and events, activation raised when the window or
// one of its controls is entered, OnCloseEditor raised on destruction, and
// where messages and dialogs go. The window deletes itself when closed;
// a close from outside (a floating window's title bar) asks canClose first.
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

protected:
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
};
