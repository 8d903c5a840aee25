/*
 * Shows one cross-reference list at a time in a QTreeWidget. Each show method first calls begin()
 * to clear the list and set the title, then adds rows and a status line. Every row keeps its
 * target file, item and line in user-data roles, and rowActivated reads these to emit openItem.
 * Call tree rows also keep the key of the item they reach and a pending flag. fillLevel makes a
 * row's children the first time it opens, reading the index through the kept IndexSource and
 * counting rows against MaxCallTreeRows.
 */
#include "xrefpanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Set on column 0 of every row by setTarget and read back by rowActivated.
constexpr int FileRole = Qt::UserRole;
constexpr int ItemRole = Qt::UserRole + 1;
constexpr int LineRole = Qt::UserRole + 2;
// Call tree rows: the item of the node, the direction (on the two top rows),
// and whether the row's children are still to be made.
constexpr int NodeFileRole = Qt::UserRole + 3;
constexpr int NodeItemRole = Qt::UserRole + 4;
constexpr int DirectionRole = Qt::UserRole + 5;
constexpr int PendingRole = Qt::UserRole + 6;

// For example file "BP" and item "MAIN" give "BP MAIN".
QString itemText(const TXrefKey& key) { return key.file + u' ' + key.item; }

void setTarget(QTreeWidgetItem* row, const TXrefKey& key, int line)
{
    row->setData(0, FileRole, key.file);
    row->setData(0, ItemRole, key.item);
    row->setData(0, LineRole, line);
}

} // namespace

TXrefPanel::TXrefPanel(QWidget* parent)
    : QWidget(parent)
{
    fTitle = new QLabel(this);
    fStatus = new QLabel(this);
    fProgress = new QProgressBar(this);
    fCancel = new QPushButton("Cancel", this);
    fRefresh = new QPushButton("Refresh", this);
    fRefresh->setToolTip("Read the account's source again and show what changed");
    fProgress->hide();
    fCancel->hide();
    auto* top = new QHBoxLayout;
    top->addWidget(fTitle);
    top->addWidget(fStatus, 1);
    top->addWidget(fProgress);
    top->addWidget(fCancel);
    top->addWidget(fRefresh);
    fList = new QTreeWidget(this);
    fList->setHeaderLabels({ "Item", "Line", "Text", "Kind" });
    fList->setRootIsDecorated(false);
    fList->setUniformRowHeights(true);
    fList->header()->setSectionResizeMode(colText, QHeaderView::Stretch);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(top);
    layout->addWidget(fList);
    connect(
        fList, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row) { rowActivated(row); });
    connect(fList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* row) { rowActivated(row); });
    connect(fList, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* row) { fillLevel(row); });
    connect(fRefresh, &QPushButton::clicked, this, &TXrefPanel::refreshRequested);
    connect(fCancel, &QPushButton::clicked, this, &TXrefPanel::cancelRequested);
}

QString TXrefPanel::title() const { return fTitle->text(); }
QString TXrefPanel::status() const { return fStatus->text(); }

void TXrefPanel::begin(const QString& title)
{
    fList->clear();
    // Where Used, Unused and Unresolved are flat lists; only showCallTree turns the decoration
    // back on.
    fList->setRootIsDecorated(false);
    fTitle->setText(title);
    fStatus->clear();
}

QTreeWidgetItem* TXrefPanel::addHit(QTreeWidgetItem* parent, const TXrefHit& hit)
{
    // A null parent makes a top-level row.
    auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(fList);
    row->setText(colItem, itemText(hit.from));
    row->setText(colLine, QString::number(hit.use.line));
    row->setText(colText, hit.use.text);
    row->setText(colKind, xrefUseWord(hit.use.kind) + u' ' + hit.target);
    setTarget(row, hit.from, hit.use.line);
    return row;
}

void TXrefPanel::showWhereUsed(const QString& name, const QList<TXrefHit>& hits)
{
    begin("Where Used: " + name);
    for (const TXrefHit& hit : hits)
        addHit(nullptr, hit);
    showStatus(
        hits.isEmpty() ? QString("No uses of %1 are known").arg(name) : QString("%1 uses").arg(hits.size()));
}

void TXrefPanel::showCallTree(IndexSource index, const TXrefKey& key)
{
    begin("Call Tree: " + itemText(key));
    fList->setRootIsDecorated(true);
    // The source is kept rather than the index, so each later expansion asks again and gets null
    // once the index is gone.
    fTreeIndex = std::move(index);
    // The count starts again for each new tree, and both top branches share the one limit.
    fTreeRows = 0;
    const struct {
        const char* caption;
        TXrefDirection direction;
    } branches[] = { { "Calls", TXrefDirection::Callees }, { "Called by", TXrefDirection::Callers } };
    for (const auto& branch : branches) {
        auto* top = new QTreeWidgetItem(fList);
        top->setText(colItem, branch.caption);
        setTarget(top, key, 0);
        top->setData(0, DirectionRole, int(branch.direction));
        setNode(top, key, true);
        fillLevel(top);
        // Pending is already false when this runs, so a fillLevel set off by expanding the row
        // does nothing.
        top->setExpanded(true);
    }
}

