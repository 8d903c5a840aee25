/*
 * Asks for a file name and an item name, pre-filled from the caller's variables, and writes the
 * edited names back only when Ok is chosen. ShowSave is the same dialog under another title.
 */
#include "opendialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfOpen::TfOpen(QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setWindowTitle("Open");
    txtFile = new QLineEdit(this);
    txtItem = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow("File Name:", txtFile);
    form->addRow("Item Name:", txtItem);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("&Ok", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Fixes the size at the layout's natural size, so the dialog cannot be resized.
    setFixedSize(sizeHint());
}

bool TfOpen::ShowOpen(QString& FileName, QString& ItemName)
{
    txtFile->setText(FileName);
    txtItem->setText(ItemName);
    // Typing starts where the first name is missing.
    QLineEdit* first = !FileName.isEmpty() && ItemName.isEmpty() ? txtItem : txtFile;
    first->setFocus();
    first->selectAll();
    if (exec() != QDialog::Accepted)
        return false;
    FileName = txtFile->text();
    ItemName = txtItem->text();
    return true;
}

bool TfOpen::ShowSave(QString& FileName, QString& ItemName)
{
    // The new title stays on this object for any later ShowOpen call.
    setWindowTitle("Save Record");
    return ShowOpen(FileName, ItemName);
}
