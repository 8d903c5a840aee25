#pragma once

#include "editwindow.h"
#include "pinnedform.h"

class QDialog;
class QFrame;
class QTableWidget;
class QToolButton;
class TDevManager;
class TfrAddSnippet;

// The snippets panel: the development manager's snippet store as sections
// (foldable row groups) with their snippets. Double-clicking a snippet raises
// OnInsertSnippet with its text; the main window fills its prompt fields and
// inserts it. New snippets come from the add-snippet frame under the add
// button. Closing the panel only hides it; OnClosePlugin is raised when it is
// destroyed.
class TfSnippets : public TPinnedForm {
    Q_OBJECT
public:
    explicit TfSnippets(QWidget* parent = nullptr);
    ~TfSnippets() override;

    TDevManager* Manager = nullptr;
    TTextEvent OnInsertSnippet;
    TNotifyEvent OnClosePlugin;

    // (Re)builds the grid and the frame's section list from the store.
    void loadSnippets();
    // Adds a snippet to the store under the section (created when new),
    // saves the store to the SnippetFile setting and reloads the grid.
    void addSnippet(const QString& snippet, const QString& section, const QString& title = QString());

    // Row behaviour (also what the mouse does).
    bool isSectionRow(int row) const;
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    // Opens the add-snippet drop-down under the add button.
    void showAddPanel();

    QTableWidget* grid() const { return gSnippets; }
    QToolButton* addButton() const { return tbAdd; }
    TfrAddSnippet* addFrame() const { return frAdd; }
    QDialog* addPanel() const { return fAddPanel; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int appendRow(const QString& text, bool section);
    void setGroupFolded(int sectionRow, bool folded);

    QTableWidget* gSnippets = nullptr;
    QToolButton* tbAdd = nullptr;
    QDialog* fAddPanel = nullptr;
    TfrAddSnippet* frAdd = nullptr;
};