// One row per call: the line that calls, and under it, once the row is
// opened, the calls of the item it reaches (or, for callers, that item's own
// callers).
void TXrefPanel::addTreeRow(QTreeWidgetItem* parent, const TXrefTreeNode& node)
{
    auto* row = new QTreeWidgetItem(parent);
    row->setText(colItem, itemText(node.from));
    row->setText(colLine, QString::number(node.line));
    row->setText(colText, node.text);
    QString kind = xrefUseWord(node.kind) + u' ' + node.name;
    // The cycle and unresolved marks only change the text; whether the row can be opened comes
    // from node.hasChildren alone.
    if (node.cycle)
        kind += " (cycle)";
    if (node.unresolved)
        kind += " (unresolved)";
    row->setText(colKind, kind);
    setTarget(row, node.from, node.line);
    // The target is where the call stands (node.from at node.line), while the node key is the item
    // reached, whose own level is read when the row is opened.
    setNode(row, node.key, node.hasChildren);
}

// A row that can be opened shows its arrow before its children are made.
void TXrefPanel::setNode(QTreeWidgetItem* row, const TXrefKey& key, bool hasChildren)
{
    row->setData(0, NodeFileRole, key.file);
    row->setData(0, NodeItemRole, key.item);
    row->setData(0, PendingRole, hasChildren);
    // ShowIndicator draws the arrow while no children exist yet; once fillLevel runs, the arrow
    // stays only if children were added.
    row->setChildIndicatorPolicy(
        hasChildren ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// The children of a call tree row, made the first time it is opened: the
// level below the row's item, with the items from the root down to it as the
// path a cycle is looked for on.
void TXrefPanel::fillLevel(QTreeWidgetItem* row)
{
    // Only the first expansion fills a row. The flag is cleared before anything is read, so the
    // row is never filled twice, even when the index is missing.
    if (!row->data(0, PendingRole).toBool())
        return;
    row->setData(0, PendingRole, false);
    row->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    QList<TXrefKey> path;
    QTreeWidgetItem* top = row;
    // Walks up to the top row, putting the root first: root R, then A, then this row B give the
    // path R, A, B, and top ends at the branch row whose direction is read.
    for (QTreeWidgetItem* at = row; at; at = at->parent()) {
        path.prepend({ at->data(0, NodeFileRole).toString(), at->data(0, NodeItemRole).toString() });
        top = at;
    }
    const auto direction = TXrefDirection(top->data(0, DirectionRole).toInt());
    const TXrefIndex* index = fTreeIndex ? fTreeIndex() : nullptr;
    // With no index the row stays empty for good, since its pending flag is already cleared.
    if (!index)
        return;
    for (const TXrefTreeNode& node : xrefCallTreeLevel(*index, path, direction)) {
        // At the limit the rest of this level is dropped and the status says so; any later
        // expansion adds nothing and sets the same status.
        if (fTreeRows >= MaxCallTreeRows) {
            showStatus(QString("Only the first %1 calls are shown").arg(MaxCallTreeRows));
            return;
        }
        ++fTreeRows;
        addTreeRow(row, node);
    }
}

void TXrefPanel::showUnused(const TXrefIndex& index)
{
    begin("Unused");
    const QList<TXrefKey> keys = index.unused();
    for (const TXrefKey& key : keys) {
        auto* row = new QTreeWidgetItem(fList);
        row->setText(colItem, itemText(key));
        row->setText(colKind, xrefKindWord(index.kindOf(key)));
        setTarget(row, key, 0);
    }
    // The count covers every item index.unused() returns.
    showStatus(QString("%1 items nothing calls or includes and neither the VOC nor the catalog names")
                   .arg(keys.size()));
}

void TXrefPanel::showUnresolved(const TXrefIndex& index)
{
    begin("Unresolved");
    const QList<TXrefHit> hits = index.unresolved();
    for (const TXrefHit& hit : hits)
        addHit(nullptr, hit);
    showStatus(QString("%1 calls and includes reach nothing").arg(hits.size()));
}

void TXrefPanel::showStatus(const QString& text) { fStatus->setText(text); }

void TXrefPanel::showProgress(int done, int total)
{
    // A total of 0 would give a 0..0 range, which QProgressBar shows as busy, so the maximum is at
    // least 1 and done is clamped to it.
    fProgress->setRange(0, std::max(total, 1));
    fProgress->setValue(std::min(done, std::max(total, 1)));
    fProgress->show();
    fCancel->show();
    // Refresh stays disabled until endProgress enables it again.
    fRefresh->setEnabled(false);
}

void TXrefPanel::endProgress()
{
    fProgress->hide();
    fCancel->hide();
    fRefresh->setEnabled(true);
}

void TXrefPanel::rowActivated(QTreeWidgetItem* row)
{
    const QString file = row->data(0, FileRole).toString();
    const QString item = row->data(0, ItemRole).toString();
    // A row with an empty file or item opens nothing.
    if (!file.isEmpty() && !item.isEmpty())
        emit openItem(file, item, row->data(0, LineRole).toInt());
}
