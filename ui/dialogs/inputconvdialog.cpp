#include "inputconvdialog.h"

#include "conversioncodes.h"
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
    if (Edit1->text().isEmpty() || Edit2->text().isEmpty())
        return;
    lblResult->setText(inputConversion(Edit1->text(), Edit2->text()));
}

QString TfInputConv::inputConversion(const QString& value, const QString& code) const
{
    if (fSession) {
        const QString converted = fSession->IConv(value, code);
        if (!converted.isEmpty())
            return converted;
    }
    if (!IsKnownConversion(code))
        return QString();
    return InputConversion(value, code).value_or(QString());
}

bool TfInputConv::checkResult()
{
    if (lblResult->text().isEmpty()) {
        fInteraction.showError("Please supply a valid conversion");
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
