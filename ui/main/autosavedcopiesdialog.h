#pragma once

#include "autosavedentries.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

// The autosave copies found after connecting, one row each: the document,
// when the copy was written and how it compares with the saved text.
// "Restore all" opens every listed document with its copy's text;
// "Compare" shows the chosen copy beside the saved text; "Discard" deletes
// the chosen copy. "Close" leaves the copies where they are.
class TfAutoSavedCopies : public QDialog {
    Q_OBJECT
public:
    explicit TfAutoSavedCopies(const QList<TAutoSavedEntry>& entries, QWidget* parent = nullptr);

    // What the buttons do; Compare answers whether the copy is gone.
    std::function<void(const QList<TAutoSavedEntry>& entries)> onRestoreAll;
    std::function<bool(const TAutoSavedEntry& entry)> onCompare;
    std::function<void(const TAutoSavedEntry& entry)> onDiscard;

    QTableWidget* table() const { return fTable; }
    QPushButton* restoreAllButton() const { return fRestoreAll; }
    QPushButton* compareButton() const { return fCompare; }
    QPushButton* discardButton() const { return fDiscard; }

private:
    void fill();
    void restoreAll();
    void compareChosen();
    void discardChosen();
    void forgetRow(int row);
    void refreshButtons();

    QList<TAutoSavedEntry> fEntries;
    QTableWidget* fTable = nullptr;
    QPushButton* fRestoreAll = nullptr;
    QPushButton* fCompare = nullptr;
    QPushButton* fDiscard = nullptr;
};
