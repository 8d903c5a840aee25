/*
 * A dialog listing autosaved copies left from the last run: document, local write time and state,
 * one table row per entry. Restore all hands the whole list to onRestoreAll and accepts. Compare
 * and Discard act on the current row through onCompare and onDiscard. forgetRow keeps fEntries and
 * the table row for row the same, and the dialog accepts itself once nothing remains.
 */
#include "autosavedcopiesdialog.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfAutoSavedCopies::TfAutoSavedCopies(const QList<TAutoSavedEntry>& entries, QWidget* parent)
    : QDialog(parent)
    , fEntries(entries)
{
    setWindowTitle(QStringLiteral("Autosaved Copies"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("These documents were not saved when Torvane last ended. "
                                                "Their autosaved text can be opened again."),
        this));
    fTable = new QTableWidget(this);
    fTable->setColumnCount(3);
    fTable->setHorizontalHeaderLabels({ QStringLiteral("Document"), QStringLiteral("Written"),
        QStringLiteral("Compared with the saved text") });
    fTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    fTable->setSelectionMode(QAbstractItemView::SingleSelection);
    fTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fTable->verticalHeader()->hide();
    fTable->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(fTable);
    auto* buttons = new QDialogButtonBox(this);
    fRestoreAll = buttons->addButton(QStringLiteral("Restore all"), QDialogButtonBox::AcceptRole);
    fCompare = buttons->addButton(QStringLiteral("Compare"), QDialogButtonBox::ActionRole);
    fDiscard = buttons->addButton(QStringLiteral("Discard"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
    fRestoreAll->setDefault(true);
    layout->addWidget(buttons);
    connect(fRestoreAll, &QPushButton::clicked, this, &TfAutoSavedCopies::restoreAll);
    connect(fCompare, &QPushButton::clicked, this, &TfAutoSavedCopies::compareChosen);
    connect(fDiscard, &QPushButton::clicked, this, &TfAutoSavedCopies::discardChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(fTable, &QTableWidget::itemSelectionChanged, this, &TfAutoSavedCopies::refreshButtons);
    fill();
    resize(720, 300);
}

void TfAutoSavedCopies::fill()
{
    fTable->setRowCount(int(fEntries.size()));
    for (int row = 0; row < fEntries.size(); ++row) {
        const TAutoSavedEntry& entry = fEntries[row];
        fTable->setItem(row, 0, new QTableWidgetItem(entry.document));
        fTable->setItem(row, 1,
            new QTableWidgetItem(
                entry.copy.written.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
        fTable->setItem(row, 2, new QTableWidgetItem(entry.state));
    }
    fTable->resizeColumnsToContents();
    // Selecting the first row makes Compare and Discard usable at once.
    if (!fEntries.isEmpty())
        fTable->selectRow(0);
    refreshButtons();
}

void TfAutoSavedCopies::refreshButtons()
{
    // The isEmpty test covers a stale current row once the last entry is gone.
    const bool chosen = fTable->currentRow() >= 0 && !fEntries.isEmpty();
    fCompare->setEnabled(chosen);
    fDiscard->setEnabled(chosen);
    fRestoreAll->setEnabled(!fEntries.isEmpty());
}

void TfAutoSavedCopies::restoreAll()
{
    // The dialog is accepted even when no handler is set.
    if (onRestoreAll)
        onRestoreAll(fEntries);
    accept();
}

void TfAutoSavedCopies::compareChosen()
{
    const int row = fTable->currentRow();
    if (row < 0 || row >= fEntries.size() || !onCompare)
        return;
    // The row stays listed unless onCompare answers true.
    if (onCompare(fEntries[row]))
        forgetRow(row);
}

void TfAutoSavedCopies::discardChosen()
{
    const int row = fTable->currentRow();
    if (row < 0 || row >= fEntries.size())
        return;
    // The row is forgotten whether or not a discard handler is set.
    if (onDiscard)
        onDiscard(fEntries[row]);
    forgetRow(row);
}

void TfAutoSavedCopies::forgetRow(int row)
{
    // The list and the table drop the same index together so later rows keep matching their
    // entries.
    fEntries.removeAt(row);
    fTable->removeRow(row);
    refreshButtons();
    // Forgetting the last entry closes the dialog with accept, the same result Restore all gives.
    if (fEntries.isEmpty())
        accept();
}
