#pragma once

#include "symbolsearch.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;

// The strip under a source window's text that lists the uses of a word
// (Find All References) or shows a rename before it is applied. The list
// takes the focus: Enter or a double-click on a use asks to go there;
// Escape closes the strip and gives the text the focus back. In rename the
// box takes the new name and the list shows every changed line as it will
// read; Enter applies, Escape cancels.
class TSymbolPanel : public QWidget {
    Q_OBJECT
public:
    using Planner = std::function<TRenamePlan(const QString& newName)>;

    explicit TSymbolPanel(QWidget* parent = nullptr);

    // "N references to NAME" and one row per use: "line: text", with
    // "FILE ITEM" in front for an included item's.
    void showReferences(const QString& name, const TSymbolUses& uses);
    // A rename of `name`: the box holds the old name, selected; each change
    // of it is planned again and shown.
    void showRename(const QString& name, Planner planner);
    // A line of text in place of a list (nothing to find, nothing to rename).
    void showNotice(const QString& text);
    void close();

    bool isRenaming() const { return fRenaming; }
    QString heading() const;
    QStringList rows() const;
    QLineEdit* nameEdit() const { return fName; }
    QListWidget* list() const { return fList; }
    const TRenamePlan& plan() const { return fPlan; }

signals:
    void goToUse(const TSymbolUse& use);
    void renameChosen(const QString& newName);
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void replan();
    void activate(int row);

    QLabel* fHeading;
    QLineEdit* fName;
    QListWidget* fList;
    TSymbolUses fUses;
    Planner fPlanner;
    TRenamePlan fPlan;
    QString fOldName;
    bool fRenaming = false;
};
