#pragma once

#include "xrefcalltree.h"
#include "xrefindex.h"

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The "Where Used" page beside the output: one list at a time, Where Used of
// a name, the Call Tree of an item (what it calls and who calls it, each
// branch made when it is opened), the Unused items or the Unresolved calls and
// includes. Columns: item, line, the line's text, kind of use.
// Double-clicking a row asks for its item to be opened at its line. Above the
// list: what is shown, the progress of a refresh with its Cancel button, and
// Refresh.
class TXrefPanel : public QWidget {
    Q_OBJECT
public:
    enum Column { colItem, colLine, colText, colKind };
    // The call tree's rows stop here: opening every branch ("*") of a large
    // account would otherwise make a row for every path through it.
    static constexpr int MaxCallTreeRows = 20000;

    explicit TXrefPanel(QWidget* parent = nullptr);

    void showWhereUsed(const QString& name, const QList<TXrefHit>& hits);
    // The index the call tree's branches are read from when they are opened;
    // null when it is gone (the branch then stays empty).
    using IndexSource = std::function<const TXrefIndex*()>;
    void showCallTree(IndexSource index, const TXrefKey& key);
    void showUnused(const TXrefIndex& index);
    void showUnresolved(const TXrefIndex& index);
    // A line of its own under the list's title (a refresh's result, or why
    // there is nothing to show).
    void showStatus(const QString& text);
    void showProgress(int done, int total);
    void endProgress();

    QString title() const;
    QString status() const;
    QTreeWidget* list() const { return fList; }
    QPushButton* refreshButton() const { return fRefresh; }
    QPushButton* cancelButton() const { return fCancel; }
    QProgressBar* progressBar() const { return fProgress; }

signals:
    void openItem(const QString& fileName, const QString& itemName, int line);
    void refreshRequested();
    void cancelRequested();

private:
    void begin(const QString& title);
    QTreeWidgetItem* addHit(QTreeWidgetItem* parent, const TXrefHit& hit);
    void addTreeRow(QTreeWidgetItem* parent, const TXrefTreeNode& node);
    static void setNode(QTreeWidgetItem* row, const TXrefKey& key, bool hasChildren);
    void fillLevel(QTreeWidgetItem* row);
    void rowActivated(QTreeWidgetItem* row);

    QLabel* fTitle = nullptr;
    QLabel* fStatus = nullptr;
    QProgressBar* fProgress = nullptr;
    QPushButton* fCancel = nullptr;
    QPushButton* fRefresh = nullptr;
    QTreeWidget* fList = nullptr;
    IndexSource fTreeIndex;
    int fTreeRows = 0;
};
