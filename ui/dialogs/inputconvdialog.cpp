#include "inputconvdialog.h"

#include "customsession.h"
#include "interaction.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfInputConv::TfInputConv(IInteraction& interaction, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , fInteraction(interaction)
{
    setWindowTitle("Input Conversion");
    Edit1 = new QLineEdit(this);
    Edit2 = new QLineEdit(this);
    lblResult = new QLabel(this);
    auto* form = new QFormLayout;
    form->addRow("External Value : ", Edit1);
    form->addRow("Conversion Code : ", Edit2);
    form->addRow("", lblResult);
    connect(Edit1, &QLineEdit::editingFinished, this, &TfInputConv::convert);
    connect(Edit2, &QLineEdit::editingFinished, this, &TfInputConv::convert);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("&Ok", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (checkResult())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TfInputConv::convert()
{
    if (!fSession || Edit1->text().isEmpty() || Edit2->text().isEmpty())
        return;
    lblResult->setText(fSession->IConv(Edit1->text(), Edit2->text()));
}

bool TfInputConv::checkResult()
{
    if (lblResult->text().isEmpty()) {
        fInteraction.showMessage("Please supply a valid conversion");
        return false;
    }
    return true;
}

bool TfInputConv::showConv(QString& text)
{
    if (exec() != QDialog::Accepted)
        return false;
    text = lblResult->text();
    return true;
}
