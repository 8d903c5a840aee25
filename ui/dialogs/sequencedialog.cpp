/*
 * A small tool dialog that asks for a text and a whole number; ShowReSequence reuses ShowSequence
 * after renaming the two labels. Ok runs checkInput, which reports problems through the
 * interaction and keeps the dialog open, so exec() returns Accepted only with input that passed.
 */
#include "sequencedialog.h"

#include "interaction.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfSequence::TfSequence(IInteraction& interaction, QWidget* parent)
    : QDialog(parent, Qt::Tool)
    , fInteraction(interaction)
{
    setWindowTitle("Sequence");
    txtText = new QLineEdit(this);
    txtStart = new QLineEdit("1", this);
    lblText = new QLabel("Text to Replace : ", this);
    lblStart = new QLabel("Starting Number:", this);
    auto* form = new QFormLayout;
    form->addRow(lblText, txtText);
    form->addRow(lblStart, txtStart);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton("&Ok", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("&Cancel", QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (checkInput())
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool TfSequence::checkInput()
{
    if (txtText->text().isEmpty()) {
        fInteraction.showError("Please specify the text to replace with the sequence numbers");
        return false;
    }
    bool ok = false;
    // Only the success flag matters here. Surrounding spaces are trimmed, so " 5 " passes, while
    // "5a" or an empty box fails.
    txtStart->text().trimmed().toInt(&ok);
    if (!ok) {
        fInteraction.showError("Please enter a valid starting number");
        return false;
    }
    return true;
}

bool TfSequence::ShowSequence(QString& Text, int& Starting)
{
    if (exec() != QDialog::Accepted)
        return false;
    Text = txtText->text();
    // This parses the text the same way checkInput did, so the value is the one that passed; on
    // Cancel neither reference is touched.
    Starting = txtStart->text().trimmed().toInt();
    return true;
}

bool TfSequence::ShowReSequence(QString& Text, int& Starting)
{
    // Nothing resets these labels, so they stay changed for later calls on the same dialog.
    lblText->setText("Preceding Text");
    lblStart->setText("Change by");
    return ShowSequence(Text, Starting);
}
