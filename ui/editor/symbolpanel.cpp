/*
 * Builds and drives the strip in three modes: a list of uses, a rename preview, or a single notice
 * line. Each mode entry resets the shared state (fRenaming, fPlanner, fUses, the list), so no mode
 * carries over what the previous one left. In rename mode every edit of the name box calls replan,
 * which asks the planner for a TRenamePlan and rebuilds the list from it; Enter emits renameChosen
 * only while that plan can be applied. A list row is turned back into a use by its index into
 * fUses, so rows and fUses must stay in step. One event filter, on the box, the list and the strip
 * itself, handles Escape and the Up/Down moves between box and list.
 */
#include "symbolpanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Rows show this much of a line at most.
constexpr int MaxRowText = 200;

QString rowText(const TSymbolUse& use, const QString& text)
{
    QString place = QString::number(use.line + 1);
    if (!use.inText())
        place = use.fileName + u' ' + use.itemName + u' ' + place;
    return place + QStringLiteral(": ") + text.trimmed().left(MaxRowText);
}

} // namespace

TSymbolPanel::TSymbolPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SymbolPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);
    auto* top = new QHBoxLayout;
    fHeading = new QLabel(this);
    fHeading->setTextFormat(Qt::PlainText);
    auto* closeButton = new QToolButton(this);
    closeButton->setText(QStringLiteral("Close"));
    closeButton->setToolTip(QStringLiteral("Close the list (Escape)"));
    top->addWidget(fHeading, 1);
    top->addWidget(closeButton);
    fName = new QLineEdit(this);
    fName->setAccessibleName(QStringLiteral("New name"));
    fList = new QListWidget(this);
    fList->setAccessibleName(QStringLiteral("References"));
    fList->setUniformItemSizes(true);
    layout->addLayout(top);
    layout->addWidget(fName);
    layout->addWidget(fList, 1);
    setMaximumHeight(160); // the text keeps most of the window
    fName->installEventFilter(this);
    fList->installEventFilter(this);
    installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
    connect(closeButton, &QToolButton::clicked, this, &TSymbolPanel::close);
    connect(fList, &QListWidget::itemActivated, this,
        [this](QListWidgetItem* item) { activate(fList->row(item)); });
    connect(fName, &QLineEdit::textChanged, this, [this] { replan(); });
    // Enter does nothing while the current plan cannot be applied, and outside rename mode.
    connect(fName, &QLineEdit::returnPressed, this, [this] {
        if (fRenaming && fPlan.canApply())
            emit renameChosen(fName->text().trimmed());
    });
    hide();
}

void TSymbolPanel::showReferences(const QString& name, const TSymbolUses& uses)
{
    fRenaming = false;
    // Dropping the planner makes any later textChanged from the hidden box return early in replan.
    fPlanner = {};
    fUses = uses;
    fName->hide();
    fList->show();
    fList->clear();
    for (const TSymbolUse& use : uses)
        fList->addItem(rowText(use, use.lineText));
    fHeading->setText(uses.size() == 1 ? QStringLiteral("1 reference to %1").arg(name)
                                       : QStringLiteral("%1 references to %2").arg(uses.size()).arg(name));
    show();
    if (fList->count() > 0)
        fList->setCurrentRow(0);
    fList->setFocus();
}

void TSymbolPanel::showRename(const QString& name, Planner planner)
{
    fRenaming = true;
    fOldName = name;
    fPlanner = std::move(planner);
    fUses.clear();
    fName->show();
    fList->show();
    show();
    {
        // The old name goes in with signals blocked, so replan runs once, explicitly, after
        // fRenaming and the planner are set.
        const QSignalBlocker quiet(fName);
        fName->setText(name);
    }
    replan();
    fName->selectAll();
    fName->setFocus();
}

void TSymbolPanel::showNotice(const QString& text)
{
    fRenaming = false;
    fPlanner = {};
    fUses.clear();
    fList->clear();
    fName->hide();
    fList->hide();
    fHeading->setText(text);
    show();
    setFocus();
}

void TSymbolPanel::close()
{
    // The state is read before hide, so closed is emitted only when the strip was actually
    // visible; closing a hidden strip is silent.
    const bool wasShown = isVisible();
    fRenaming = false;
    fPlanner = {};
    hide();
    if (wasShown)
        emit closed();
}

QString TSymbolPanel::heading() const { return fHeading->text(); }

QStringList TSymbolPanel::rows() const
{
    QStringList out;
    for (int row = 0; row < fList->count(); ++row)
        out << fList->item(row)->text();
    return out;
}

void TSymbolPanel::replan()
{
    if (!fRenaming || !fPlanner)
        return;
    const QString name = fName->text().trimmed();
    fPlan = fPlanner(name);
    fList->clear();
    fUses.clear();
    // A refused new name shows the refusal as the heading over an empty list. The unchanged name
    // is tested first here, so a refusal for it falls through to the prompt below instead.
    if (!fPlan.refusal.isEmpty() && name != fOldName) {
        fHeading->setText(fPlan.refusal);
        return;
    }
    if (name == fOldName) {
        fHeading->setText(
            QStringLiteral("Rename %1: type the new name, Enter renames, Escape cancels").arg(fOldName));
        // The plan is emptied and given a refusal, so the Enter handler does not emit for an
        // unchanged name.
        fPlan = {};
        fPlan.refusal = QStringLiteral("The name is unchanged");
        return;
    }
    // Index i of changedLines pairs with index i of newLines. Each fUses entry carries only its
    // line, so activating a row goes to that line of the text.
    for (int i = 0; i < fPlan.changedLines.size(); ++i) {
        TSymbolUse use;
        use.line = fPlan.changedLines[i];
        fUses << use;
        fList->addItem(rowText(use, fPlan.newLines[i]));
    }
    // For example, 3 uses on 2 lines reads "Rename A to B: 3 uses on 2 lines; Enter renames,
    // Escape cancels".
    const int count = int(fPlan.uses.size());
    fHeading->setText(
        QStringLiteral("Rename %1 to %2: %3 %4 on %5 %6; Enter renames, Escape cancels")
            .arg(fOldName, name)
            .arg(count)
            .arg(count == 1 ? QStringLiteral("use") : QStringLiteral("uses"))
            .arg(fPlan.changedLines.size())
            .arg(fPlan.changedLines.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines")));
}

void TSymbolPanel::activate(int row)
{
    if (row >= 0 && row < fUses.size())
        emit goToUse(fUses[row]);
}

bool TSymbolPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == fList || watched == fName || watched == this)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            close();
            return true;
        }
        // From the box, Down goes to the list of changed lines and back.
        if (watched == fName && key->key() == Qt::Key_Down && fList->count() > 0) {
            fList->setFocus();
            if (fList->currentRow() < 0)
                fList->setCurrentRow(0);
            return true;
        }
        // In rename mode, Up on the first row (or with no current row) hands focus back to the
        // name box. In references mode Up stays with the list.
        if (watched == fList && fRenaming && key->key() == Qt::Key_Up && fList->currentRow() <= 0) {
            fName->setFocus();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
